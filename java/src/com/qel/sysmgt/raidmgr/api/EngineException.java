package com.qel.sysmgt.raidmgr.api;

/**
 * The engine (or the bridge) refused an operation or could not do it: the message says what was
 * asked of which object, and {@link #status()} is the engine status it answered.
 */
public final class EngineException extends VrxException {
    private static final long serialVersionUID = 1L;

    /** The status the engine answered. */
    private final EngineStatus status;

    EngineException(int tag, String what, EngineStatus status) {
        super(tag, what + ": " + (status == EngineStatus.NOT_REPORTED ? "the bridge reports no engine status"
                : "the engine answered " + status));
        this.status = status;
    }

    /**
     * The engine status.
     *
     * @return the status, {@link EngineStatus#NOT_REPORTED} when the native answers only that it
     *     failed
     */
    public EngineStatus status() {
        return status;
    }
}
