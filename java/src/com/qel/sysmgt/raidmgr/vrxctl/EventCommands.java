package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import com.velmora.plovo.vrxpm.enjin.DevInfo;
import com.velmora.plovo.vrxpm.enjin.IoStats;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HexFormat;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

/** Background tasks of arrays, the poll that follows them, the controller event log, I/O counters. */
final class EventCommands {
    private static final long DEFAULT_INTERVAL_MILLIS = 500;
    private static final long LONGEST_INTERVAL_MILLIS = 60_000;
    /** The controller counters of IoStats; every other field is a device counter. */
    private static final Set<String> CONTROLLER_COUNTERS = Set.of("scsiResets", "totalCacheBlks", "cachedBlks",
            "dirtyBlks", "lockedBlks", "unalignedXfrs", "lookAheadBlks", "badBlocks", "cmdCount");
    /** The size histograms of the device counters, each a run of "PREFIXnum..." fields. */
    private static final Map<String, String> HISTOGRAMS = Map.of("hostReadSize_", "host read sizes", "hostWriteSize_",
            "host write sizes", "phyReadSize_", "physical read sizes", "phyWriteSize_", "physical write sizes");
    private static final int CHART_WIDTH = 30;

    private EventCommands() {
    }

    static void register(CommandTable table) {
        table.add("verify", "ARRAY_TAG [--extended]", "start a verify of an array's redundancy",
                "vrxctl verify 384", EventCommands::verify);
        table.add("rebuild", "ARRAY_TAG", "start the rebuild of a degraded array (or the build of a new one)",
                "vrxctl rebuild 384", EventCommands::rebuild);
        table.add("abort", "ARRAY_TAG", "stop the background task of an array", "vrxctl abort 384",
                EventCommands::abort);
        table.add("watch", "[TAG] [--interval MS]",
                "follow the arrays' tasks until none runs (TAG: a controller, polled first)", "vrxctl watch 256",
                EventCommands::watch);
        table.add("log", "CONTROLLER_TAG [--from POSITION] [--follow] [--interval MS]",
                "a controller's event log decoded, from POSITION (0); --follow waits for more",
                "vrxctl log 256", EventCommands::log);
        table.add("stats", "TAG [--clear]", "the I/O counters of a device, array or controller; --clear zeroes them",
                "vrxctl stats 384", EventCommands::stats);
    }

    // Tasks.

    private static void verify(Call call) throws CommandFailure {
        int tag = call.tag("ARRAY_TAG");
        boolean extended = call.flag("--extended");
        String task = extended ? "extended verify" : "verify";
        call.requireStatus(call.bridge().nVerify(tag, extended), tag, "cannot start a " + task + " of " + Tags.text(tag));
        started(call, tag, task);
    }

    private static void rebuild(Call call) throws CommandFailure {
        int tag = call.tag("ARRAY_TAG");
        call.requireStatus(call.bridge().nRaidRebuild(tag), tag, "cannot start a rebuild of " + Tags.text(tag));
        started(call, tag, "rebuild");
    }

    private static void abort(Call call) throws CommandFailure {
        int tag = call.tag("ARRAY_TAG");
        call.require(call.bridge().nAbortTask(tag), tag, "cannot stop a task of " + Tags.text(tag) + " (is one running?)");
        call.answer(Json.object().put("tag", Tags.number(tag)).put("task", "stopped"),
                () -> Tags.text(tag) + ": task stopped\n");
    }

    private static void started(Call call, int tag, String task) {
        call.answer(Json.object().put("tag", Tags.number(tag)).put("task", task).put("started", true),
                () -> Tags.text(tag) + ": " + task + " started; vrxctl watch follows it\n");
    }

    // The poll.

    /** The last event of each array in one poll (an array listed under TAG and under 0 comes twice). */
    private record Poll(Map<Integer, long[]> tasks, Map<Integer, long[]> states) {
    }

    private static void watch(Call call) throws CommandFailure, InterruptedException {
        int tag = call.has("TAG") ? call.tag("TAG") : 0;
        long interval = interval(call);
        Map<Integer, Progress> bars = new LinkedHashMap<>();
        Poll poll;
        try {
            while (true) {
                poll = poll(call, tag);
                showProgress(call, poll, bars);
                if (poll.tasks().isEmpty()) {
                    break;
                }
                Thread.sleep(interval);
            }
        } finally {
            bars.values().forEach(Progress::finish);
        }
        Table table = new Table(">TAG", "STATE", "NAME");
        List<Object> document = new ArrayList<>();
        for (int array : poll.states().keySet()) {
            DevInfo info = call.device(array);
            DeviceStatus status = DeviceStatus.of(info);
            table.row(Tags.text(array), status.text(), info.name);
            document.add(Json.object().put("tag", Tags.number(array)).put("name", info.name).put("state", status.json()));
        }
        call.answer(document, table);
    }

