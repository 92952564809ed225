package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Job;
import com.qel.sysmgt.raidmgr.api.LogCursor;
import com.qel.sysmgt.raidmgr.api.LogEventType;
import com.qel.sysmgt.raidmgr.api.LogRecord;
import com.qel.sysmgt.raidmgr.api.PollEvent;
import com.qel.sysmgt.raidmgr.api.RaidArray;
import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.TaskProgress;
import com.qel.sysmgt.raidmgr.api.VrxException;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** The background tasks of arrays: verify, rebuild, abort, and the poll that follows them (watch). */
final class TaskCommands {

    private TaskCommands() {
    }

    /** A task the API starts on an array. */
    private interface Start {
        Job start(Session session, int tag) throws VrxException;
    }

    static void register(CommandTable table) {
        table.add("verify", "ARRAY_TAG [--extended] [--wait] [--timeout SECONDS]",
                "start a verify of an array's redundancy; --wait follows it and says how it ended",
                "vrxctl verify 384 --wait", TaskCommands::verify);
        table.add("rebuild", "ARRAY_TAG [--wait] [--timeout SECONDS]",
                "start the rebuild of a degraded array (or the build of a new one); --wait follows it",
                "vrxctl rebuild 384", TaskCommands::rebuild);
        table.add("abort", "ARRAY_TAG", "stop the background task of an array", "vrxctl abort 384",
                TaskCommands::abort);
        table.add("watch", "[CONTROLLER_TAG] [--interval MS] [--timeout SECONDS]",
                "follow the arrays' tasks (of one controller) until none runs, then show the arrays' states",
                "vrxctl watch 256", TaskCommands::watch);
    }

    private static void verify(Call call) throws CommandFailure, VrxException, InterruptedException {
        boolean extended = call.flag("--extended");
        run(call, extended ? "extended verify" : "verify",
                (session, tag) -> extended ? session.arrays().verifyExtended(tag) : session.arrays().verify(tag));
    }

    private static void rebuild(Call call) throws CommandFailure, VrxException, InterruptedException {
        run(call, "rebuild", (session, tag) -> session.arrays().rebuild(tag));
    }

    /**
     * Starts the task; with --wait follows it to its end and answers how it ended: the text of the
     * log record that ended it, and the state it left the array in.
     */
    private static void run(Call call, String task, Start start) throws CommandFailure, VrxException,
            InterruptedException {
        int tag = call.tag("ARRAY_TAG");
        Session session = call.session();
        if (!call.flag("--wait")) {
            start.start(session, tag);
            call.answer(Json.object().put("tag", Tags.number(tag)).put("task", task).put("result", "started"),
                    () -> Tags.text(tag) + ": " + task + " started; vrxctl watch follows it\n");
            return;
        }
        LogCursor log = session.events().log(session.arrays().get(tag).device().controllerTag());
        log.read();
        call.await(start.start(session, tag));
        String ending = ending(log.read(), tag);
        RaidArray array = session.arrays().get(tag);
        DeviceStatus state = DeviceStatus.of(array.device());
        call.answer(Json.object().put("tag", Tags.number(tag)).put("task", task).put("result", "ended")
                .put("log", ending).put("state", state.json()),
                () -> Tags.text(tag) + ": " + task + " ended" + (ending == null ? "" : ": " + ending) + "; the array is "
                        + state.text() + "\n");
    }

    /** The text of the last record that ended a task of the array, or null when the log holds none. */
    private static String ending(List<LogRecord> records, int tag) {
        String text = null;
        for (LogRecord record : records) {
            if (record.eventType() == LogEventType.TASK_ENDED && record.tag() == tag) {
                text = record.text();
            }
        }
        return text;
    }

    private static void abort(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("ARRAY_TAG");
        call.session().arrays().abortTask(tag);
        call.answer(Json.object().put("tag", Tags.number(tag)).put("task", null).put("result", "stopped"),
                () -> Tags.text(tag) + ": task stopped\n");
    }

    /** Polls until no task runs (on the controller's arrays), a bar for each task; then the arrays. */
    private static void watch(Call call) throws CommandFailure, VrxException, InterruptedException {
        Session session = call.session();
        Integer controller = call.has("CONTROLLER_TAG") ? call.tag("CONTROLLER_TAG") : null;
        if (controller != null) {
            session.controllers().get(controller);
        }
        long interval = call.intervalMillis();
        long deadline = System.nanoTime() + call.timeoutMillis() * 1_000_000L;
        List<Integer> watched = watched(session, controller);
        Map<Integer, Progress> bars = new LinkedHashMap<>();
        try {
            while (follow(call, session.events().poll(), watched, bars)) {
                if (System.nanoTime() - deadline >= 0) {
                    throw CommandFailure.operation("the tasks have not ended after " + call.option("--timeout")
                            + " s; last progress " + String.join(", ", running(session, watched)));
                }
                Thread.sleep(interval);
            }
        } finally {
            bars.values().forEach(Progress::finish);
        }
        Table table = new Table(">TAG", "STATE", "NAME");
        List<Object> document = new ArrayList<>();
        for (RaidArray array : session.arrays().list()) {
            if (watched.contains(array.tag())) {
                table.row(Tags.text(array.tag()), DeviceStatus.of(array.device()).text(), array.name());
                document.add(ArrayView.json(array));
            }
        }
        call.answer(document, table);
    }

    /** The arrays watched: every array, or those of the controller. */
    private static List<Integer> watched(Session session, Integer controller) throws VrxException {
        List<Integer> tags = new ArrayList<>();
        for (RaidArray array : session.arrays().list()) {
            if (controller == null || array.device().controllerTag() == controller) {
                tags.add(array.tag());
            }
        }
        return tags;
    }

    /** Moves the bars on as the poll says; whether a watched task still runs. */
    private static boolean follow(Call call, List<PollEvent> events, List<Integer> watched, Map<Integer, Progress> bars) {
        boolean running = false;
        for (PollEvent event : events) {
            if (!watched.contains(event.tag())) {
                continue;
            }
            if (event instanceof PollEvent.TaskUpdate update) {
                TaskProgress task = update.progress();
                bars.computeIfAbsent(task.tag(), tag -> call.progress(Words.of(task.kind()) + " of " + Tags.text(tag)))
                        .update(task.percent());
                running = true;
            } else if (event instanceof PollEvent.TaskEnded && bars.containsKey(event.tag())) {
                Progress bar = bars.remove(event.tag());
                bar.update(100);
                bar.finish();
            }
        }
        return running;
    }

    /** "rebuild of 384: 7%" for each watched array that runs a task. */
    private static List<String> running(Session session, List<Integer> watched) throws VrxException {
        List<String> tasks = new ArrayList<>();
        for (RaidArray array : session.arrays().list()) {
            if (watched.contains(array.tag()) && array.hasTask()) {
                tasks.add(array.task().toString());
            }
        }
        return tasks;
    }
}
