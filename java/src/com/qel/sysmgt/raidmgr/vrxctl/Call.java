package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Job;
import com.qel.sysmgt.raidmgr.api.JobTimeoutException;
import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.StartupException;
import com.qel.sysmgt.raidmgr.api.VrxException;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.PrintStream;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.function.Supplier;

/**
 * One run of a command: its bound arguments (the methods of Arguments), the engine session, and the
 * ways a command answers, warns, asks, waits and fails. The answer goes to stdout, everything else
 * to stderr.
 */
final class Call extends Arguments {
    /** How long a wait without --timeout lasts: as good as for ever. */
    private static final long FOREVER_MILLIS = Long.MAX_VALUE / 4_000_000;
    private static final long LONGEST_TIMEOUT_SECONDS = 7 * 24 * 3600;
    private static final long DEFAULT_INTERVAL_MILLIS = 500;
    private static final long LONGEST_INTERVAL_MILLIS = 60_000;

    /**
     * What every call of one vrxctl process shares; where places messages ("line 3: " in a shell
     * script, else empty); a shell writes each JSON document on one line.
     */
    record Context(Connection connection, PrintStream out, PrintStream err, BufferedReader in, Terminal terminal,
            String where, boolean inShell) {
        Context at(String place) {
            return new Context(connection, out, err, in, terminal, place, true);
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
    private final long timeoutMillis;
    private final long intervalMillis;
    private int exitStatus;

    /** Binds the arguments; --timeout and --interval are checked here, before anything is sent. */
    Call(CommandTable.Command command, List<String> arguments, Context context, Shown shown) throws CommandFailure {
        super(command.grammar(), arguments);
        this.command = command;
        this.context = context;
        this.shown = shown;
        String timeout = declares("--timeout") ? option("--timeout") : null;
        timeoutMillis = timeout == null ? FOREVER_MILLIS
                : Arguments.number("timeout", timeout, 1, LONGEST_TIMEOUT_SECONDS) * 1000;
        String interval = declares("--interval") ? option("--interval") : null;
        intervalMillis = interval == null ? DEFAULT_INTERVAL_MILLIS
                : Arguments.number("interval", interval, 1, LONGEST_INTERVAL_MILLIS);
    }

    /** The engine session of the typed API: started and connected on the first call. */
    Session session() throws CommandFailure, StartupException {
        return context.connection().session();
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
        context.out().print(shown.json() ? Json.write(document, context.inShell()) + "\n" : human.get());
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

    /**
     * The exit status of a command that did what it says and whose answer carries a level (a
     * check in the plugin convention): 0 unless set.
     */
    void exitWith(int status) {
        exitStatus = status;
    }

    int exitStatus() {
        return exitStatus;
    }

    /** A note on stderr: what a long command is doing. */
    void note(String text) {
        context.err().println(Vrxctl.PREFIX + context.where() + text);
    }

    /** A warning on stderr that does not change the exit status. */
    void warn(String text) {
        note("warning: " + text);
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

    // Long work.

    Progress progress(String label) {
        return new Progress(context.err(), context.terminal().errors(), Vrxctl.PREFIX + context.where() + label);
    }

    /** How long to wait: the command's --timeout SECONDS, or for ever when it is not given. */
    long timeoutMillis() {
        return timeoutMillis;
    }

    /** How long to wait between two polls: the command's --interval MS. */
    long intervalMillis() {
        return intervalMillis;
    }

    /**
     * Waits for the job to end, its percentage as progress on stderr (a note when the engine reports
     * none). Past the --timeout the command fails (exit 5) with the last progress; the work goes on.
     */
    void await(Job job) throws CommandFailure, VrxException, InterruptedException {
        Progress progress = progress(job.toString());
        boolean[] noted = {false};
        try {
            job.await(timeoutMillis, (j, now) -> {
                if (now.isDone()) {
                    progress.complete();
                } else if (now.hasPercent()) {
                    progress.update(now.percent());
                } else if (!noted[0]) {
                    noted[0] = true;
                    note(job + " runs (the engine reports no percentage)");
                }
            });
        } catch (JobTimeoutException late) {
            throw CommandFailure.operation(job + " has not ended after " + option("--timeout") + " s; last progress "
                    + late.lastProgress());
        } finally {
            progress.finish();
        }
    }
}
