package com.qel.sysmgt.raidmgr.api;

/**
 * A request refused before anything was sent: the message names the object and the reason, for
 * example "RAID 50 of 3 sub-arrays takes at least 9 disks; got 6" or "disk 514 is already a member
 * of array 384".
 */
public final class RequestRefusedException extends VrxException {
    private static final long serialVersionUID = 1L;

    RequestRefusedException(int tag, String message) {
        super(tag, message);
    }
}
