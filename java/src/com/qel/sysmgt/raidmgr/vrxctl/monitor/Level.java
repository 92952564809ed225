package com.qel.sysmgt.raidmgr.vrxctl.monitor;

/**
 * The result levels of a check in the plugin convention of Nagios and its kin, each with its exit
 * status. The worst finding decides a check's level: critical over warning over unknown over ok.
 */
public enum Level {
    /** Nothing found. */
    OK(0, 0),
    /** Something at risk, to be seen to. */
    WARNING(1, 2),
    /** Data lost, out of reach, or about to be. */
    CRITICAL(2, 3),
    /** The state could not be told. */
    UNKNOWN(3, 1);

    private final int exitStatus;
    private final int severity;

    Level(int exitStatus, int severity) {
        this.exitStatus = exitStatus;
        this.severity = severity;
    }

    /**
     * The exit status of a check at this level.
     *
     * @return 0, 1, 2 or 3
     */
    public int exitStatus() {
        return exitStatus;
    }

    /**
     * The level as a word.
     *
     * @return "ok", "warning", "critical" or "unknown"
     */
    public String word() {
        return Words.label(this);
    }

    /**
     * Whether this level is worse than another.
     *
     * @param other the other level
     * @return true when a check with both findings reports this one
     */
    public boolean worseThan(Level other) {
        return severity > other.severity;
    }
}
