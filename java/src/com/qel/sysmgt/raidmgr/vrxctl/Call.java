package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.StartupException;
import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import com.velmora.plovo.vrxpm.enjin.DevInfo;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.PrintStream;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Optional;
import java.util.function.Supplier;

/**
 * One run of a command: its bound arguments (the methods of Arguments), the bridge, and the ways a
 * command answers, warns, asks and fails. The answer goes to stdout, everything else to stderr.
 */
final class Call extends Arguments {
    /** The most tags one list reply of the engine holds. */
    static final int LIST_LIMIT = Session.MOST_LISTED;
    /** The trace the bridge sends when a list reply holds no tag. */
    static final String NO_TAGS_TRACE = "JNI.putTagsIntoList(): No tags found by vrxenjin.";

    /**
     * What every call of one vrxctl process shares; where places messages ("line 3: " in a shell
     * script, else empty).
     */
    record Context(Connection connection, PrintStream out, PrintStream err, BufferedReader in, Terminal terminal,
            String where) {
        Context at(String place) {
            return new Context(connection, out, err, in, terminal, place);
        }
    }

    /** The global options that shape the output of a call. */
    record Shown(boolean json, boolean trace, boolean verbose) {
        /** The same options as command-line words, for the lines of a shell script. */
        List<String> words() {
            List<String> words = new ArrayList<>();
            if (json) {
                words.add("--json");
            }
            if (trace) {
                words.add("--trace");
            }
            if (verbose) {
                words.add("--verbose");
            }
            return words;
        }
    }

    private final CommandTable.Command command;
    private final Context context;
    private final Shown shown;

    Call(CommandTable.Command command, List<String> arguments, Context context, Shown shown) throws CommandFailure {
        super(command.grammar(), arguments);
        this.command = command;
        this.context = context;
        this.shown = shown;
    }

    /** The engine session of the typed API: started and connected on the first call. */
    Session session() throws CommandFailure, StartupException {
        return context.connection().session();
    }

    /** The natives, for the commands not yet on the typed API. */
    MarloDataProc bridge() throws CommandFailure {
        try {
            return context.connection().natives();
        } catch (StartupException e) {
            throw CommandFailure.of(e);
        }
    }

    Context context() {
        return context;
    }

    boolean json() {
        return shown.json();
    }

    Shown shown() {
        return shown;
    }

    // Answers.

    /** The answer: the JSON document under --json, the human text otherwise. */
    void answer(Object document, Supplier<String> human) {
        context.out().print(shown.json() ? Json.write(document) + "\n" : human.get());
        context.out().flush();
    }

    void answer(Object document, Table table) {
        answer(document, table::render);
    }

    /** The answer of a command that changes one object: "257: failed". */
    void done(int tag, String result) {
        answer(Json.object().put("tag", Tags.number(tag)).put("result", result),
                () -> Tags.text(tag) + ": " + result + "\n");
    }

    /** A note on stderr: what a long command is doing. */
    void note(String text) {
        context.err().println(Vrxctl.PREFIX + context.where() + text);
    }

    /** A warning on stderr that does not change the exit status. */
    void warn(String text) {
        context.err().println(Vrxctl.PREFIX + context.where() + "warning: " + text);
    }

    /** The list, with a warning when it holds as many entries as one engine reply can: it may be cut. */
    <T> List<T> warnIfCut(List<T> list, String what) {
        if (list.size() >= Session.MOST_LISTED) {
            warn("the engine answers at most " + Session.MOST_LISTED + " tags in one list: the list of " + what
                    + " may be cut short");
        }
        return list;
    }

    // Destructive commands.

    /**
     * Goes ahead only with --yes, or when the user answers y on a terminal. The command's usage line
     * must declare [--yes].
     */
    void confirm(String question) throws CommandFailure {
        if (flag("--yes")) {
            return;
        }
        if (!context.terminal().interactive()) {
            throw CommandFailure.usage(command.name() + " needs --yes when not run from a terminal (" + question + ")");
        }
        context.err().print(question + " [y/N] ");
        context.err().flush();
        String reply;
        try {
            reply = context.in().readLine();
        } catch (IOException e) {
            reply = null;
        }
        if (reply == null || !List.of("y", "yes").contains(reply.trim().toLowerCase(Locale.ROOT))) {
            throw CommandFailure.declined(command.name() + " not confirmed");
        }
    }

