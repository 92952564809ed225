package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.StartupException;
import com.qel.sysmgt.raidmgr.api.TraceListener;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The engine as one vrxctl process uses it: the bridge loaded and a session of the typed API opened
 * once, on the first command that needs it, and closed at the end. The session has the bridge trace
 * always, so that a failure can name the engine status; --trace only decides whether the texts are
 * shown, --verbose whether the start-up lines are.
 */
final class Connection implements AutoCloseable {
    static final String BRIDGE_PROPERTY = "vrx.bridge";
    static final String BRIDGE_VARIABLE = "VRX_BRIDGE";

    private final PrintStream err;
    private String bridgePath;
    private volatile boolean showTraces;
    private volatile boolean showStartup;
    private final Lines lines = new Lines();
    private Session session;

    Connection(PrintStream err) {
        this.err = err;
    }

    /** What the next commands show on stderr: traces (--trace) and the start-up lines (--verbose). */
    void show(boolean traces, boolean startup) {
        showTraces = traces;
        showStartup = startup;
    }

    /** The bridge named by --bridge, in place of the system property and the environment. */
    void useBridge(String path) {
        bridgePath = path;
    }

    /** The session, opened on the first call. */
    Session session() throws CommandFailure, StartupException {
        if (session == null) {
            load();
            session = Session.open(lines);
        }
        return session;
    }

    /**
     * A new session in place of the one open, which is closed: for a command that connects again
     * after the engine stopped answering (the exporter). The bridge is loaded already.
     */
    Session reopen() throws StartupException {
        close();
        session = Session.open(lines);
        return session;
    }

    /** The path of the bridge library that would be (or was) loaded, or null when none is named. */
    String bridgeLibrary() {
        String named = firstSet(bridgePath, System.getProperty(BRIDGE_PROPERTY), System.getenv(BRIDGE_VARIABLE));
        return named == null ? null : Path.of(named).toAbsolutePath().toString();
    }

    @Override
    public void close() {
        if (session != null) {
            session.close();
            session = null;
        }
    }

    /** Loads the bridge library named by --bridge, the system property or the environment. */
    void load() throws CommandFailure {
        String library = bridgeLibrary();
        if (library == null) {
            throw new CommandFailure(CommandFailure.BRIDGE, "no bridge library given: use --bridge PATH, -D"
                    + BRIDGE_PROPERTY + "=PATH or " + BRIDGE_VARIABLE);
        }
        if (!Files.isRegularFile(Path.of(library))) {
            throw new CommandFailure(CommandFailure.BRIDGE, "bridge library not found: " + library);
        }
        try {
            System.load(library);
        } catch (UnsatisfiedLinkError e) {
            throw new CommandFailure(CommandFailure.BRIDGE, "cannot load the bridge " + library + ": " + e.getMessage());
        }
    }

    /** The bridge's own lines, on stderr as vrxctl's when asked for. */
    private final class Lines implements TraceListener {
        @Override
        public void trace(String text) {
            if (showTraces) {
                err.println(Vrxctl.PREFIX + "trace: " + text);
            }
        }

        @Override
        public void startupLine(String text, boolean failure) {
            // A failure's lines come with the failure's message.
            if (showStartup) {
                err.println(Vrxctl.PREFIX + text);
            }
        }
    }

    private static String firstSet(String... candidates) {
        for (String candidate : candidates) {
            if (candidate != null && !candidate.isEmpty()) {
                return candidate;
            }
        }
        return null;
    }
}
