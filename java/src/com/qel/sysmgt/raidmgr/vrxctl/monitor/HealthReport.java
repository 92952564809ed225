package com.qel.sysmgt.raidmgr.vrxctl.monitor;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;

/**
 * What a health check found, in the plugin convention: one status line ("VRX WARNING - ...") with
 * the performance data after "|", then one line a finding.
 */
public final class HealthReport {
    /** The service name the status line starts with. */
    public static final String SERVICE = "VRX";

    /**
     * One thing a rule found.
     *
     * @param rule the rule
     * @param level the level the policy gives the rule
     * @param tag the object concerned; 0 for the host as a whole
     * @param brief a few words for the status line ("array 387 failed")
     * @param text the whole finding ('array 387 (RAID 10) failed: sub-array 385 failed')
     */
    public record Finding(HealthRule rule, Level level, int tag, String brief, String text) {
    }

    /**
     * What the host holds, for the performance data.
     *
     * @param controllers the controllers
     * @param arrays the arrays that are no sub-array
     * @param degraded those degraded
     * @param rebuilding those rebuilding
     * @param failed those failed or missing
     * @param disks the disks, hot spares included
     * @param failedDisks the disks failed or missing
     * @param spares the hot spares
     */
    public record Counts(int controllers, int arrays, int degraded, int rebuilding, int failed, int disks,
            int failedDisks, int spares) {
    }

    private final List<Finding> findings;
    private final Counts counts;
    private final List<Temperatures.Reading> temperatures;
    private final Level level;

    HealthReport(List<Finding> findings, Counts counts, List<Temperatures.Reading> temperatures) {
        List<Finding> worstFirst = new ArrayList<>(findings);
        worstFirst.sort(Comparator.comparing(Finding::level, HealthReport::bySeverity));
        this.findings = List.copyOf(worstFirst);
        this.counts = counts;
        this.temperatures = List.copyOf(temperatures);
        level = this.findings.isEmpty() ? Level.OK : this.findings.get(0).level();
    }

    private static int bySeverity(Level a, Level b) {
        return a.worseThan(b) ? -1 : b.worseThan(a) ? 1 : 0;
    }

    /**
     * The check's level: that of its worst finding, OK without any.
     *
     * @return the level
     */
    public Level level() {
        return level;
    }

    /**
     * The findings, the worst first (in the order found within a level).
     *
     * @return the findings
     */
    public List<Finding> findings() {
        return findings;
    }

    /**
     * What the host holds.
     *
     * @return the counts
     */
    public Counts counts() {
        return counts;
    }

    /**
     * Every temperature read, with its threshold.
     *
     * @return the readings
     */
    public List<Temperatures.Reading> temperatures() {
        return temperatures;
    }

    /**
     * The status line without its performance data: the findings of the worst level, and how many
     * of lower levels there are; for a host without findings, what it holds.
     *
     * @return for example "VRX CRITICAL - array 387 failed; disk 514 failed; 1 warning"
     */
    public String summary() {
        String head = SERVICE + " " + level.name() + " - ";
        if (findings.isEmpty()) {
            return head + Words.count(counts.controllers(), "controller") + ", " + Words.count(counts.arrays(), "array")
                    + ", " + Words.count(counts.disks(), "disk") + ", " + Words.count(counts.spares(), "hot spare");
        }
        List<String> parts = new ArrayList<>();
        for (Finding finding : findings) {
            if (finding.level() == level) {
                parts.add(finding.brief());
            }
        }
        for (Level lower : Level.values()) {
            long more = findings.stream().filter(f -> f.level() == lower && lower != level).count();
            if (more > 0) {
                parts.add(Words.count(more, lower.word()));
            }
        }
        return head + String.join("; ", parts);
    }

    /**
     * The performance data: the counts, and each controller's temperature with its threshold as
     * the warning value.
     *
     * @return for example "arrays=1 degraded=0 rebuilding=0 failed=0 disks=13 failed_disks=0 spares=1
     *     temperature_256=41;70"
     */
    public String performanceData() {
        StringBuilder data = new StringBuilder();
        data.append("arrays=").append(counts.arrays()).append(" degraded=").append(counts.degraded())
                .append(" rebuilding=").append(counts.rebuilding()).append(" failed=").append(counts.failed())
                .append(" disks=").append(counts.disks()).append(" failed_disks=").append(counts.failedDisks())
                .append(" spares=").append(counts.spares());
        for (Temperatures.Reading reading : temperatures) {
            if (reading.sensor() == Temperatures.Sensor.CONTROLLER) {
                data.append(" temperature_").append(Words.tag(reading.tag())).append('=')
                        .append(Words.number(reading.celsius())).append(';').append(reading.threshold());
            }
        }
        return data.toString();
    }

    /**
     * The whole answer: the status line with the performance data, then one line a finding
     * ("CRITICAL: array 387 (RAID 10) failed: sub-array 385 failed [array-failed]").
     *
     * @return the lines, each ending in a line feed
     */
    public String text() {
        StringBuilder text = new StringBuilder(summary()).append(" | ").append(performanceData()).append('\n');
        for (Finding finding : findings) {
            text.append(finding.level().name()).append(": ").append(finding.text()).append(" [")
                    .append(finding.rule().word()).append("]\n");
        }
        return text.toString();
    }

    /**
     * The answer of a check that could not look: the engine or the bridge cannot be reached.
     *
     * @param reason what went wrong
     * @return the status line, ending in a line feed
     */
    public static String unknown(String reason) {
        return SERVICE + " " + Level.UNKNOWN.name() + " - " + reason + "\n";
    }
}
