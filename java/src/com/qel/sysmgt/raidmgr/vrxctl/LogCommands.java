package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.LogCursor;
import com.qel.sysmgt.raidmgr.api.LogEventType;
import com.qel.sysmgt.raidmgr.api.LogRecord;
import com.qel.sysmgt.raidmgr.api.VrxException;
import java.util.HexFormat;
import java.util.List;
import java.util.Locale;

/** A controller's event log, decoded: read once from a position, or followed. */
final class LogCommands {
    /** Fixed columns, so that the lines of a followed log stay aligned. */
    private static final String LINE = "%6s  %12s  %10s  %-19s  %s%n";
    private static final String HEADER = String.format(LINE, "SEQ", "TIME", "TAG", "TYPE", "TEXT");

    private LogCommands() {
    }

    static void register(CommandTable table) {
        table.add("log", "CONTROLLER_TAG [--from POSITION] [--follow] [--interval MS]",
                "a controller's event log decoded, from POSITION (0: the start; the end a run printed is where the"
                        + " next goes on); --follow waits for more",
                "vrxctl log 256", LogCommands::log);
    }

    private static void log(Call call) throws CommandFailure, VrxException, InterruptedException {
        int tag = call.tag("CONTROLLER_TAG");
        String from = call.option("--from");
        long start = from == null ? 0 : Arguments.number("position", from, 0, 0xFFFF_FFFFL);
        LogCursor cursor = call.session().events().log(tag, start);
        if (!call.flag("--follow")) {
            List<LogRecord> records = cursor.read();
            long end = cursor.position();
            call.answer(Json.object().put("controller", Tags.number(tag)).put("from", start).put("position", end)
                    .put("records", records.stream().map(LogCommands::json).toList()),
                    () -> (records.isEmpty() ? "" : HEADER) + lines(records) + "position " + end + "\n");
            return;
        }
        long interval = call.intervalMillis();
        boolean first = true;
        while (true) {
            List<LogRecord> records = cursor.read();
            if (!records.isEmpty()) {
                if (call.json()) {
                    records.forEach(record -> call.context().out().println(Json.write(json(record), true)));
                    call.context().out().flush();
                } else {
                    String text = (first ? HEADER : "") + lines(records);
                    call.answer(null, () -> text);
                }
                first = false;
            }
            Thread.sleep(interval);
        }
    }

    private static String lines(List<LogRecord> records) {
        StringBuilder text = new StringBuilder();
        for (LogRecord r : records) {
            text.append(r.hasEvent() ? String.format(LINE, r.sequence(), seconds(r.timeMillis()), Tags.text(r.tag()),
                    type(r), r.text()) : String.format(LINE, "-", "-", "-", type(r), r.text()));
        }
        return text.toString();
    }

    /** "12.345 s" of the controller's clock. */
    private static String seconds(long millis) {
        return String.format(Locale.ROOT, "%d.%03d s", millis / 1000, millis % 1000);
    }

    /** "device state", or "type 42" for a type the API has no name for. */
    private static String type(LogRecord record) {
        return record.eventType() == LogEventType.UNKNOWN ? "type " + record.type() : Words.of(record.eventType());
    }

    /** The record decoded, with its raw bytes (as the bridge handed them over) in hexadecimal. */
    private static Json.Obj json(LogRecord r) {
        return Json.object().put("sequence", r.hasEvent() ? r.sequence() : null)
                .put("timeMs", r.hasEvent() ? r.timeMillis() : null)
                .put("tag", r.hasEvent() ? Tags.number(r.tag()) : null)
                .put("type", Json.object().put("word", type(r)).put("code", r.type()))
                .put("category", Json.object().put("word", Words.of(r.category())).put("code", r.categoryCode()))
                .put("headerByte", r.headerByte()).put("text", r.text()).put("raw", HexFormat.of().formatHex(r.raw()));
    }
}
