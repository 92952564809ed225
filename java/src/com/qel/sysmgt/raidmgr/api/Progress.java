package com.qel.sysmgt.raidmgr.api;

/** How far a {@link Job} has come, as one look at the engine found it. */
public final class Progress {
    private static final int UNKNOWN = -1;
    private static final int ALL = 100;

    private final boolean done;
    private final int percent;

    private Progress(boolean done, int percent) {
        this.done = done;
        this.percent = percent;
    }

    static Progress running(int percent) {
        return new Progress(false, percent);
    }

    /** Running, without a percentage: the engine reports none for this work. */
    static Progress runningWithoutPercent() {
        return new Progress(false, UNKNOWN);
    }

    static Progress finished() {
        return new Progress(true, ALL);
    }

    /**
     * Whether the work has ended: the engine no longer reports it.
     *
     * @return true when it has
     */
    public boolean isDone() {
        return done;
    }

    /**
     * Whether the engine reports a percentage for the work (not for a format or a calibration).
     *
     * @return true when {@link #percent()} says how far it has come
     */
    public boolean hasPercent() {
        return percent != UNKNOWN;
    }

    /**
     * How far the work has come.
     *
     * @return 0 to 100 (100 once done); 0 while running without a percentage
     */
    public int percent() {
        return percent == UNKNOWN ? 0 : percent;
    }

    /** "40%", "running" or "done". */
    @Override
    public String toString() {
        return done ? "done" : hasPercent() ? percent + "%" : "running";
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof Progress && ((Progress) other).done == done && ((Progress) other).percent == percent;
    }

    @Override
    public int hashCode() {
        return 31 * percent + (done ? 1 : 0);
    }
}
