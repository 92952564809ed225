package com.qel.sysmgt.raidmgr.api;

/** The audible alarm of a controller. */
public enum AlarmState {
    /** The controller has no alarm. */
    NONE,
    /** The alarm is disabled in the controller's settings. */
    DISABLED,
    /** The alarm is enabled and quiet. */
    ENABLED,
    /** The alarm is sounding. */
    SOUNDING
}
