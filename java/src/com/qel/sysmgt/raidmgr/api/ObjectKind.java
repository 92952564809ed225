package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.DevInfo;

/** What an engine tag names. */
public enum ObjectKind {
    /** No object has the tag. */
    NONE("no object"),
    /** A RAID controller. */
    CONTROLLER("a controller"),
    /** A disk that is neither a hot spare nor an enclosure processor (it may be an array's member). */
    DISK("a disk"),
    /** A disk assigned as a global hot spare, or the hot-spare object (RAID type FEh) over it. */
    HOT_SPARE("a hot spare"),
    /** An array (a sub-array of RAID 10 or 50 included). */
    ARRAY("an array"),
    /** An enclosure processor (SES or SAF-TE). */
    ENCLOSURE("an enclosure processor"),
    /** A device of another SCSI type. */
    OTHER_DEVICE("a device");

    /** Every kind of device, an array as the logical disk it presents included. */
    static final ObjectKind[] DEVICES = {DISK, HOT_SPARE, ENCLOSURE, OTHER_DEVICE, ARRAY};

    private static final int RAID_NONE = 0xFFFF;
    private static final int RAID_HOT_SPARE = 0xFE;
    private static final int DIRECT_ACCESS = 0;

    private final String phrase;

    ObjectKind(String phrase) {
        this.phrase = phrase;
    }

    /**
     * The kind as a sentence names it.
     *
     * @return for example "a disk" or "an enclosure processor"
     */
    public String phrase() {
        return phrase;
    }

    /**
     * The kind of a device that nGetDevInfo described, for applications that call the natives
     * themselves: an enclosure processor (SES or SAF-TE), a hot spare (RAID type FEh, or a RAID
     * parent that is a hot-spare set), an array (any other RAID type but FFFFh), a disk (SCSI type
     * 0), or another device.
     *
     * @param info the device information
     * @return its kind, never CONTROLLER or NONE
     */
    public static ObjectKind of(DevInfo info) {
        int raidType = info.raidType & 0xFFFF;
        if (info.isSes || info.isSafte) {
            return ENCLOSURE;
        }
        if (raidType == RAID_HOT_SPARE || info.isHotSpare) {
            return HOT_SPARE;
        }
        if (raidType != RAID_NONE) {
            return ARRAY;
        }
        return info.type == DIRECT_ACCESS ? DISK : OTHER_DEVICE;
    }

    /** Whether the bridge's status mapping treats the device as a RAID device (an array). */
    static boolean isRaidType(DevInfo info) {
        int raidType = info.raidType & 0xFFFF;
        return raidType != RAID_NONE && raidType != RAID_HOT_SPARE;
    }
}
