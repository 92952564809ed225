package com.qel.sysmgt.raidmgr.api;

/**
 * A failure of the typed API. Its message names the object concerned and the cause; the subclass
 * says what kind of failure it is: {@link EngineException} (the engine or the bridge refused, with
 * the status), {@link NotFoundException} (no object of that kind has the tag),
 * {@link RequestRefusedException} (refused before anything was sent), {@link StartupException}
 * (the engine could not be started or connected), {@link JobTimeoutException} (long work did not
 * end in time).
 */
public class VrxException extends Exception {
    private static final long serialVersionUID = 1L;

    /** The tag of the object concerned. */
    private final int tag;

    VrxException(int tag, String message) {
        super(message);
        this.tag = tag;
    }

    /**
     * The engine tag of the object concerned.
     *
     * @return the tag (its 32 bits in an int), or 0 when the failure concerns no single object
     */
    public int tag() {
        return tag;
    }
}
