package com.qel.sysmgt.raidmgr.api;

/** The category of a controller log record: what the event concerns. */
public enum LogCategory {
    /** The controller itself (notes, its configuration). */
    CONTROLLER(0),
    /** A device (state, format, write cache, medium). */
    DEVICE(1),
    /** An array (state). */
    ARRAY(2),
    /** A background task (started, ended). */
    TASK(3),
    /** The engine's housekeeping, which takes no room in the log. */
    HOUSEKEEPING(15),
    /** A category this API has no name for: see {@link LogRecord#categoryCode()}. */
    UNKNOWN(-1);

    private final int code;

    LogCategory(int code) {
        this.code = code;
    }

    static LogCategory of(int code) {
        for (LogCategory category : values()) {
            if (category.code == code) {
                return category;
            }
        }
        return UNKNOWN;
    }
}
