package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.DevInfo;

/**
 * The state of a device or an array, read from the bridge's mapping of the engine's four status
 * bytes (with the main and sub status where the mapped summary alone does not tell).
 */
public enum DeviceState {
    /** Working, nothing at risk. */
    OPTIMAL,
    /** Working, at risk: an array that lost a member, or a disk that reports trouble. */
    DEGRADED,
    /** Being rebuilt. */
    REBUILDING,
    /** A disk being formatted. */
    FORMATTING,
    /** A disk busy with other work. */
    BUSY,
    /** Failed. */
    FAILED,
    /** Not there: the engine knows it but cannot reach it. */
    MISSING,
    /** A combination of status bytes this API has no state for. */
    UNKNOWN;

    private static final int ANY = -1;
    private static final int SUB_MISSING = 15;

    /** One reading of the mapped status: the first row that matches wins. */
    private static final class Row {
        final boolean raid;
        final int devStatus;
        final int main;
        final int sub;
        final DeviceState state;

        Row(boolean raid, int devStatus, int main, int sub, DeviceState state) {
            this.raid = raid;
            this.devStatus = devStatus;
            this.main = main;
            this.sub = sub;
            this.state = state;
        }

        boolean matches(boolean isRaid, DevInfo info) {
            return raid == isRaid && devStatus == info.devStatus && (main == ANY || main == info.devMainStatus)
                    && (sub == ANY || sub == info.devSubStatus);
        }
    }

    // A RAID device (RAID type neither FFFFh nor FEh) is mapped to 0, 1 or 4, any other device to
    // 0, 2, 3 or 5; sub status 15 is the mapping's mark of a device that is not there.
    private static final Row[] ROWS = {
        new Row(true, 0, ANY, ANY, OPTIMAL),
        new Row(true, 1, 1, ANY, REBUILDING),
        new Row(true, 1, ANY, ANY, DEGRADED),
        new Row(true, 4, ANY, SUB_MISSING, MISSING),
        new Row(true, 4, ANY, ANY, FAILED),
        new Row(false, 0, ANY, ANY, OPTIMAL),
        new Row(false, 2, ANY, 1, REBUILDING),
        new Row(false, 2, ANY, 2, FORMATTING),
        new Row(false, 2, ANY, ANY, BUSY),
        new Row(false, 3, ANY, SUB_MISSING, MISSING),
        new Row(false, 3, ANY, ANY, FAILED),
        new Row(false, 5, ANY, ANY, DEGRADED),
    };

    /**
     * The state as a word.
     *
     * @return the name in lower case, for example "optimal"
     */
    public String word() {
        return Text.word(this);
    }

    /**
     * The state of a device that nGetDevInfo described, for applications that call the natives
     * themselves.
     *
     * @param info the device information
     * @return its state
     */
    public static DeviceState of(DevInfo info) {
        boolean raid = ObjectKind.isRaidType(info);
        for (Row row : ROWS) {
            if (row.matches(raid, info)) {
                return row.state;
            }
        }
        return UNKNOWN;
    }

    /**
     * The state of an array as the poll reports it: its main and sub status only, read as the
     * bridge's mapping reads an array's (0/0 optimal, main 1 rebuilding, main 4 with sub 4 or 5
     * degraded, any other sub failed). The poll cannot tell a missing array from an optimal one.
     */
    static DeviceState ofPolledArray(int main, int sub) {
        if (main == 0 && sub == 0) {
            return OPTIMAL;
        }
        if (main == 1) {
            return REBUILDING;
        }
        if (main == 4) {
            return sub == 4 || sub == 5 ? DEGRADED : FAILED;
        }
        return UNKNOWN;
    }
}
