package com.qel.sysmgt.raidmgr.api;

/**
 * A connection to the engine through the bridge, safe to share between threads: one engine call at
 * a time, each operation whole (its checks, its calls and the reading of their answers come
 * between no other thread's calls). {@link #open()} starts the engine and connects; {@link #close()}
 * disconnects.
 *
 * <p>The bridge has one engine connection for the whole process, so one session at a time can be
 * open: share it. The application loads the bridge before it opens a session, with
 * {@code System.load(path)} or {@code System.loadLibrary("vrxbridge")}. The session switches the
 * bridge's tracing on (tracing is process-wide) so that a failure can name the engine status the
 * bridge traced.
 *
 * <p>The operations are grouped by what they act on: {@link #controllers()}, {@link #devices()}
 * (disks and enclosure processors as devices), {@link #arrays()}, {@link #enclosures()} and
 * {@link #events()} (the poll and the event logs). Each failure is an exception that names the
 * object and the cause; none is answered as false, 0 or null.
 */
public final class Session implements AutoCloseable {
    /**
     * The most tags one list reply of the engine holds: a list of this many (devices, arrays,
     * controllers) may have been cut short by the engine, which says so only to the bridge.
     */
    public static final int MOST_LISTED = Engine.LIST_LIMIT;

    private static final Object OPENING = new Object();
    private static Session current;

    private final Engine engine;
    private final Controllers controllers;
    private final Devices devices;
    private final RaidArrays arrays;
    private final Enclosures enclosures;
    private final Events events;

    private Session(Engine engine) {
        this.engine = engine;
        controllers = new Controllers(engine);
        devices = new Devices(engine);
        arrays = new RaidArrays(engine);
        enclosures = new Enclosures(engine);
        events = new Events(engine);
    }

    /**
     * Starts the engine (nInit) and connects to it (nConnect).
     *
     * @return the open session
     * @throws StartupException when the bridge is not loaded, the engine does not start, or it
     *     refuses the connection
     * @throws IllegalStateException when a session is open already
     */
    public static Session open() throws StartupException {
        return open(TraceListener.NONE);
    }

    /**
     * Starts the engine and connects to it, handing the bridge's trace texts to a listener.
     *
     * @param traces receives every trace and start-up text of the bridge
     * @return the open session
     * @throws StartupException when the bridge is not loaded, the engine does not start, or it
     *     refuses the connection
     * @throws IllegalStateException when a session is open already
     */
    public static Session open(TraceListener traces) throws StartupException {
        synchronized (OPENING) {
            if (current != null) {
                throw new IllegalStateException("a session is open already: the bridge has one engine connection"
                        + " per process, so share that session");
            }
            SessionBridge bridge = new SessionBridge(traces);
            start(bridge);
            current = new Session(new Engine(bridge));
            return current;
        }
    }

    /** Disconnects from the engine; the session's operations then throw IllegalStateException. */
    @Override
    public void close() {
        if (engine.close()) {
            synchronized (OPENING) {
                current = null;
            }
        }
    }

    /**
     * The driver and engine versions and the operating system.
     *
     * @return the system information
     * @throws VrxException when the bridge cannot read it
     */
    public SystemInfo system() throws VrxException {
        return engine.call(b -> {
            engine.require(0, "cannot read the system information", b.nGetSysInfo() && b.sysInfo != null);
            return new SystemInfo(b.sysInfo);
        });
    }

    /**
     * What a tag names, from the engine's list of controllers and its device records.
     *
     * @param tag the tag
     * @return its kind, {@link ObjectKind#NONE} when no object has it
     * @throws VrxException when the engine cannot list the controllers
     */
    public ObjectKind kindOf(int tag) throws VrxException {
        return engine.call(b -> engine.kindOf(tag));
    }

    /**
     * The controllers and their operations.
     *
     * @return the controllers of this session
     */
    public Controllers controllers() {
        return controllers;
    }

    /**
     * The physical devices (disks, hot spares, enclosure processors) and their operations.
     *
     * @return the devices of this session
     */
    public Devices devices() {
        return devices;
    }

    /**
     * The arrays and their operations: creation, deletion, maintenance, spares and tasks.
     *
     * @return the arrays of this session
     */
    public RaidArrays arrays() {
        return arrays;
    }

    /**
     * The enclosures and their operations.
     *
     * @return the enclosures of this session
     */
    public Enclosures enclosures() {
        return enclosures;
    }

    /**
     * The poll of the arrays' states and tasks, and the controllers' event logs.
     *
     * @return the events of this session
     */
    public Events events() {
        return events;
    }

    /**
     * Starts and connects. What the listener threw meanwhile is thrown as in every call; no session
     * is made then, so the connection is closed first.
     */
    private static void start(SessionBridge bridge) throws StartupException {
        try {
            connect(bridge);
        } catch (StartupException e) {
            bridge.rethrowListenerFailure(e);
            throw e;
        }
        try {
            bridge.rethrowListenerFailure(null);
        } catch (RuntimeException e) {
            bridge.nDisconnect();
            throw e;
        }
    }

    private static void connect(SessionBridge bridge) throws StartupException {
        int result;
        try {
            result = bridge.nInit(true);
        } catch (UnsatisfiedLinkError e) {
            throw new StartupException(StartupException.Reason.BRIDGE_NOT_LOADED, 0, EngineStatus.NOT_REPORTED,
                    "the bridge is not loaded: call System.load(path) or System.loadLibrary(\"vrxbridge\") before"
                            + " Session.open (" + e.getMessage() + ")");
        }
        if (result != 0) {
            StartupException failure = StartupException.ofInitResult(result);
            throw new StartupException(failure.reason(), result, failure.status(),
                    withLines(failure.getMessage(), bridge));
        }
        if (!bridge.nConnect()) {
            throw new StartupException(StartupException.Reason.CONNECTION_REFUSED, 0,
                    TraceStatus.in(bridge.startupFailures), withLines("the engine refused the connection", bridge));
        }
    }

    /** The message followed by the bridge's start-up failure texts. */
    private static String withLines(String message, SessionBridge bridge) {
        StringBuilder text = new StringBuilder(message);
        for (String line : bridge.startupFailures) {
            text.append(text.length() == message.length() ? " (" : "; ").append(line);
        }
        return bridge.startupFailures.isEmpty() ? message : text.append(')').toString();
    }
}
