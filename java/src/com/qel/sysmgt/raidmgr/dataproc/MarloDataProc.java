package com.qel.sysmgt.raidmgr.dataproc;

import com.velmora.plovo.vrxpm.enjin.BatteryInfo;
import com.velmora.plovo.vrxpm.enjin.BusInfo;
import com.velmora.plovo.vrxpm.enjin.DevInfo;
import com.velmora.plovo.vrxpm.enjin.EncInfo;
import com.velmora.plovo.vrxpm.enjin.HbaInfo;
import com.velmora.plovo.vrxpm.enjin.SysInfo;
import java.util.ArrayList;
import java.util.List;

/**
 * The Java side of the bridge. The bridge fills the public fields, calls the callbacks back on this
 * object from inside a native call, and implements the native methods. Each callback records what
 * it receives (for tests and tools) and then forwards it to the listener, if one is set.
 *
 * <p>This class does not load the bridge: the host calls System.load or System.loadLibrary first.
 * Like the bridge itself it is meant for one thread at a time.
 */
public class MarloDataProc {

    /** A text of the start-up and connection log; failure is true for failure texts. */
    public record LogLine(String text, boolean failure) {
    }

    /** Receives the callbacks as they arrive; every method does nothing unless overridden. */
    public interface Listener {
        default void trace(String text) {
        }

        default void log(LogLine line) {
        }

        default void versionMismatch(String engineVersion) {
        }

        default void state(long[] event) {
        }

        default void task(long[] event) {
        }

        default void rawEvent(byte[] record) {
        }
    }

    // Set by the bridge.
    public int[] list;
    public SysInfo sysInfo;
    public DevInfo devInfo;
    public HbaInfo hbaInfo;
    public BusInfo[] busInfo;
    public BatteryInfo batteryInfo;
    public EncInfo encInfo;

    // What the callbacks received, oldest first.
    public final List<String> traces = new ArrayList<>();
    public final List<LogLine> logLines = new ArrayList<>();
    public final List<String> versionMismatches = new ArrayList<>();
    public final List<long[]> stateEvents = new ArrayList<>();
    public final List<long[]> taskEvents = new ArrayList<>();
    public final List<byte[]> rawEvents = new ArrayList<>();

    private Listener listener = new Listener() {
    };

    public void setListener(Listener listener) {
        this.listener = listener;
    }

    // Callbacks, called by the bridge.

    public void jniTrace(String text) {
        traces.add(text);
        listener.trace(text);
    }

    public void jniTraceToLog(String text, boolean failure) {
        LogLine line = new LogLine(text, failure);
        logLines.add(line);
        listener.log(line);
    }

    public void jniVersionMismatch(String engineVersion) {
        versionMismatches.add(engineVersion);
        listener.versionMismatch(engineVersion);
    }

    public void updateState(long[] event) {
        stateEvents.add(event);
        listener.state(event);
    }

    public void updateTask(long[] event) {
        taskEvents.add(event);
        listener.task(event);
    }

    public void newJniRawEvent(byte[] record) {
        rawEvents.add(record);
        listener.rawEvent(record);
    }

    // Start-up and connection.
    public native int nInit(boolean trace);
    public native boolean nConnect();
    public native int nDisconnect();

    // Discovery and system information.
    public native boolean nIdPhysicals(int tag, boolean all, boolean rescan);
    public native boolean nIdLogicals(int tag);
    public native boolean nIdComponents(int tag);
    public native boolean nGetSysInfo();

    // Devices.
    public native boolean nGetDevInfo(int tag);
    public native boolean nBlinkDrive(int tag, int ignored);
    public native int nFormatDrive(int tag, int ignored);
    public native long nFormatProgress(int tag);
    public native boolean nOptimizeDrive(int tag, int ignored);
    public native boolean nFailDrive(int tag, int ignored);
    public native boolean nEjectMedia(int tag, int ignored);
    public native int nTestUnitReady(int tag);
    public native boolean nDeviceSmartInfo(int tag, long[] result);
    public native int nGetDevCapacity(int tag);
    public native int nSetCacheSettings(int tag, long[] settings);

    // Controllers.
    public native boolean nGetHbaInfo(int tag);
    public native int nAlarmOnOff(int tag, int on);
    public native boolean nGetAlarmStatus(int tag);
    public native boolean nIsAlarmEnabled(int tag);
    public native int nAlarmEnableDisable(int tag, int enable);
    public native boolean nIsForcedWriteThruCacheEnabled(int tag);
    public native int nSetAdvisoryOnOff(int tag, int on);
    public native int nSetRate(int tag, int rate);
    public native int nGetRate(int tag);
    public native int nCalibrateBattery(int tag, int mode);
    public native boolean nPauseIO(int tag, int ignored);
    public native boolean nResumeIO(int tag, int ignored);
    public native boolean nSaveConfiguration(int tag);
    public native boolean nRestoreConfiguration(int tag);

    // Enclosures.
    public native boolean nGetEncInfo(int tag, boolean isSafte);
    public native void nSESIdentifySlot(int tag, int slot, int unused);
    public native void nSAFTEIdentifySlot(int tag, int slot, boolean on);
    public native int nSAFTEChangeSlotStatus(int tag, int slot, boolean on);
    public native int nActivatePowerSupply(int tag, int supply, int state);
    public native int nSetSafteFanSpeed(int tag, int fan, int speed);
    public native int nSetSafteAlarmState(int tag, int unused);

    // Arrays.
    public native long[] nCreateArray(long[] params, String[] names);
    public native long[] nCreateRaid10(long[] params, String[] names);
    public native long[] nCreateRaid50(long[] params, String[] names);
    public native int nExpandArray(long[] params);
    public native int nDeleteArray(int tag);
    public native int nAssignGlobalSpares(int tag, long[] spares);
    public native int nRemoveGlobalSpares(int tag, long[] spares);
    public native int nSetArrayCache(int tag, long[] flags);
    public native int setVRXName(int tag, String name);
    public native int nCheckRaid1Components(int unused, int source, int target);
    public native boolean nValidateContainer(int tag);
    public native long[] nGetRAIDComponents(int tag);
    public native String nGetOSNameForArray(int a, int b, int c, int d);

    // Events, tasks and logs.
    public native int nPollEngine(int tag);
    public native int nVerify(int tag, boolean ex);
    public native int nRaidRebuild(int tag);
    public native boolean nAbortTask(int tag);
    public native int nTerminateRaidVerify(int tag);
    public native long nReadLog(int tag, long position, int unused1, int unused2);

    // Statistics.
    public native boolean nGetIoStats(int tag, int ignored, Object stats);
    public native boolean nGetHBAIoStats(int tag, int ignored, Object stats);
    public native boolean nClearIoStats(int tag, int ignored);
    public native boolean nClearHBAIoStats(int tag, int ignored);
}
