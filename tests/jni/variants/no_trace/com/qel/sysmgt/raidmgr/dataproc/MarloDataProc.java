package com.qel.sysmgt.raidmgr.dataproc;

import java.util.ArrayList;
import java.util.List;

/** A host without jniTrace: tracing must stay silent and change no result. */
public class MarloDataProc {
    public record LogLine(String text, boolean failure) {
    }

    public int[] list;
    public final List<String> traces = new ArrayList<>();
    public final List<LogLine> logLines = new ArrayList<>();
    public final List<String> versionMismatches = new ArrayList<>();

    public void jniTraceToLog(String text, boolean failure) {
        logLines.add(new LogLine(text, failure));
    }

    public void jniVersionMismatch(String engineVersion) {
        versionMismatches.add(engineVersion);
    }

    public native int nInit(boolean trace);
    public native boolean nConnect();
    public native int nDisconnect();
    public native boolean nIdPhysicals(int tag, boolean all, boolean rescan);
}
