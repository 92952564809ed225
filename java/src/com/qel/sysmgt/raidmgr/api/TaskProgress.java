package com.qel.sysmgt.raidmgr.api;

/** A task running on an array, as one poll of the engine reported it. */
public final class TaskProgress {
    private final int tag;
    private final TaskKind kind;
    private final int mainStatus;
    private final long done;
    private final long total;

    /** From a task event of the poll: tag, main status, done, total (the counters unsigned). */
    TaskProgress(long[] event) {
        tag = (int) event[0];
        mainStatus = (int) event[1];
        kind = TaskKind.ofMainStatus(event[1]);
        done = event[2] & 0xFFFF_FFFFL;
        total = event[3] & 0xFFFF_FFFFL;
    }

    /**
     * The array's tag.
     *
     * @return the tag
     */
    public int tag() {
        return tag;
    }

    /**
     * The task.
     *
     * @return BUILD, REBUILD, VERIFY, EXTENDED_VERIFY, or UNKNOWN for another main status
     */
    public TaskKind kind() {
        return kind;
    }

    /**
     * The main status that marks the task.
     *
     * @return 2, 3, 10, 11 or another value
     */
    public int mainStatus() {
        return mainStatus;
    }

    /**
     * The work done, in the engine's unit (stripes).
     *
     * @return 0 to FFFFFFFFh
     */
    public long done() {
        return done;
    }

    /**
     * The work to do, in the engine's unit (stripes).
     *
     * @return 0 to FFFFFFFFh
     */
    public long total() {
        return total;
    }

    /**
     * How far the task has come.
     *
     * @return done of total in whole percent, 0 to 100 (0 when the total is 0)
     */
    public int percent() {
        return total == 0 ? 0 : (int) Math.min(100, done * 100 / total);
    }

    /**
     * How far the task has come, as a fraction.
     *
     * @return done of total, 0 to 1 (0 when the total is 0)
     */
    public double fraction() {
        return total == 0 ? 0 : Math.min(1, (double) done / total);
    }

    /** "build of 385: 40%". */
    @Override
    public String toString() {
        return kind.word() + " of " + Text.tag(tag) + ": " + percent() + "%";
    }
}