    private static Poll poll(Call call, int tag) throws CommandFailure {
        MarloDataProc bridge = call.bridge();
        bridge.taskEvents.clear();
        bridge.stateEvents.clear();
        int result = bridge.nPollEngine(tag);
        if (result < 0) {
            throw call.failure(tag, "cannot list the arrays to poll: " + EngineStatus.text(result));
        }
        return new Poll(byTag(bridge.taskEvents), byTag(bridge.stateEvents));
    }

    private static Map<Integer, long[]> byTag(List<long[]> events) {
        Map<Integer, long[]> last = new LinkedHashMap<>();
        for (long[] event : events) {
            last.put((int) event[0], event);
        }
        return last;
    }

    /** A bar for each running task; a task that is no longer reported has ended. */
    private static void showProgress(Call call, Poll poll, Map<Integer, Progress> bars) {
        for (Map.Entry<Integer, long[]> task : poll.tasks().entrySet()) {
            long[] event = task.getValue();
            String label = TaskEvent.name(event) + " of " + Tags.text(task.getKey());
            bars.computeIfAbsent(task.getKey(), array -> call.progress(label)).update(TaskEvent.percent(event));
        }
        bars.entrySet().removeIf(bar -> {
            if (poll.tasks().containsKey(bar.getKey())) {
                return false;
            }
            bar.getValue().update(100);
            bar.getValue().finish();
            return true;
        });
    }

    private static long interval(Call call) throws CommandFailure {
        String given = call.option("--interval");
        return given == null ? DEFAULT_INTERVAL_MILLIS : Arguments.number("interval", given, 1, LONGEST_INTERVAL_MILLIS);
    }

    // The event log.

    /** One raw event: the tag's low byte, type, category, header byte 2, len, then the payload. */
    private record RawEvent(int type, int category, int headerByte, int length, byte[] payload) {
        static final int HEADER_BYTES = 5;

        /** The event of a record of at least HEADER_BYTES bytes. */
        static RawEvent of(byte[] raw) {
            byte[] payload = Arrays.copyOfRange(raw, HEADER_BYTES, raw.length);
            return new RawEvent(raw[1] & 0xFF, raw[2] & 0xFF, raw[3] & 0xFF, raw[4] & 0xFF, payload);
        }

        Json.Obj json() {
            return Json.object().put("type", type).put("category", category).put("headerByte", headerByte)
                    .put("length", length).put("payload", HexFormat.of().formatHex(payload));
        }

        /** A line of fixed columns, so that the lines of a followed log stay aligned. */
        String line() {
            return String.format("%4d  %8d  %5s  %3d  %s%n", type, category, String.format("0x%02x", headerByte), length,
                    HexFormat.of().formatHex(payload));
        }
    }

    private static final String LOG_HEADER = "TYPE  CATEGORY  BYTE2  LEN  PAYLOAD\n";

    private static void log(Call call) throws CommandFailure, InterruptedException {
        int tag = call.tag("CONTROLLER_TAG");
        String from = call.option("--from");
        long position = from == null ? 0 : Arguments.number("position", from, 0, 0xFFFF_FFFFL);
        if (!call.flag("--follow")) {
            List<RawEvent> events = new ArrayList<>();
            long next = read(call, tag, position, events);
            refuseUnlessRecordStart(call, tag, position, next, events);
            call.answer(Json.object().put("controller", Tags.number(tag)).put("from", position).put("position", next)
                    .put("events", events.stream().map(RawEvent::json).toList()),
                    () -> header(events) + lines(events) + "position " + next + "\n");
            return;
        }
        long interval = interval(call);
        boolean first = true;
        while (true) {
            List<RawEvent> events = new ArrayList<>();
            long next = read(call, tag, position, events);
            if (first) {
                refuseUnlessRecordStart(call, tag, position, next, events);
            }
            position = next;
            if (!events.isEmpty()) {
                String text = (first ? LOG_HEADER : "") + lines(events);
                call.answer(events.stream().map(RawEvent::json).toList(), () -> text);
                first = false;
            }
            Thread.sleep(interval);
        }
    }

