package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.VrxException;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.HealthReport;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.Level;
import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * vrxctl: reads the global options (before or after the command), runs one command and turns its
 * failure into a message on stderr and an exit code. The engine is started and connected only for
 * commands that need it.
 */
public final class Vrxctl {
    static final String VERSION_PROPERTY = "vrxctl.version";
    /** What starts every line vrxctl itself writes to stderr. */
    static final String PREFIX = "vrxctl: ";

    /** The options every command takes, wherever they stand. */
    private static final class Globals {
        boolean json;
        boolean trace;
        boolean verbose;
        boolean help;
        boolean version;
        String bridge;
    }

    private final CommandTable commands = Commands.all();
    private final Call.Context context;

    Vrxctl(Call.Context context) {
        this.context = context;
    }

    public static void main(String[] args) {
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        Connection connection = new Connection(System.err);
        int status;
        try (connection) {
            status = new Vrxctl(new Call.Context(connection, System.out, System.err, in, Terminal.fromLauncher(), "", false))
                    .run(List.of(args));
        }
        System.out.flush();
        System.exit(status);
    }

    static String version() {
        return System.getProperty(VERSION_PROPERTY, "unknown");
    }

    /** Runs one command line; the result is its exit status. */
    int run(List<String> args) {
        PrintStream err = context.err();
        String commandName = null;
        try {
            List<String> rest = new ArrayList<>();
            Globals globals = readGlobals(args, rest);
            commandName = rest.isEmpty() ? null : rest.get(0);
            return dispatch(globals, rest);
        } catch (CommandFailure failure) {
            return report(failure, commandName);
        } catch (VrxException failure) {
            return report(CommandFailure.of(failure), commandName);
        } catch (UnsatisfiedLinkError missing) {
            err.println(PREFIX + context.where() + "the bridge lacks a native method: " + missing.getMessage());
            return CommandFailure.BRIDGE;
        } catch (InterruptedException interrupted) {
            err.println(PREFIX + "interrupted");
            Thread.currentThread().interrupt();
            return CommandFailure.OPERATION;
        }
    }

    /**
     * The failure's message on stderr (with the command's usage line after a usage error); its exit
     * code. A check in the plugin convention answers UNKNOWN on stdout, with its exit status, instead.
     */
    private int report(CommandFailure failure, String commandName) {
        PrintStream err = context.err();
        err.println(PREFIX + context.where() + failure.getMessage());
        if (failure.showsUsage) {
            err.println("usage: " + usageLine(commandName));
        }
        if (isPluginCheck(commandName)) {
            context.out().print(HealthReport.unknown(failure.getMessage()));
            context.out().flush();
            return Level.UNKNOWN.exitStatus();
        }
        return failure.exitCode;
    }

    private int dispatch(Globals globals, List<String> rest) throws CommandFailure, VrxException, InterruptedException {
        if (globals.version) {
            rest.clear();
            rest.add("version");
        }
        if (rest.isEmpty()) {
            if (globals.help) {
                return help(null, globals.json);
            } else {
                throw CommandFailure.usage("no command given (vrxctl --help lists them)");
            }
        }
        String name = rest.remove(0);
        CommandTable.Command command = commands.find(name);
        if (command == null) {
            throw CommandFailure.usage(name.startsWith("-") ? "unknown option " + name : "unknown command " + name);
        }
        if (globals.help) {
            return help(command, globals.json);
        }
        Call call = new Call(command, rest, context, new Call.Shown(globals.json, globals.trace, globals.verbose));
        context.connection().show(globals.trace, globals.verbose);
        if (command.needsEngine()) {
            call.session();
        }
        command.handler().run(call);
        return call.exitStatus();
    }

    /** Prints the overview (command null) or a command's page; the exit status 0. */
    private int help(CommandTable.Command command, boolean json) {
        context.out().print(json ? Json.write(Help.document(commands, command), context.inShell()) + "\n"
                : Help.text(commands, command));
        return 0;
    }

    /** Takes the global options out of args (up to a "--") and leaves the rest, in order, in rest. */
    private Globals readGlobals(List<String> args, List<String> rest) throws CommandFailure {
        Globals globals = new Globals();
        for (int i = 0; i < args.size(); i++) {
            String argument = args.get(i);
            switch (argument) {
                case "--json" -> globals.json = true;
                case "--trace" -> globals.trace = true;
                case "-v", "--verbose" -> globals.verbose = true;
                case "-h", "--help" -> globals.help = true;
                case "--version" -> globals.version = true;
                case "--bridge" -> {
                    if (++i >= args.size()) {
                        throw CommandFailure.usage("--bridge needs a value");
                    }
                    globals.bridge = args.get(i);
                }
                case "--" -> {
                    rest.addAll(args.subList(i, args.size()));
                    i = args.size();
                }
                default -> {
                    if (argument.startsWith("--bridge=")) {
                        globals.bridge = argument.substring("--bridge=".length());
                    } else {
                        rest.add(argument);
                    }
                }
            }
        }
        if (globals.bridge != null) {
            context.connection().useBridge(globals.bridge);
        }
        return globals;
    }

    /** Whether the command named is a check in the plugin convention, whose failures are UNKNOWN. */
    private boolean isPluginCheck(String commandName) {
        CommandTable.Command command = commandName == null ? null : commands.find(commandName);
        return command != null && command.pluginCheck();
    }

    private String usageLine(String commandName) {
        CommandTable.Command command = commandName == null ? null : commands.find(commandName);
        return command != null ? command.usageLine() : Help.USAGE;
    }
}
