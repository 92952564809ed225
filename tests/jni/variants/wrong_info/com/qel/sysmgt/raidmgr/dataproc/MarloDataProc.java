package com.qel.sysmgt.raidmgr.dataproc;

import java.util.ArrayList;
import java.util.List;

/** A host whose devInfo and sysInfo fields have other types: no information object can be stored. */
public class MarloDataProc {
    public record LogLine(String text, boolean failure) {
    }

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
    public native boolean nGetDevInfo(int tag);
    public native boolean nGetSysInfo();
}
