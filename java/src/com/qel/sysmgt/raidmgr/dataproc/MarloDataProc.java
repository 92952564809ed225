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
 * Its lists of what the callbacks received are not synchronized, so an instance is meant for one
 * thread at a time; the bridge itself serializes its natives, whichever instances and threads call
 * them.
 *
 * <p>The calls come in this order: {@link #nInit} loads and checks the engine (0 when it is ready),
 * {@link #nConnect} connects to it, then any of the other native methods, and last
 * {@link #nDisconnect}. All instances share the bridge's one engine connection; the fields and
 * callbacks of the instance whose method was called receive the answers.
 */
public class MarloDataProc {

    /** A text of the start-up and connection log; failure is true for failure texts. */
    public static final class LogLine {
        private final String text;
        private final boolean failure;

        /**
         * @param text the log text
         * @param failure true when the text reports a failure
         */
        public LogLine(String text, boolean failure) {
            this.text = text;
            this.failure = failure;
        }

        /** The log text. */
        public String text() {
            return text;
        }

        /** True when the text reports a failure. */
        public boolean failure() {
            return failure;
        }

        @Override
        public boolean equals(Object other) {
            if (!(other instanceof LogLine)) {
                return false;
            }
            LogLine line = (LogLine) other;
            return failure == line.failure && text.equals(line.text);
        }

        @Override
        public int hashCode() {
            return 31 * text.hashCode() + Boolean.hashCode(failure);
        }

        @Override
        public String toString() {
            return (failure ? "failure: " : "") + text;
        }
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

    // Set by the bridge on the object whose native method was called; each holds the answer of the
    // latest call that filled it.

    /**
     * The tags of the latest list: physical devices ({@link #nIdPhysicals}), logical devices
     * ({@link #nIdLogicals}), the members of a device ({@link #nIdComponents}), or the slots an
     * enclosure reports ({@link #nGetEncInfo}).
     */
    public int[] list;
    /** The system: engine and controllers, filled by {@link #nGetSysInfo}. */
    public SysInfo sysInfo;
    /** One device, filled by {@link #nGetDevInfo}. */
    public DevInfo devInfo;
    /** One controller, filled by {@link #nGetHbaInfo}. */
    public HbaInfo hbaInfo;
    /** The buses of the controller of the latest {@link #nGetHbaInfo}, one element per bus. */
    public BusInfo[] busInfo;
    /** The battery of the controller of the latest {@link #nGetHbaInfo}. */
    public BatteryInfo batteryInfo;
    /** One enclosure, filled by {@link #nGetEncInfo}. */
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

    /** Sets who receives the callbacks from now on, besides the lists above. */
    public void setListener(Listener listener) {
        this.listener = listener;
    }

    // Callbacks, called by the bridge.

    /**
     * A trace text of the bridge (one line, no line end). Called only while tracing is on, that is
     * after {@code nInit(true)}.
     */
    public void jniTrace(String text) {
        traces.add(text);
        listener.trace(text);
    }

    /**
     * A text of the start-up and connection log ({@link #nInit}, {@link #nConnect}), called whether
     * tracing is on or not.
     *
     * @param text the log text
     * @param failure true when the text reports a failure
     */
    public void jniTraceToLog(String text, boolean failure) {
        LogLine line = new LogLine(text, failure);
        logLines.add(line);
        listener.log(line);
    }

    /**
     * Called by {@link #nInit} when the engine's version is not one the bridge accepts.
     *
     * @param engineVersion the version text the engine reported
     */
    public void jniVersionMismatch(String engineVersion) {
        versionMismatches.add(engineVersion);
        listener.versionMismatch(engineVersion);
    }

    /**
     * An object event of {@link #nPollEngine}: the state of a logical device with no task running.
     *
     * @param event three values: the device tag, its main status (0 to 255) and its sub status
     *     (0 to 255)
     */
    public void updateState(long[] event) {
        stateEvents.add(event);
        listener.state(event);
    }

    /**
     * A task event of {@link #nPollEngine}: a logical device whose main status marks a running task
     * (2, 3, 10 or 11).
     *
     * @param event four values: the device tag, its main status, the first and the second task
     *     counter
     */
    public void updateTask(long[] event) {
        taskEvents.add(event);
        listener.task(event);
    }

    /**
     * One record of a controller's event log, read by {@link #nReadLog}; the bridge does not decode
     * it.
     *
     * @param record 5 + len bytes: the low 8 bits of the controller tag, the event type, the
     *     category (0 to 15), the record's header byte 2, len, then the len payload bytes
     */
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
