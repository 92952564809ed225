package com.qel.sysmgt.raidmgr.dataproc;

import java.util.ArrayList;
import java.util.List;

/** A host whose list, devInfo and sysInfo fields have other types: nothing can be stored in them. */
public class MarloDataProc {
    public record LogLine(String text, boolean failure) {
    }

    public long[] list;
    public Object devInfo;
    public String sysInfo;
    public final List<String> traces = new ArrayList<>();
    public final List<LogLine> logLines = new ArrayList<>();
    public final List<String> versionMismatches = new ArrayList<>();

    public void jniTrace(String text) {
        traces.add(text);
    }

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
    public native boolean nGetDevInfo(int tag);
    public native boolean nGetSysInfo();
}
