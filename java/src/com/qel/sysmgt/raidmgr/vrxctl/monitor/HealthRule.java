package com.qel.sysmgt.raidmgr.vrxctl.monitor;

/**
 * What the health check looks for, each with the level it reports by default; an option may raise
 * or lower a rule. The one table of what is a warning and what is critical: `vrxctl health --help`
 * and docs/monitoring.md show it.
 */
public enum HealthRule {
    /** An array failed or missing. */
    ARRAY_FAILED(Level.CRITICAL, "an array failed or missing: its data is lost or out of reach"),
    /** A failed disk whose loss no working array covers. */
    DISK_FAILED(Level.CRITICAL, "a failed or missing disk outside any working redundancy: in no array, in a RAID 0,"
            + " or in an array that failed"),
    /** An array that lost a member. */
    ARRAY_DEGRADED(Level.WARNING, "an array degraded: it lost a member and works on without redundancy"),
    /** An array being rebuilt. */
    ARRAY_REBUILDING(Level.WARNING, "an array rebuilding"),
    /** A disk the engine reports at risk. */
    DISK_AT_RISK(Level.WARNING, "a disk the engine reports at risk (degraded: a S.M.A.R.T. trip)"),
    /** A hot spare that cannot serve, or fewer hot spares than expected. */
    SPARE(Level.WARNING, "a hot spare failed, missing or not optimal, or fewer hot spares than --spares N asks for"
            + " (a spare that took a failed member's place is gone)"),
    /** A cache battery that is not ok. */
    BATTERY(Level.WARNING, "a cache battery not ok: calibrating, or in a state without a name"),
    /** A temperature past its threshold. */
    TEMPERATURE(Level.WARNING, "a temperature past its threshold (a controller, a battery, an enclosure sensor),"
            + " or one a SES enclosure flags past its own thresholds"),
    /** An enclosure that reports a fault. */
    ENCLOSURE(Level.WARNING, "an enclosure fan, power supply or slot that reports a fault (critical, noncritical,"
            + " unrecoverable, malfunctioning), or an enclosure processor failed or missing"),
    /** An object whose state cannot be told. */
    UNREADABLE(Level.UNKNOWN, "an object the engine lists whose details cannot be read, or whose state has no name");

    /** The width the table is wrapped to. */
    private static final int LINE_WIDTH = 100;

    private final Level defaultLevel;
    private final String meaning;

    HealthRule(Level defaultLevel, String meaning) {
        this.defaultLevel = defaultLevel;
        this.meaning = meaning;
    }

    /**
     * The rule's name in options and documents.
     *
     * @return for example "array-degraded"
     */
    public String word() {
        return Words.dashed(this);
    }

    /**
     * The level the rule reports unless an option changes it.
     *
     * @return the level
     */
    public Level defaultLevel() {
        return defaultLevel;
    }

    /**
     * What the rule finds.
     *
     * @return one sentence without a final full stop
     */
    public String meaning() {
        return meaning;
    }

    /**
     * The rule of a name.
     *
     * @param word the name, for example "array-degraded"
     * @return the rule
     * @throws IllegalArgumentException for a name no rule has
     */
    public static HealthRule of(String word) {
        for (HealthRule rule : values()) {
            if (rule.word().equals(word)) {
                return rule;
            }
        }
        throw new IllegalArgumentException("unknown rule '" + word + "' (vrxctl health --help lists them)");
    }

    /**
     * The table as `vrxctl health --help` shows it: one line a rule, its name, default level and meaning.
     *
     * @return the lines, each ending in a line feed
     */
    public static String table() {
        int width = 0;
        for (HealthRule rule : values()) {
            width = Math.max(width, rule.word().length());
        }
        StringBuilder text = new StringBuilder();
        for (HealthRule rule : values()) {
            String head = String.format("  %-" + width + "s  %-8s  ", rule.word(), rule.defaultLevel.word());
            String indent = " ".repeat(head.length());
            StringBuilder line = new StringBuilder(head);
            for (String word : rule.meaning.split(" ")) {
                boolean started = line.length() > indent.length();
                if (started && line.length() + 1 + word.length() > LINE_WIDTH) {
                    text.append(line).append('\n');
                    line = new StringBuilder(indent);
                } else if (started) {
                    line.append(' ');
                }
                line.append(word);
            }
            text.append(line).append('\n');
        }
        return text.toString();
    }
}
