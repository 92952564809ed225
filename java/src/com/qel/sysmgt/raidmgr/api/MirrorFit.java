package com.qel.sysmgt.raidmgr.api;

/** Whether a disk can mirror another, as the engine's records tell it. */
public enum MirrorFit {
    /** The target can mirror the source. */
    USABLE,
    /** The target has less space for the host than the source. */
    TARGET_TOO_SMALL,
    /** The target holds an operating-system partition. */
    TARGET_PARTITIONED
}