    /** Refuses, naming the reason, unless --force was given (declared as [--force]). */
    void refuseUnlessForced(boolean refused, String reason) throws CommandFailure {
        if (refused && !flag("--force")) {
            throw CommandFailure.usage(reason + "; use --force to go ahead anyway");
        }
    }

    Progress progress(String label) {
        return new Progress(context.err(), context.terminal().errors(), label);
    }

    // The engine.

    /** The device information of a tag; not found or operation failed when the bridge has none. */
    DevInfo device(int tag) throws CommandFailure {
        Optional<DevInfo> info = answeredDevice(tag);
        if (info.isEmpty()) {
            throw failure(tag, "cannot read the device information of " + Tags.text(tag));
        }
        return info.get();
    }

    /** The device information of a tag, or empty when the bridge stores none. */
    Optional<DevInfo> answeredDevice(int tag) throws CommandFailure {
        MarloDataProc bridge = bridge();
        bridge.devInfo = null;
        return bridge.nGetDevInfo(tag) ? Optional.ofNullable(bridge.devInfo) : Optional.empty();
    }

    /** Fails unless a boolean native method succeeded. */
    void require(boolean succeeded, int tag, String what) throws CommandFailure {
        if (!succeeded) {
            throw failure(tag, what);
        }
    }

    /** Fails unless a native method returned engine status 0. */
    void requireStatus(int status, int tag, String what) throws CommandFailure {
        if (status != 0) {
            throw failure(tag, what + ": " + EngineStatus.text(status));
        }
    }

    /**
     * The failure of an operation on a tag: "not found" when the engine lists no object with that
     * tag, "operation failed" otherwise.
     */
    CommandFailure failure(int tag, String what) throws CommandFailure {
        return known(tag) ? CommandFailure.operation(what) : CommandFailure.notFound("no object has the tag " + Tags.text(tag));
    }

    /**
     * The tags of a list method's reply (call it through this), with a warning when the reply may
     * have been cut at the engine's limit. An empty list is a list, not a failure.
     */
    int[] list(ListMethod method, String what) throws CommandFailure {
        MarloDataProc bridge = bridge();
        int mark = context.connection().traceMark();
        bridge.list = null;
        if (!method.call(bridge)) {
            if (context.connection().tracesSince(mark).contains(NO_TAGS_TRACE)) {
                return new int[0];
            }
            throw CommandFailure.operation("cannot list " + what);
        }
        if (bridge.list == null) {
            throw CommandFailure.operation("cannot list " + what + ": the bridge stored no list");
        }
        int[] tags = bridge.list.clone();
        if (tags.length >= LIST_LIMIT) {
            warn("the engine answers at most " + LIST_LIMIT + " tags in one list: the list of " + what
                    + " may be cut short");
        }
        return tags;
    }

    /** A list method of the bridge, which leaves its tags in the list field. */
    interface ListMethod {
        boolean call(MarloDataProc bridge);
    }

    /** Whether the engine lists an object with the tag: a device, an array or a controller. */
    private boolean known(int tag) throws CommandFailure {
        MarloDataProc bridge = bridge();
        List<ListMethod> lists = List.of(b -> b.nIdPhysicals(0, true, false), b -> b.nIdLogicals(0),
                b -> b.nIdComponents(0));
        for (ListMethod method : lists) {
            bridge.list = null;
            if (method.call(bridge) && bridge.list != null) {
                if (bridge.list.length >= LIST_LIMIT) {
                    return true;  // a cut list cannot tell
                }
                for (int listed : bridge.list) {
                    if (listed == tag) {
                        return true;
                    }
                }
            }
        }
        return false;
    }
}
