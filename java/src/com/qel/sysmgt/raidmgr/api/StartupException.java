package com.qel.sysmgt.raidmgr.api;

/** A session could not start: the bridge is not loaded, the engine not started, or it refused the connection. */
public final class StartupException extends VrxException {
    private static final long serialVersionUID = 1L;

    /** Why the session could not start. */
    public enum Reason {
        /** The bridge library is not loaded in this JVM (System.load was not called, or failed). */
        BRIDGE_NOT_LOADED,
        /** nInit did not start the engine: not found, not accepted, or without its entry. */
        ENGINE_NOT_STARTED,
        /** The engine refused the connection (nConnect). */
        CONNECTION_REFUSED
    }

    /** Why the session could not start. */
    private final Reason reason;
    /** nInit's result. */
    private final int initResult;
    /** The status of the failing connection step. */
    private final EngineStatus status;

    StartupException(Reason reason, int initResult, EngineStatus status, String message) {
        super(0, message);
        this.reason = reason;
        this.initResult = initResult;
        this.status = status;
    }

    /**
     * The failure a result of nInit other than 0 stands for. Off Windows its message also says what
     * the registry file named by VRX_REGISTRY_FILE led to, when the engine was not found there.
     *
     * @param initResult the result of nInit: 1, 2 or 3
     * @return the exception, its reason {@link Reason#ENGINE_NOT_STARTED}
     */
    public static StartupException ofInitResult(int initResult) {
        return new StartupException(Reason.ENGINE_NOT_STARTED, initResult, EngineStatus.NOT_REPORTED,
                EngineSetup.initFailure(initResult));
    }

    /**
     * Why the session could not start.
     *
     * @return the reason
     */
    public Reason reason() {
        return reason;
    }

    /**
     * The result of nInit.
     *
     * @return 1 (engine not loaded, the controller driver installed), 2 (neither found) or 3 (not
     *     accepted, or its entry missing) for {@link Reason#ENGINE_NOT_STARTED}; 0 otherwise
     */
    public int initResult() {
        return initResult;
    }

    /**
     * The status the failing connection step answered.
     *
     * @return the status of {@link Reason#CONNECTION_REFUSED}, {@link EngineStatus#NOT_REPORTED}
     *     otherwise
     */
    public EngineStatus status() {
        return status;
    }
}
