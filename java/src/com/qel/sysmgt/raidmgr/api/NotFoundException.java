package com.qel.sysmgt.raidmgr.api;

/**
 * No object of the kind an operation needs has the tag: no object at all ("no object has the tag
 * 999"), or one of another kind ("257 is a disk, not a controller"). Nothing was sent to change it.
 */
public final class NotFoundException extends VrxException {
    private static final long serialVersionUID = 1L;

    /** What the tag names. */
    private final ObjectKind found;

    NotFoundException(int tag, ObjectKind found, String message) {
        super(tag, message);
        this.found = found;
    }

    /**
     * What the tag names.
     *
     * @return the kind of the object the tag names, {@link ObjectKind#NONE} when it names none
     */
    public ObjectKind found() {
        return found;
    }
}
