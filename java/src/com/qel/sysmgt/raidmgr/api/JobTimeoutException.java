package com.qel.sysmgt.raidmgr.api;

/** Long work that had not ended when the time given to wait for it was up; it goes on in the engine. */
public final class JobTimeoutException extends VrxException {
    private static final long serialVersionUID = 1L;

    /** The progress seen last (not serialized). */
    private final transient Progress last;

    JobTimeoutException(int tag, String message, Progress last) {
        super(tag, message);
        this.last = last;
    }

    /**
     * How far the work had come.
     *
     * @return the progress seen last
     */
    public Progress lastProgress() {
        return last;
    }
}
