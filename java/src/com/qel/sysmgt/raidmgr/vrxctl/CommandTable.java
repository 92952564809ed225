package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.VrxException;
import java.util.Collection;
import java.util.LinkedHashMap;
import java.util.Map;

/** The commands of vrxctl by name, in the order they were added (the order of the help text). */
final class CommandTable {

    /**
     * What a command does, given its bound arguments and the engine session. A failure of the typed
     * API ends the command with the exit code of its kind (CommandFailure.of).
     */
    interface Handler {
        void run(Call call) throws CommandFailure, VrxException, InterruptedException;
    }

    /**
     * One command: its name, its usage line (also the grammar of its arguments, see Arguments), a
     * one-line summary, an example command line, more text for its help page (or null), whether the
     * framework opens the engine session before its handler, whether it is a check in the monitoring
     * plugin convention, and its handler.
     */
    record Command(String name, String usage, String summary, String example, String details, boolean needsEngine,
            boolean pluginCheck, Handler handler, Arguments grammar) {

        /** The name and the usage, as the overview lists them. */
        String synopsis() {
            return (name + " " + usage).trim();
        }

        String usageLine() {
            return "vrxctl " + synopsis();
        }
    }

    private final Map<String, Command> commands = new LinkedHashMap<>();

    /** Adds a command that talks to the engine. */
    void add(String name, String usage, String summary, String example, Handler handler) {
        put(name, usage, summary, example, null, true, false, handler);
    }

    /** Adds a command that runs without loading the bridge (help, checks of files). */
    void addLocal(String name, String usage, String summary, String example, Handler handler) {
        put(name, usage, summary, example, null, false, false, handler);
    }

    /**
     * Adds a command that opens the session itself (call.session()), to answer a start-up failure
     * its own way. Its help page shows the details after the summary.
     */
    void addSelfStarting(String name, String usage, String summary, String example, String details,
            Handler handler) {
        put(name, usage, summary, example, details, false, false, handler);
    }

    /**
     * Adds a check in the plugin convention of Nagios and its kin, which talks to the engine: every
     * failure, a usage error included, answers "VRX UNKNOWN - MESSAGE" on stdout with exit status 3.
     * Its help page shows the details after the summary.
     */
    void addCheck(String name, String usage, String summary, String example, String details, Handler handler) {
        put(name, usage, summary, example, details, true, true, handler);
    }

    Command find(String name) {
        return commands.get(name);
    }

    Collection<Command> all() {
        return commands.values();
    }

    private void put(String name, String usage, String summary, String example, String details, boolean needsEngine,
            boolean pluginCheck, Handler handler) {
        if (commands.containsKey(name)) {
            throw new IllegalArgumentException("two commands named " + name);
        }
        commands.put(name, new Command(name, usage, summary, example, details, needsEngine, pluginCheck, handler,
                new Arguments(usage)));
    }
}
