package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * vrxctl: loads the bridge, starts the engine, connects, runs one subcommand and disconnects.
 * Results go to stdout; traces, failure texts and errors to stderr.
 */
public final class Vrxctl {
    static final String BRIDGE_PROPERTY = "vrx.bridge";
    static final String BRIDGE_VARIABLE = "VRX_BRIDGE";

    private final PrintStream out;
    private final PrintStream err;
    private final MarloDataProc bridge = new MarloDataProc();
    private final Commands commands;

    private String bridgePath;
    private boolean trace;

    Vrxctl(PrintStream out, PrintStream err) {
        this.out = out;
        this.err = err;
        this.commands = new Commands(bridge, out);
    }

    public static void main(String[] args) {
        System.exit(new Vrxctl(System.out, System.err).run(args));
    }

    /** Runs one invocation; the result is the process exit code. */
    int run(String[] args) {
        if (List.of(args).equals(List.of("--help"))) {
            out.print(usage());
            return 0;
        }
        if (List.of(args).equals(List.of("--version"))) {
            out.println("vrxctl " + version());
            return 0;
        }
        try {
            Commands.Action action = parse(List.of(args));
            loadBridge();
            startEngine();
            connect();
            try {
                action.run();
            } finally {
                bridge.nDisconnect();
            }
            return 0;
        } catch (CommandFailure failure) {
            err.println("vrxctl: " + failure.getMessage());
            if (failure.exitCode == CommandFailure.USAGE) {
                err.print(usage());
            }
            return failure.exitCode;
        } catch (UnsatisfiedLinkError missing) {
            err.println("vrxctl: the bridge lacks a native method: " + missing.getMessage());
            return CommandFailure.BRIDGE;
        } catch (InterruptedException interrupted) {
            err.println("vrxctl: interrupted");
            Thread.currentThread().interrupt();
            return CommandFailure.OPERATION;
        }
    }

    static final String VERSION_PROPERTY = "vrxctl.version";

    /** The project's version: the launcher's, else the one in the jar's manifest. */
    static String version() {
        String manifest = Vrxctl.class.getPackage().getImplementationVersion();
        return System.getProperty(VERSION_PROPERTY, manifest != null ? manifest : "unknown");
    }

    /** Reads the options, then the subcommand and its arguments. */
    private Commands.Action parse(List<String> args) throws CommandFailure {
        List<String> rest = new ArrayList<>(args);
        while (!rest.isEmpty() && rest.get(0).startsWith("--")) {
            String option = rest.remove(0);
            switch (option) {
                case "--trace" -> trace = true;
                case "--bridge" -> bridgePath = optionValue(option, rest);
                default -> throw CommandFailure.usage("unknown option: " + option);
            }
        }
        String name = rest.isEmpty() ? "status" : rest.remove(0);
        return commands.parse(name, rest);
    }

    private static String optionValue(String option, List<String> rest) throws CommandFailure {
        if (rest.isEmpty()) {
            throw CommandFailure.usage(option + " needs a value");
        }
        return rest.remove(0);
    }

    /** The bridge named by --bridge, else the system property, else the environment. */
    private void loadBridge() throws CommandFailure {
        String named = firstSet(bridgePath, System.getProperty(BRIDGE_PROPERTY), System.getenv(BRIDGE_VARIABLE));
        if (named == null) {
            throw new CommandFailure(CommandFailure.BRIDGE, "no bridge library given: use --bridge PATH, -D"
                    + BRIDGE_PROPERTY + "=PATH or " + BRIDGE_VARIABLE);
        }
        Path path = Path.of(named).toAbsolutePath();
        if (!Files.isRegularFile(path)) {
            throw new CommandFailure(CommandFailure.BRIDGE, "bridge library not found: " + path);
        }
        try {
            System.load(path.toString());
        } catch (UnsatisfiedLinkError e) {
            throw new CommandFailure(CommandFailure.BRIDGE, "cannot load the bridge " + path + ": " + e.getMessage());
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

    /** nInit, showing the start-up texts as they arrive. */
    private void startEngine() throws CommandFailure {
        bridge.setListener(new MarloDataProc.Listener() {
            @Override
            public void trace(String text) {
                err.println("trace: " + text);
            }

            @Override
            public void log(MarloDataProc.LogLine line) {
                (line.failure() ? err : out).println(line.text());
            }

            @Override
            public void versionMismatch(String engineVersion) {
                err.println("Engine version " + engineVersion + " is not supported by this bridge");
            }
        });
        int result = bridge.nInit(trace);
        if (result != 0) {
            throw new CommandFailure(CommandFailure.ENGINE, initFailure(result));
        }
    }

    private static String initFailure(int result) {
        return switch (result) {
            case 1 -> "engine not loaded (the controller driver is installed)";
            case 2 -> "engine not loaded, and the controller driver is not installed";
            case 3 -> "engine rejected: version not accepted or its entry point missing";
            default -> "engine start-up failed with result " + result;
        };
    }

    private void connect() throws CommandFailure {
        if (!bridge.nConnect()) {
            throw new CommandFailure(CommandFailure.CONNECT, "cannot connect to the engine");
        }
        out.println("Engine connected");
    }

    private String usage() {
        return "usage: vrxctl [--trace] [--bridge PATH] [COMMAND [ARGUMENTS]]\n"
                + "       vrxctl --help\n"
                + "       vrxctl --version\n"
                + "  TAG is a device tag in decimal or 0x hexadecimal. The bridge library is --bridge PATH,\n"
                + "  else the system property " + BRIDGE_PROPERTY + ", else the environment variable "
                + BRIDGE_VARIABLE + ".\n"
                + "commands:\n" + commands.summary()
                + "exit codes: 0 done, 1 usage, 2 bridge not loaded, 3 engine not started, 4 not connected,\n"
                + "  5 command failed\n";
    }
}
