package com.qel.sysmgt.raidmgr.api;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import java.util.ArrayList;
import java.util.List;

/**
 * The session's MarloDataProc. The bridge calls the callbacks on the object whose native it runs,
 * so this subclass receives them itself: each native call starts with empty lists, and what the
 * callbacks hand over is read right after the call, under the session's lock. The inherited lists
 * of MarloDataProc are not used, so nothing piles up over a long session.
 */
final class SessionBridge extends MarloDataProc {
    /** The trace the bridge sends when a list reply holds no tag: an empty list, not a failure. */
    static final String NO_TAGS_TRACE = "JNI.putTagsIntoList(): No tags found by vrxenjin.";

    final List<String> traces = new ArrayList<String>();
    /** The failure texts of start-up and connection, and a version the bridge does not accept. */
    final List<String> startupFailures = new ArrayList<String>();
    /** The poll's events in the order they came: task events (4 values) and state events (3). */
    final List<long[]> pollEvents = new ArrayList<long[]>();
    final List<byte[]> records = new ArrayList<byte[]>();
    private final TraceListener listener;
    /** The first exception the listener threw inside a native call, thrown once the call is over. */
    private RuntimeException listenerFailure;

    SessionBridge(TraceListener listener) {
        this.listener = listener;
    }

    /** Forgets what the callbacks of the previous native call handed over, and the stored answers. */
    void startCall() {
        traces.clear();
        pollEvents.clear();
        records.clear();
        list = null;
        sysInfo = null;
        devInfo = null;
        hbaInfo = null;
        busInfo = null;
        batteryInfo = null;
        encInfo = null;
    }

    /**
     * Throws what the listener threw during the calls since the last time, if anything, with the
     * failure those calls ended in (null for none) as suppressed: neither is lost, and the
     * listener's is not left for a later call to throw.
     */
    void rethrowListenerFailure(Exception callFailure) {
        RuntimeException failure = listenerFailure;
        listenerFailure = null;
        if (failure != null) {
            if (callFailure != null) {
                failure.addSuppressed(callFailure);
            }
            throw failure;
        }
    }

    /** One call of the listener. */
    private interface Telling {
        void to(TraceListener listener);
    }

    /** Calls the listener; an exception it throws must not reach the bridge. */
    private void tell(Telling telling) {
        try {
            telling.to(listener);
        } catch (RuntimeException e) {
            if (listenerFailure == null) {
                listenerFailure = e;
            }
        }
    }

    /** The last trace of the current call, or the empty text. */
    String lastTrace() {
        return traces.isEmpty() ? "" : traces.get(traces.size() - 1);
    }

    @Override
    public void jniTrace(String text) {
        traces.add(text);
        tell(l -> l.trace(text));
    }

    @Override
    public void jniTraceToLog(String text, boolean failure) {
        if (failure) {
            startupFailures.add(text);
        }
        tell(l -> l.startupLine(text, failure));
    }

    @Override
    public void jniVersionMismatch(String engineVersion) {
        String text = "engine version " + engineVersion + " is not accepted by this bridge";
        startupFailures.add(text);
        tell(l -> l.startupLine(text, true));
    }

    @Override
    public void updateState(long[] event) {
        pollEvents.add(event);
    }

    @Override
    public void updateTask(long[] event) {
        pollEvents.add(event);
    }

    @Override
    public void newJniRawEvent(byte[] record) {
        records.add(record);
    }
}
