package com.qel.sysmgt.raidmgr.api;

/**
 * Receives the bridge's own account of what it does: its trace texts and its start-up and
 * connection lines, one line each, on the thread that made the call. It runs inside a native call
 * with the session's lock held: it must not call the session, and should return quickly. An
 * exception it throws is kept from the bridge and thrown by the session's call once the native
 * call is over, with the call's own failure, if it failed, as a suppressed exception.
 */
public interface TraceListener {
    /** A listener that drops every text. */
    TraceListener NONE = new TraceListener() {
        @Override
        public void trace(String text) {
        }
    };

    /**
     * One text of the bridge.
     *
     * @param text the text, without a line end
     */
    void trace(String text);

    /**
     * One start-up or connection line of the bridge (nInit, nConnect), or its refusal of the
     * engine's version. Unless overridden it goes to {@link #trace(String)}.
     *
     * @param text the text, without a line end
     * @param failure true when the line reports why the engine could not be started or connected
     */
    default void startupLine(String text, boolean failure) {
        trace(text);
    }
}