    /** Reads the log onwards from position into events; the position to go on from. */
    private static long read(Call call, int tag, long position, List<RawEvent> events) throws CommandFailure {
        MarloDataProc bridge = call.bridge();
        bridge.rawEvents.clear();
        long next = bridge.nReadLog(tag, position, 0, 0);
        for (byte[] raw : bridge.rawEvents) {
            if (raw == null || raw.length < RawEvent.HEADER_BYTES) {
                throw CommandFailure.operation("the bridge passed a log record of " + (raw == null ? 0 : raw.length)
                        + " bytes, shorter than its " + RawEvent.HEADER_BYTES + "-byte header");
            }
            events.add(RawEvent.of(raw));
        }
        bridge.rawEvents.clear();
        return next;
    }

    /**
     * The bridge answers a position inside a record or past the log's end as it answers the end
     * itself: nothing read, the position back. A read from 0 tells them apart by where the log ends.
     */
    private static void refuseUnlessRecordStart(Call call, int tag, long position, long next, List<RawEvent> events)
            throws CommandFailure {
        if (position == 0 || next != position || !events.isEmpty()) {
            return;
        }
        long end = read(call, tag, 0, new ArrayList<>());
        if (end != position) {
            throw CommandFailure.operation("position " + position + " is no record's start in the log of "
                    + Tags.text(tag) + " (it ends at " + end + ")");
        }
    }

    private static String header(List<RawEvent> events) {
        return events.isEmpty() ? "" : LOG_HEADER;
    }

    private static String lines(List<RawEvent> events) {
        StringBuilder text = new StringBuilder();
        events.forEach(event -> text.append(event.line()));
        return text.toString();
    }

    // I/O counters.

    private static void stats(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        MarloDataProc bridge = call.bridge();
        boolean controller = isController(call, tag);
        IoStats stats = new IoStats();
        boolean read = controller ? bridge.nGetHBAIoStats(tag, 0, stats) : bridge.nGetIoStats(tag, 0, stats);
        call.require(read, tag, "cannot read the I/O counters of " + Tags.text(tag));
        boolean clear = call.flag("--clear");
        if (clear) {
            boolean cleared = controller ? bridge.nClearHBAIoStats(tag, 0) : bridge.nClearIoStats(tag, 0);
            call.require(cleared, tag, "cannot clear the I/O counters of " + Tags.text(tag));
        }
        Map<String, Long> counters = counters(stats, controller);
        Json.Obj document = Json.object().put("tag", Tags.number(tag)).put("kind", controller ? "controller" : "device");
        Json.Obj values = Json.object();
        counters.forEach(values::put);
        document.put("counters", values).put("cleared", clear);
        call.answer(document, () -> countersText(counters) + (clear ? "counters cleared\n" : ""));
    }

    private static boolean isController(Call call, int tag) throws CommandFailure {
        for (int controller : call.list(bridge -> bridge.nIdComponents(0), "controllers")) {
            if (controller == tag) {
                return true;
            }
        }
        return false;
    }

    /** The counters of one kind, by field name in record order. */
    private static Map<String, Long> counters(IoStats stats, boolean controller) {
        Map<String, Long> counters = new LinkedHashMap<>();
        stats.describe().forEach((name, value) -> {
            if (CONTROLLER_COUNTERS.contains(name) == controller) {
                counters.put(name, Long.parseLong(value));
            }
        });
        return counters;
    }

    /** Plain counters as "name: value" lines, each size histogram as a small bar chart. */
    private static String countersText(Map<String, Long> counters) {
        Table plain = Table.fields();
        StringBuilder charts = new StringBuilder();
        Map<String, Map<String, Long>> histograms = new LinkedHashMap<>();
        counters.forEach((name, value) -> {
            String prefix = histogramOf(name);
            if (prefix == null) {
                plain.field(name, value);
            } else {
                histograms.computeIfAbsent(prefix, p -> new LinkedHashMap<>()).put(name.substring(prefix.length() + 3), value);
            }
        });
        histograms.forEach((prefix, bins) -> charts.append(chart(HISTOGRAMS.get(prefix), bins)));
        return plain.render() + charts;
    }

    /** The histogram a field belongs to: its prefix when it is a "num..." bin of one. */
    private static String histogramOf(String name) {
        for (String prefix : HISTOGRAMS.keySet()) {
            if (name.startsWith(prefix + "num")) {
                return prefix;
            }
        }
        return null;
    }

    private static String chart(String title, Map<String, Long> bins) {
        long largest = bins.values().stream().mapToLong(Long::longValue).max().orElse(0);
        Table table = new Table("  SIZE", "", ">COUNT");
        bins.forEach((bin, count) -> {
            int width = largest == 0 ? 0 : (int) (count * CHART_WIDTH / largest);
            table.row("  " + bin, "#".repeat(width) + " ".repeat(CHART_WIDTH - width), count);
        });
        return "\n" + title + ":\n" + table.render();
    }
}
