package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.StartupException;
import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/**
 * The bridge as one vrxctl process uses it: loaded, the engine started and connected once, on the
 * first command that needs it, and disconnected at the end. The bridge always traces, so that vrxctl
 * can read the bridge's own account of a failure; --trace only decides whether the texts are shown.
 */
final class Session implements AutoCloseable {
    static final String BRIDGE_PROPERTY = "vrx.bridge";
    static final String BRIDGE_VARIABLE = "VRX_BRIDGE";
    /** The trace the bridge sends when a list reply holds no tag. */
    static final String NO_TAGS_TRACE = "JNI.putTagsIntoList(): No tags found by vrxenjin.";

    private final PrintStream err;
    private final MarloDataProc bridge = new MarloDataProc();
    private String bridgePath;
    private boolean showTraces;
    private boolean showLog;
    private boolean connected;

    Session(PrintStream err) {
        this.err = err;
    }

    /** What the next commands show on stderr: traces (--trace) and the start-up lines (--verbose). */
    void show(boolean traces, boolean log) {
        showTraces = traces;
        showLog = log;
    }

    /** The bridge named by --bridge, in place of the system property and the environment. */
    void useBridge(String path) {
        bridgePath = path;
    }

    /** The bridge, connected to the engine. */
    MarloDataProc connected() throws CommandFailure {
        if (!connected) {
            load();
            start();
            connect();
        }
        return bridge;
    }

    /** The path of the bridge library that would be (or was) loaded, or null when none is named. */
    String bridgeLibrary() {
        String named = firstSet(bridgePath, System.getProperty(BRIDGE_PROPERTY), System.getenv(BRIDGE_VARIABLE));
        return named == null ? null : Path.of(named).toAbsolutePath().toString();
    }

    /** How many traces the bridge has sent so far: a mark for tracesSince. */
    int traceMark() {
        return bridge.traces.size();
    }

    List<String> tracesSince(int mark) {
        return List.copyOf(bridge.traces.subList(mark, bridge.traces.size()));
    }

    @Override
    public void close() {
        if (connected) {
            connected = false;
            bridge.nDisconnect();
        }
    }

    private void load() throws CommandFailure {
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

    private void start() throws CommandFailure {
        bridge.setListener(new MarloDataProc.Listener() {
            @Override
            public void trace(String text) {
                if (showTraces) {
                    err.println("trace: " + text);
                }
            }

            @Override
            public void log(MarloDataProc.LogLine line) {
                if (line.failure() || showLog) {
                    err.println(line.text());
                }
            }

            @Override
            public void versionMismatch(String engineVersion) {
                err.println("Engine version " + engineVersion + " is not supported by this bridge");
            }
        });
        int result = bridge.nInit(true);
        if (result != 0) {
            throw new CommandFailure(CommandFailure.ENGINE, StartupException.ofInitResult(result).getMessage());
        }
    }

    private void connect() throws CommandFailure {
        if (!bridge.nConnect()) {
            throw new CommandFailure(CommandFailure.CONNECT, "the engine refused the connection");
        }
        connected = true;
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
