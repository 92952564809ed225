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
     * one-line summary, an example command line, whether it needs the engine, and its handler.
     */
    record Command(String name, String usage, String summary, String example, boolean needsEngine,
            Handler handler, Arguments grammar) {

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
        put(name, usage, summary, example, true, handler);
    }

    /** Adds a command that runs without loading the bridge (help, checks of files). */
    void addLocal(String name, String usage, String summary, String example, Handler handler) {
        put(name, usage, summary, example, false, handler);
    }

    Command find(String name) {
        return commands.get(name);
    }

    Collection<Command> all() {
        return commands.values();
    }

    private void put(String name, String usage, String summary, String example, boolean needsEngine,
            Handler handler) {
        if (commands.containsKey(name)) {
            throw new IllegalArgumentException("two commands named " + name);
        }
        commands.put(name, new Command(name, usage, summary, example, needsEngine, handler, new Arguments(usage)));
    }
}
