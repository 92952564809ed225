package com.qel.sysmgt.raidmgr.api;

/** The type of a controller log record, as the engine's log defines it. */
public enum LogEventType {
    /** A note of the controller (for example a battery calibration that started). */
    NOTE(2),
    /** A device changed state (failed, optimal, ...). */
    DEVICE_STATE(3),
    /** An array changed state. */
    ARRAY_STATE(4),
    /** A format started. */
    FORMAT_STARTED(5),
    /** A format ended. */
    FORMAT_DONE(6),
    /** A device's write cache was switched. */
    WRITE_CACHE_CHANGED(7),
    /** A removable medium was ejected. */
    MEDIUM_EJECTED(8),
    /** A background task started. */
    TASK_STARTED(9),
    /** A background task ended. */
    TASK_ENDED(10),
    /** The controller's configuration record (vendor, product, firmware), first in the log. */
    CONFIGURATION(29),
    /** A type this API has no name for: see {@link LogRecord#type()}. */
    UNKNOWN(-1);

    private final int type;

    LogEventType(int type) {
        this.type = type;
    }

    /**
     * Whether records of this type carry an event: sequence, time, tag and text.
     *
     * @return true for every named type but CONFIGURATION
     */
    public boolean isEvent() {
        return this != CONFIGURATION && this != UNKNOWN;
    }

    static LogEventType of(int type) {
        for (LogEventType known : values()) {
            if (known.type == type) {
                return known;
            }
        }
        return UNKNOWN;
    }
}
