package com.qel.sysmgt.raidmgr.vrxctl;

/**
 * Words for the bridge's summary device status (DevInfo.devStatus). The bridge gives arrays 0, 1 or 4
 * and other devices 0, 2, 3 or 5, and maps the same display states to 4 for an array and 3 for a
 * disk (dead) and to 1 for an array and 5 for a disk (still working, at risk); the words follow that
 * reading. 0 is also the value of a status the bridge did not map.
 */
final class DeviceStatus {
    private static final String[] WORDS = {
        "optimal", "degraded", "impacted", "failed", "dead", "warning",
    };

    private DeviceStatus() {
    }

    static String words(int devStatus) {
        return devStatus >= 0 && devStatus < WORDS.length ? WORDS[devStatus] : "unknown (" + devStatus + ")";
    }
}
