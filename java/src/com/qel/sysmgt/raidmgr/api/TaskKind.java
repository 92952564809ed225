package com.qel.sysmgt.raidmgr.api;

/** The long work an engine does in the background. */
public enum TaskKind {
    /** The first build of a new redundant array. */
    BUILD(2),
    /** The rebuild of a degraded array. */
    REBUILD(3),
    /** A verify of an array's redundancy. */
    VERIFY(10),
    /** The engine's other verify variant. */
    EXTENDED_VERIFY(11),
    /** The low-level format of a disk. */
    FORMAT(-1),
    /** A calibration of a controller's cache battery. */
    BATTERY_CALIBRATION(-1),
    /** A task the poll reports under a main status this API has no name for. */
    UNKNOWN(-1);

    private final int mainStatus;

    TaskKind(int mainStatus) {
        this.mainStatus = mainStatus;
    }

    /**
     * The task as a word.
     *
     * @return for example "build" or "extended verify"
     */
    public String word() {
        return Text.word(this);
    }

    /** The array task the poll reports with a main status (2, 3, 10 or 11). */
    static TaskKind ofMainStatus(long mainStatus) {
        for (TaskKind kind : values()) {
            if (kind.mainStatus >= 0 && kind.mainStatus == mainStatus) {
                return kind;
            }
        }
        return UNKNOWN;
    }
}
