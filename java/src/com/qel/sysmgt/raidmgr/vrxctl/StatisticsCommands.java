package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.IoStatistics;
import com.qel.sysmgt.raidmgr.api.ObjectKind;
import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.VrxException;
import java.util.LinkedHashMap;
import java.util.Map;

/** The I/O counters of devices, arrays and controllers. */
final class StatisticsCommands {
    /** The size histograms of the device counters, each a run of "PREFIXnum..." fields. */
    private static final Map<String, String> HISTOGRAMS = Map.of("hostReadSize_", "host read sizes", "hostWriteSize_",
            "host write sizes", "phyReadSize_", "physical read sizes", "phyWriteSize_", "physical write sizes");
    private static final int CHART_WIDTH = 30;

    private StatisticsCommands() {
    }

    static void register(CommandTable table) {
        table.add("stats", "TAG [--clear]",
                "the I/O counters of a disk, array or controller; --clear zeroes them after reading",
                "vrxctl stats 384", StatisticsCommands::stats);
    }

    private static void stats(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("TAG");
        Session session = call.session();
        ObjectKind kind = session.kindOf(tag);
        boolean controller = kind == ObjectKind.CONTROLLER;
        IoStatistics stats = controller ? session.controllers().statistics(tag) : session.devices().statistics(tag);
        boolean clear = call.flag("--clear");
        if (clear && controller) {
            session.controllers().clearStatistics(tag);
        } else if (clear) {
            session.devices().clearStatistics(tag);
        }
        Json.Obj counters = Json.object();
        stats.counters().forEach(counters::put);
        call.answer(Json.object().put("tag", Tags.number(tag)).put("kind", Words.kind(kind)).put("counters", counters)
                .put("cleared", clear), () -> text(stats.counters()) + (clear ? "counters cleared\n" : ""));
    }

    /** Plain counters as "name: value" lines, each size histogram as a small bar chart. */
    private static String text(Map<String, Long> counters) {
        Table plain = Table.fields();
        Map<String, Map<String, Long>> histograms = new LinkedHashMap<>();
        counters.forEach((name, value) -> {
            String prefix = histogramOf(name);
            if (prefix == null) {
                plain.field(name, value);
            } else {
                histograms.computeIfAbsent(prefix, p -> new LinkedHashMap<>()).put(name.substring(prefix.length() + 3), value);
            }
        });
        StringBuilder charts = new StringBuilder();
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
