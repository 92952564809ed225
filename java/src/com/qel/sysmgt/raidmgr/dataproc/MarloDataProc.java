package com.qel.sysmgt.raidmgr.dataproc;

import com.velmora.plovo.vrxpm.enjin.BatteryInfo;
import com.velmora.plovo.vrxpm.enjin.BusInfo;
import com.velmora.plovo.vrxpm.enjin.DevInfo;
import com.velmora.plovo.vrxpm.enjin.EncInfo;
import com.velmora.plovo.vrxpm.enjin.HbaInfo;
import com.velmora.plovo.vrxpm.enjin.IoStats;
import com.velmora.plovo.vrxpm.enjin.SysInfo;
import java.util.ArrayList;
import java.util.List;

/**
 * The Java side of the bridge: it declares the 62 native methods the bridge implements, the fields
 * the bridge stores its answers in and the callbacks it calls. Each callback records what it
 * receives (for tests and tools) and then forwards it to the {@link Listener}, if one is set.
 *
 * <h2>Loading and call order</h2>
 * This class does not load the bridge: the host calls {@code System.load("/path/to/libvrxbridge.so")}
 * or {@code System.loadLibrary("vrxbridge")} ({@code vrxbridge.dll} on Windows) before the first
 * native call. Then {@link #nInit} finds, checks and loads the engine (0 when it is ready),
 * {@link #nConnect} connects to it, any of the other native methods follow, and {@link #nDisconnect}
 * ends the connection. Every native method but {@link #nInit}, {@link #nConnect},
 * {@link #nDisconnect}, {@link #nSaveConfiguration}, {@link #nRestoreConfiguration} and
 * {@link #nGetOSNameForArray} needs a connection and does not check for one: without it the engine
 * refuses each message (on the simulator with 80000103h, "not connected"), and before a successful
 * {@link #nInit} each message answers 36 (24h) after the text "VRX_Engine called before
 * initialized" on the standard error stream.
 *
 * <h2>Tags</h2>
 * The engine names every object (controller, bus, device, array, enclosure processor) by a 32-bit
 * tag, passed as a Java {@code int} with the same 32 bits: a tag of 80000000h or above is negative in
 * Java. In the list methods tag 0 stands for the whole system: {@code nIdComponents(0)} lists the
 * controllers, {@code nIdPhysicals(0, ...)} the physical devices and {@code nIdLogicals(0)} the arrays
 * of every controller; a controller's tag limits a list to that controller.
 *
 * <h2>Results</h2>
 * Failures are values, not exceptions. Each method's Javadoc has a table of its results; docs/java.md
 * has the same tables. The words used there:
 * <ul>
 * <li><em>status</em>: the engine's status with bit 31 cleared (status AND 7FFFFFFFh), so that 0 is
 *   success and a failure is a positive number: the simulator's 80000102h ("unknown tag") arrives as
 *   102h. The bridge's own failure status 80000000h (no memory, a failed connect check, a request too
 *   long for the to-engine buffer) arrives as 7FFFFFFFh, never as 0.</li>
 * <li><em>raw status</em>: the engine's status as it came, bit 31 kept: a failure is then usually
 *   negative (80000102h is -2147483390). {@link #nTestUnitReady}, {@link #nPollEngine},
 *   {@link #nSAFTEChangeSlotStatus} and one failure of {@link #nSetAdvisoryOnOff} answer raw
 *   statuses: test them against 0, never with {@code > 0}.</li>
 * <li>codes of the method's own, listed in its table ({@link #nInit}'s 0 to 3, {@link #nGetRate}'s
 *   -1, the copy-failure values of the array methods). Some of them equal an engine status with bit
 *   31 cleared (2, 352): a caller cannot tell the two apart.</li>
 * </ul>
 * A boolean result is true when the whole operation succeeded. When tracing is on
 * ({@code nInit(true)}), the reason for a failure, when the bridge knows one, has gone to
 * {@link #jniTrace} before the method returns: a refused request traces
 * "<em>method</em>: request refused: <em>reason</em>", e.g. "JNI.nCreateArray(): request refused:
 * params is shorter than its layout".
 *
 * <h2>Fields</h2>
 * The information methods make a new object on every call and store it in a field of the object
 * whose method was called ({@link #devInfo}, {@link #hbaInfo}, ...); the list methods store a new
 * {@code int[]} in {@link #list}. A method that fails stores nothing, so the field keeps the answer of
 * an earlier call: read a field only after its method answered true. Within a new object, a field
 * the bridge does not set keeps the value the class's constructor gave it.
 *
 * <h2>Threads</h2>
 * All instances share the bridge's one engine connection, its two message buffers and its tag list.
 * The bridge serializes its native methods on one lock, held for the whole call, so that threads that
 * call them at the same time each get whole answers; the lock is re-entrant, so a callback may call
 * a native method on its own thread (the call's reply and list then replace the outer call's, which
 * goes on from there). A callback must not wait for another thread that calls a native method: that
 * thread waits for the lock the callback's thread holds. The answers land in the fields of the
 * instance whose method was called: threads that share one instance read each other's answers, so
 * give each thread its own instance, or read a field under the same lock of your own as the call
 * that filled it. The lists of what the callbacks received ({@link #traces}, ...) are not
 * synchronized either.
 *
 * <h2>Callbacks</h2>
 * The bridge calls back only from inside a native call, on the calling thread, on the object whose
 * method was called: {@link #jniTrace}, {@link #jniTraceToLog}, {@link #jniVersionMismatch},
 * {@link #updateState}, {@link #updateTask} and {@link #newJniRawEvent}. An exception thrown by one
 * of the first three is reported on the standard error stream and cleared, and the native call goes
 * on; one thrown by an event callback ends the delivery of events, and {@link #nPollEngine} or
 * {@link #nReadLog} returns with it pending, so that it is thrown in the caller.
 */
public class MarloDataProc {

    /** A text of the start-up and connection log; failure is true for failure texts. */
    public static final class LogLine {
        private final String text;
        private final boolean failure;

        /**
         * Makes a log line.
         *
         * @param text the log text
         * @param failure true when the text reports a failure
         */
        public LogLine(String text, boolean failure) {
            this.text = text;
            this.failure = failure;
        }

        /**
         * The log text.
         *
         * @return the text, as the bridge passed it
         */
        public String text() {
            return text;
        }

        /**
         * Whether the text reports a failure.
         *
         * @return true when the text reports a failure
         */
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
            return 31 * text.hashCode() + (failure ? 1 : 0);
        }

        @Override
        public String toString() {
            return (failure ? "failure: " : "") + text;
        }
    }

    /**
     * Receives the callbacks as they arrive, on the thread of the native call that makes them; every
     * method does nothing unless overridden.
     */
    public interface Listener {
        /**
         * A trace text; see {@link MarloDataProc#jniTrace}.
         *
         * @param text the text
         */
        default void trace(String text) {
        }

        /**
         * A start-up or connection log line; see {@link MarloDataProc#jniTraceToLog}.
         *
         * @param line the text and whether it reports a failure
         */
        default void log(LogLine line) {
        }

        /**
         * The engine version the bridge refused; see {@link MarloDataProc#jniVersionMismatch}.
         *
         * @param engineVersion the version text
         */
        default void versionMismatch(String engineVersion) {
        }

        /**
         * An object event of the poll; see {@link MarloDataProc#updateState}.
         *
         * @param event {tag, main status, sub status}
         */
        default void state(long[] event) {
        }

        /**
         * A task event of the poll; see {@link MarloDataProc#updateTask}.
         *
         * @param event {tag, main status, stripes done, stripes in all}
         */
        default void task(long[] event) {
        }

        /**
         * One event-log record; see {@link MarloDataProc#newJniRawEvent}.
         *
         * @param record the record's bytes
         */
        default void rawEvent(byte[] record) {
        }
    }

    /**
     * The tags of the latest list, in the engine's order: physical devices ({@link #nIdPhysicals}),
     * arrays ({@link #nIdLogicals}), components ({@link #nIdComponents}), or the slot addresses of a
     * SES enclosure ({@link #nGetEncInfo}).
     */
    public int[] list;
    /** Driver, engine and operating system, stored by {@link #nGetSysInfo}. */
    public SysInfo sysInfo;
    /** One device, stored by {@link #nGetDevInfo}. */
    public DevInfo devInfo;
    /** One controller, stored by {@link #nGetHbaInfo}. */
    public HbaInfo hbaInfo;
    /**
     * The channels of the controller of the latest {@link #nGetHbaInfo}, one element per channel; an
     * element beyond the fourth is null.
     */
    public BusInfo[] busInfo;
    /**
     * The battery of the latest controller of {@link #nGetHbaInfo} that reported one: a controller
     * without a battery leaves the field as it was.
     */
    public BatteryInfo batteryInfo;
    /** One enclosure, stored by {@link #nGetEncInfo}. */
    public EncInfo encInfo;

    /** The texts {@link #jniTrace} received, oldest first. */
    public final List<String> traces = new ArrayList<>();
    /** The lines {@link #jniTraceToLog} received, oldest first. */
    public final List<LogLine> logLines = new ArrayList<>();
    /** The versions {@link #jniVersionMismatch} received, oldest first. */
    public final List<String> versionMismatches = new ArrayList<>();
    /** The events {@link #updateState} received, oldest first. */
    public final List<long[]> stateEvents = new ArrayList<>();
    /** The events {@link #updateTask} received, oldest first. */
    public final List<long[]> taskEvents = new ArrayList<>();
    /** The records {@link #newJniRawEvent} received, oldest first. */
    public final List<byte[]> rawEvents = new ArrayList<>();

    private Listener listener = new Listener() {
    };

    /** Makes an instance; every instance uses the bridge's one engine connection. */
    public MarloDataProc() {
    }

    /**
     * Sets who receives the callbacks from now on, besides the lists above.
     *
     * @param listener the receiver
     */
    public void setListener(Listener listener) {
        this.listener = listener;
    }

    // Callbacks, called by the bridge.

    /**
     * A trace text of the bridge: progress and failure texts of every native method, one line each
     * (a few end with a line feed). Called only while tracing is on, that is after
     * {@code nInit(true)}, for every instance.
     *
     * @param text the trace text
     */
    public void jniTrace(String text) {
        traces.add(text);
        listener.trace(text);
    }

    /**
     * A text of the start-up and connection log ({@link #nInit}, {@link #nConnect}), called whether
     * tracing is on or not.
     *
     * @param text the log text, e.g. "Engine Ver: 3.7A - 10/22/2025"
     * @param failure true for a failure text, e.g. "Cannot find a valid Engine signature"
     */
    public void jniTraceToLog(String text, boolean failure) {
        LogLine line = new LogLine(text, failure);
        logLines.add(line);
        listener.log(line);
    }

    /**
     * Called by {@link #nInit} when the engine's version is not one the bridge accepts (nInit then
     * answers 3).
     *
     * @param engineVersion the version text of the engine's signature, e.g. "2.55"
     */
    public void jniVersionMismatch(String engineVersion) {
        versionMismatches.add(engineVersion);
        listener.versionMismatch(engineVersion);
    }

    /**
     * An object event of {@link #nPollEngine}: the state of an array that runs no task.
     *
     * @param event three values: [0] the array's tag (a signed 32-bit value: negative from 80000000h
     *     on), [1] its main status (0 to 255: 0 optimal), [2] its sub status (0 to 255)
     */
    public void updateState(long[] event) {
        stateEvents.add(event);
        listener.state(event);
    }

    /**
     * A task event of {@link #nPollEngine}: an array whose main status marks a running task: 2 build,
     * 3 rebuild, 10 verify, 11 the other verify ({@link #nVerify} with {@code ex} true).
     *
     * @param event four values: [0] the array's tag, [1] its main status (2, 3, 10 or 11), [2] the
     *     first task counter (the stripes done), [3] the second task counter (the stripes in all), so
     *     that {@code 100 * event[2] / event[3]} is the percentage done; the tag and both counters are
     *     signed 32-bit values widened to long (a counter of FFFFFFFFh arrives as -1)
     */
    public void updateTask(long[] event) {
        taskEvents.add(event);
        listener.task(event);
    }

    /**
     * One record of a controller's event log, read by {@link #nReadLog}. The bridge does not decode
     * the record's payload.
     *
     * @param record 5 + len bytes: [0] the low 8 bits of the controller tag given to nReadLog, [1] the
     *     event type (0 to 96), [2] the category (0 to 15), [3] the record's header byte, [4] len, the
     *     payload length (4 to 128; up to 255 for type 29), then the len payload bytes. On the
     *     simulator the payload is a u32 sequence number, a u32 tag and a u32 clock in milliseconds
     *     (little-endian), then the event's text without a terminating zero.
     */
    public void newJniRawEvent(byte[] record) {
        rawEvents.add(record);
        listener.rawEvent(record);
    }

    // Start-up and connection.

    /**
     * Finds, checks and loads the engine: the first native method to call. It reads the directory
     * registered as {@code Path} under
     * {@code HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\App Paths\vrxmgr.exe} (on
     * Linux from the registry export file named by {@code VRX_REGISTRY_FILE}), finds the signature
     * record in its {@code vrxeng32.dll}, accepts a version above 2 whose second version character
     * is a digit or a letter, loads the library and binds its entry {@code VRX_Engine}. When the
     * engine is not loaded it tells whether the controller driver (the service vrxi2o) is installed.
     *
     * <p>Callbacks: {@link #jniTraceToLog} with "Engine Ver: <em>version</em> -
     * <em>month/day/year</em>" (false) once the signature is found, and with a failure text (true):
     * "Cannot find a valid Engine signature", "The Engine version is not valid for this plugin.",
     * "Load of vrxeng32.dll failed!" or "Cannot bind VRX_Engine()"; {@link #jniVersionMismatch} with
     * the version text of a rejected version; {@link #jniTrace} "Engine version is valid".
     *
     * <p>A later call runs the whole procedure again; an engine loaded earlier stays loaded until
     * the process ends.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>the engine is loaded and ready: call {@link #nConnect} next</td></tr>
     * <tr><td>{@code 1}</td><td>the engine is not loaded (no registered directory, no signature in
     *     its file, or the library does not load), but the controller driver's file is there</td></tr>
     * <tr><td>{@code 2}</td><td>the engine is not loaded, and the driver is not registered or its
     *     file is missing: also what a missing {@code VRX_REGISTRY_FILE} gives on Linux</td></tr>
     * <tr><td>{@code 3}</td><td>the engine's version is not accepted, the library has no
     *     {@code VRX_Engine}, or the bridge had no memory for the path</td></tr>
     * </table>
     *
     * @param trace true switches {@link #jniTrace} on, false off, for every instance until the next
     *     nInit
     * @return 0 when the engine is ready, 1 to 3 when it is not (see the table)
     */
    public native int nInit(boolean trace);

    /**
     * Connects to the engine and has it rescan the whole system ({@code MSG_CONNECT}, then
     * {@code MSG_IO_SCAN_SYSTEM}). Called again while connected, it connects anew.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>connected</td></tr>
     * <tr><td>{@code false}</td><td>not connected; {@link #jniTraceToLog} has had the reason with true:
     *     "Cannot connect to Engine: eng.Connect failed, rtn = 0x24" before a successful
     *     {@link #nInit}, "... eng.Connect failed, rtn = 0x80000000" when the engine's answer is not
     *     a connection, "Cannot connect to Engine: MSG_IO_SCAN_SYSTEM failed, rtn = 0x..." when the
     *     rescan failed (the connection is then ended again)</td></tr>
     * </table>
     *
     * @return true when connected
     */
    public native boolean nConnect();

    /**
     * Ends the connection ({@code MSG_DISCONNECT}), also when there is none. No text is traced and
     * the engine's answer is not looked at.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>always</td></tr>
     * </table>
     *
     * @return 0
     */
    public native int nDisconnect();

    // Discovery and system information.

    /**
     * Lists the physical devices (disks, hot spares, enclosure processors) under a tag into
     * {@link #list}. With {@code all} false the engine leaves out the disks that are members of an
     * array; with {@code all} true it lists every physical device.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>{@link #list} holds a new array of the tags, in the engine's order;
     *     at most 170 of them: a longer list is cut to its first 170 tags, and nothing tells</td></tr>
     * <tr><td>{@code false}</td><td>the rescan or the list failed (an unknown tag), or the list is
     *     empty ("JNI.putTagsIntoList(): No tags found by vrxenjin."); {@link #list} keeps its earlier
     *     array</td></tr>
     * </table>
     *
     * @param tag 0 for the whole system, or a controller's tag
     * @param all true to list the members of arrays too
     * @param rescan true to have the engine rescan the whole system first; only with tag 0, ignored
     *     for any other tag
     * @return true when {@link #list} holds the tags
     */
    public native boolean nIdPhysicals(int tag, boolean all, boolean rescan);

    /**
     * Lists the arrays (the engine's logical devices) under a tag into {@link #list}.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>{@link #list} holds a new array of the arrays' tags, in the
     *     engine's order (at most 170)</td></tr>
     * <tr><td>{@code false}</td><td>the engine failed (an unknown tag), or there is no array: a system
     *     without arrays answers false, not an empty list; {@link #list} keeps its earlier
     *     array</td></tr>
     * </table>
     *
     * @param tag 0 for the whole system, or a controller's tag
     * @return true when {@link #list} holds the tags
     */
    public native boolean nIdLogicals(int tag);

    /**
     * Lists the components of a tag into {@link #list}: of tag 0 the controllers, of a controller
     * its objects that are not members of an array (disks, arrays, hot spares, enclosure
     * processors; hot spares as their hot-spare objects), of an array or a hot-spare object its
     * members, of an enclosure processor the disks in its slots. A disk has none.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>{@link #list} holds a new array of the components' tags, in the
     *     engine's order (at most 170)</td></tr>
     * <tr><td>{@code false}</td><td>the engine failed (an unknown tag, traced as "JNI.nGetEncInfo():
     *     MSG_ID_COMPONENTS for tag ... failed"), or the tag has no component; {@link #list} keeps its
     *     earlier array</td></tr>
     * </table>
     *
     * @param tag 0 for the controllers, or the tag of a controller, array, hot-spare object or
     *     enclosure processor
     * @return true when {@link #list} holds the tags
     */
    public native boolean nIdComponents(int tag);

    /**
     * Reads the driver's and the engine's versions and the operating system into a new
     * {@link SysInfo} in {@link #sysInfo}. Each version is "<em>major</em>.<em>c1</em><em>c2</em>" of
     * its signature record (e.g. "3.7A"); the operating system is named from the engine's flags
     * ("Linux", "Windows NT", ..., "Unknown OS").
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>{@link #sysInfo} holds the new object</td></tr>
     * <tr><td>{@code false}</td><td>one of the three messages failed (traced with its name), or the
     *     SysInfo class or its constructor is missing; {@link #sysInfo} keeps its earlier
     *     object</td></tr>
     * </table>
     *
     * @return true when {@link #sysInfo} holds the new object
     */
    public native boolean nGetSysInfo();

    // Devices.

    /**
     * Reads everything about one device (disk, array, hot spare, enclosure processor) into a new
     * {@link DevInfo} in {@link #devInfo}: the engine's device record, the device's INQUIRY data, its
     * status (refreshed first) and, for a disk, its rigid disk geometry and caching mode pages, and
     * its RAID parent's record.
     *
     * <p>Fields left with the constructor's values: {@code devStatus} when the engine's four status
     * bytes match no mapping, or all four status fields when the status refresh fails; the geometry
     * ({@code numOfHeads}, {@code numOfCylinders}, {@code rotationRate}) and the caching flags
     * ({@code readCache}, {@code writeCache}, {@code attributesSupported}) of a device that is not a
     * disk, of a disk with a RAID type (neither 65535 nor 254) whose {@code devStatus} is 4, and when
     * a mode page cannot be read;
     * {@code cacheFlags} when the caching page cannot be read; {@code numStripes} and
     * {@code isHotSpare} of a device without a RAID parent. {@link DevInfo#isHotSpare} is true only
     * for a device whose RAID parent is a hot-spare object (RAID type 254): a disk whose own record
     * has RAID type 254 and no such parent reports false, so test {@code raidType == 254} as well.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>{@link #devInfo} holds the new object; an INQUIRY, geometry or
     *     caching page that could not be read is traced ("JNI.nGetDevInfo(): DISK INQUIRY failed,
     *     error ...") and leaves its fields at the constructor's values</td></tr>
     * <tr><td>{@code false}</td><td>the engine does not know the tag, or the DevInfo class or its
     *     constructor is missing (its error is then pending); {@link #devInfo} keeps its earlier
     *     object</td></tr>
     * </table>
     *
     * @param tag the device's tag
     * @return true when {@link #devInfo} holds the new object
     */
    public native boolean nGetDevInfo(int tag);

    /**
     * Sends the device the engine's status refresh ({@code MSG_UPDATE_STATUS}). Despite its name it
     * lights no indicator; {@link #nSESIdentifySlot} and {@link #nSAFTEIdentifySlot} do.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>the engine refreshed the status</td></tr>
     * <tr><td>{@code false}</td><td>the engine refused (an unknown tag)</td></tr>
     * </table>
     *
     * @param tag the device's tag
     * @param ignored not used
     * @return true when the engine accepted the message
     */
    public native boolean nBlinkDrive(int tag, int ignored);

    /**
     * Starts a low-level format of a disk, with 512-byte blocks ({@code MSG_FORMAT_DEVICE}); every
     * byte of the disk is lost. The format runs in the controller: follow it with
     * {@link #nFormatProgress}.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>the format started</td></tr>
     * <tr><td>a positive status</td><td>the engine refused, e.g. 10Ah (busy) for an array member or
     *     a disk that formats already</td></tr>
     * </table>
     *
     * @param tag the disk's tag
     * @param ignored not used
     * @return the status: 0 when the format started
     */
    public native int nFormatDrive(int tag, int ignored);

    /**
     * Asks a disk whether its format is complete (REQUEST SENSE: a disk that formats reports a
     * sense key). The bridge reports no percentage.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 100}</td><td>the disk reports nothing pending (sense byte 2 is 0): the format is
     *     complete, or none ran</td></tr>
     * <tr><td>{@code -1}</td><td>the disk reports a sense key (the format runs), or the request failed
     *     (traced "JNI.nFormatProgress(): Get Progress of format failed, error ..."): the two cannot
     *     be told apart</td></tr>
     * </table>
     *
     * @param tag the disk's tag
     * @return 100 when complete, -1 otherwise
     */
    public native long nFormatProgress(int tag);

    /**
     * Forces a device back to the optimal state ({@code MSG_SET_DEVICE_STATE} 0).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>the engine set the state</td></tr>
     * <tr><td>{@code false}</td><td>the engine refused (an unknown tag; on the simulator an array or
     *     an enclosure processor)</td></tr>
     * </table>
     *
     * @param tag the device's tag
     * @param ignored not used
     * @return true when the engine set the state
     */
    public native boolean nOptimizeDrive(int tag, int ignored);

    /**
     * Forces a device to the failed state ({@code MSG_SET_DEVICE_STATE} 3): an array it belongs to
     * loses the member.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>the engine set the state</td></tr>
     * <tr><td>{@code false}</td><td>the engine refused (an unknown tag; on the simulator an array or
     *     an enclosure processor)</td></tr>
     * </table>
     *
     * @param tag the device's tag
     * @param ignored not used
     * @return true when the engine set the state
     */
    public native boolean nFailDrive(int tag, int ignored);

    /**
     * Ejects the medium of a removable device (START STOP UNIT with the load/eject bit).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>the device took the command</td></tr>
     * <tr><td>{@code false}</td><td>the engine or the device refused, e.g. a disk without a removable
     *     medium</td></tr>
     * </table>
     *
     * @param tag the device's tag
     * @param ignored not used
     * @return true when the device took the command
     */
    public native boolean nEjectMedia(int tag, int ignored);

    /**
     * Tests whether a device is ready (TEST UNIT READY). The result is the raw status: bit 31 is
     * kept.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>the device is ready</td></tr>
     * <tr><td>any other value</td><td>the raw status, usually negative: on the simulator 80000109h
     *     (not ready: failed, missing or formatting) and 80000102h (unknown tag); test
     *     {@code != 0}</td></tr>
     * </table>
     *
     * @param tag the device's tag
     * @return the raw status: 0 when the device is ready
     */
    public native int nTestUnitReady(int tag);

    /**
     * Reads a disk's S.M.A.R.T. control data: MODE SENSE(6) of the changeable values of its
     * informational exceptions control page (1Ch).
     *
     * <table class="striped layout">
     * <caption>{@code result}, as written</caption>
     * <tr><th>Element</th><th>Value</th></tr>
     * <tr><td>0</td><td>1</td></tr>
     * <tr><td>1 to 7</td><td>bytes 0 to 6 of the mode data as the disk returned it (the 4-byte mode
     *     parameter header, then the first bytes after it), each 0 to 255; 0 where the disk returned
     *     fewer bytes</td></tr>
     * </table>
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>elements 0 to 7 of {@code result} are written; the others are left
     *     as they were</td></tr>
     * <tr><td>{@code false}</td><td>the engine or the disk refused ({@code result} is not touched),
     *     or {@code result} is null or holds fewer than 8 elements (a NullPointerException or an
     *     ArrayIndexOutOfBoundsException is then pending)</td></tr>
     * </table>
     *
     * @param tag the disk's tag
     * @param result at least 8 elements, written as the table above says
     * @return true when {@code result} holds the data
     */
    public native boolean nDeviceSmartInfo(int tag, long[] result);

    /**
     * The megabytes of a device the host can use: ((last usable block + 1) / 2048) &times; (block size
     * / 512), from the device record after a status refresh. {@link DevInfo#capacity} counts the whole
     * device instead. Traces "Device capacity: <em>megabytes</em>".
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>above 0</td><td>the usable megabytes</td></tr>
     * <tr><td>{@code 0}</td><td>the engine refused (an unknown tag), or the device has no usable
     *     space: the two cannot be told apart</td></tr>
     * </table>
     *
     * @param tag the device's tag
     * @return the usable megabytes, 0 on failure
     */
    public native int nGetDevCapacity(int tag);

    /**
     * Switches a device's write cache by writing its whole caching mode page: every caching parameter
     * but the write cache bit is written as 0 (for an array, {@link #nSetArrayCache} keeps the other
     * parameters).
     *
     * <table class="striped layout">
     * <caption>{@code settings}: five elements are read</caption>
     * <tr><th>Element</th><th>Value</th></tr>
     * <tr><td>0</td><td>read, not used</td></tr>
     * <tr><td>1</td><td>1 switches the write cache on; any other value off</td></tr>
     * <tr><td>2 to 4</td><td>read, not used</td></tr>
     * </table>
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>the page was written</td></tr>
     * <tr><td>a positive status</td><td>the engine refused (traced "JNI.nSetCacheSettings():
     *     CACHING_PAGE setting failed, error ...")</td></tr>
     * <tr><td>{@code 2}</td><td>also: {@code settings} is null or holds fewer than five elements
     *     (a NullPointerException or an ArrayIndexOutOfBoundsException "Array region 0..5 out of
     *     bounds" is then pending); nothing is sent</td></tr>
     * </table>
     *
     * @param tag the device's tag
     * @param settings at least five elements, as the table above says
     * @return the status: 0 when the page was written
     */
    public native int nSetCacheSettings(int tag, long[] settings);

    // Controllers.

    /**
     * Reads everything about one controller: a new {@link HbaInfo} in {@link #hbaInfo}, a new
     * {@code BusInfo[]} of one element per channel in {@link #busInfo} (channels beyond the fourth
     * stay null), and, when the controller reports a battery, a new {@link BatteryInfo} in
     * {@link #batteryInfo}. A controller without a battery leaves {@link #batteryInfo} as it was,
     * which may be the battery of the controller asked before: set the field to null before the call
     * to tell. The values come from the controller record, its memory banks, alarm state,
     * temperature and settings; {@code currTemperature}, {@code serialNumber} and
     * {@code terminationState} keep the constructor's values when the engine does not give them.
     * When the engine does not give the memory banks, each of {@code memBank0} to {@code memBank3}
     * takes the record's one memory bank byte. {@link HbaInfo#hasAlarm} is set false for a controller
     * whose record says it has no alarm and is left as constructed otherwise (our HbaInfo starts it
     * true); {@link HbaInfo#ECC_memory} is only ever set true.
     * Traces "JNI.nGetHbaInfo(): found SCSI channel." (or "found UDMA channel.") per channel.
     *
     * <p>{@link HbaInfo#ioAddress} is the record's 32-bit address for a controller on neither ISA nor
     * EISA, negative from 80000000h on (the simulator's controller 256 has FEB00000h): read it with
     * {@code Integer.toUnsignedLong}.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>{@link #hbaInfo} and {@link #busInfo} hold the new objects, and
     *     {@link #batteryInfo} the new battery when there is one</td></tr>
     * <tr><td>{@code false}</td><td>the engine does not know the tag, or an information class or its
     *     constructor is missing: {@link #hbaInfo}, {@link #busInfo} and {@link #batteryInfo} keep
     *     their earlier objects, those of the controller asked before</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @return true when {@link #hbaInfo} and {@link #busInfo} hold the new objects
     */
    public native boolean nGetHbaInfo(int tag);

    /**
     * Sounds or silences a controller's audible alarm ({@code MSG_SET_ALARM_ON} or
     * {@code MSG_SET_ALARM_OFF}).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>done</td></tr>
     * <tr><td>a positive status</td><td>the engine refused (an unknown tag; a controller without an
     *     alarm)</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @param on 1 (its low 8 bits) sounds the alarm; any other value silences it
     * @return the status: 0 when done
     */
    public native int nAlarmOnOff(int tag, int on);

    /**
     * Tells whether a controller's alarm sounds, from its record after a status refresh.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>the alarm sounds</td></tr>
     * <tr><td>{@code false}</td><td>it does not, or the record cannot be read (traced
     *     "JNI.isAlarmOn(): MSG_UPDATE_STATUS failed" or "... MSG_GET_INFO failed")</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @return true when the alarm sounds
     */
    public native boolean nGetAlarmStatus(int tag);

    /**
     * Tells whether a controller's audible alarm is enabled in its settings.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>the alarm is enabled, or the settings cannot be read (traced
     *     "nIsAlarmEnabled(): MSG_GET_NV_INFO failed...status is: ..., HBA Tag is: ...")</td></tr>
     * <tr><td>{@code false}</td><td>the settings say the alarm is disabled</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @return true unless the settings say the alarm is disabled
     */
    public native boolean nIsAlarmEnabled(int tag);

    /**
     * Enables or disables a controller's audible alarm: reads its settings record
     * ({@code MSG_GET_NV_INFO}), changes the alarm bit and writes the record back, as long as the
     * engine gave it ({@code MSG_SET_NV_INFO}).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>done</td></tr>
     * <tr><td>a positive status</td><td>the settings could not be read (nothing was written), or the
     *     write was refused</td></tr>
     * <tr><td>{@code 0x7FFFFFFF}</td><td>the settings reply ends before the alarm byte (49): nothing
     *     was written</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @param enable nonzero (its low 8 bits) enables the alarm; 0 (also 256) disables it
     * @return the status: 0 when done
     */
    public native int nAlarmEnableDisable(int tag, int enable);

    /**
     * Tells whether a controller's cache is forced to write-through: bit 0 of its battery record's
     * flags (on the simulator, set while the battery calibrates).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>the battery record says write-through is forced</td></tr>
     * <tr><td>{@code false}</td><td>it does not, or the controller has no battery, or the engine
     *     refused</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @return true when the cache is forced to write-through
     */
    public native boolean nIsForcedWriteThruCacheEnabled(int tag);

    /**
     * Switches a controller's advisory setting: reads its 128-byte settings record, sets or clears the
     * two advisory bits and writes the record back.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>done</td></tr>
     * <tr><td>a positive status</td><td>the write was refused</td></tr>
     * <tr><td>a raw status</td><td>the settings could not be read: the engine's status with bit 31
     *     kept (negative: 80000102h for an unknown tag), traced "nSetAdvisoryOnOff(): MSG_GET_NV_INFO
     *     failed...status is: ..., HBA Tag is: ..."; nothing was written</td></tr>
     * <tr><td>{@code 0x7FFFFFFF}</td><td>the settings reply is shorter than 128 bytes (traced
     *     "nSetAdvisoryOnOff(): MSG_GET_NV_INFO reply too short...length is: ..., HBA Tag is: ..."):
     *     nothing was written, since the write would clear the bytes the engine did not send</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @param on nonzero (its low 8 bits) switches the advisory on, 0 off
     * @return 0 when done; a positive status or a negative raw status on failure
     */
    public native int nSetAdvisoryOnOff(int tag, int on);

    /**
     * Sets a controller's rebuild rate ({@code MSG_SET_REBUILD_RATE}). Traces "nSetRate(): Inserting
     * rblsFrequency of: <em>rate</em>, rbldAmount: 0" and "nSetRate(): returned status of
     * <em>status</em>".
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>done</td></tr>
     * <tr><td>a positive status</td><td>the engine refused</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @param rate the rate; only its low 16 bits are sent (65536 sends 0)
     * @return the status: 0 when done
     */
    public native int nSetRate(int tag, int rate);

    /**
     * A controller's rebuild rate, from its record.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>0 to 65535</td><td>the rate</td></tr>
     * <tr><td>{@code -1}</td><td>the record cannot be read (an unknown tag), or is too short: test
     *     {@code < 0}</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @return the rate, or -1
     */
    public native int nGetRate(int tag);

    /**
     * Starts (or ends) a calibration of a controller's battery ({@code MSG_CALIBRATE_BATTERY}). Its
     * progress shows in the battery's {@link BatteryInfo#status} and remaining capacity
     * ({@link #nGetHbaInfo}).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>accepted</td></tr>
     * <tr><td>a positive status</td><td>the engine refused (a controller without a battery)</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @param mode the calibration mode, its low 8 bits sent (on the simulator 1 starts a calibration,
     *     0 cancels one)
     * @return the status: 0 when accepted
     */
    public native int nCalibrateBattery(int tag, int mode);

    /**
     * Pauses the I/O of a controller ({@code MSG_PAUSE_IO}).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>paused</td></tr>
     * <tr><td>{@code false}</td><td>the engine refused</td></tr>
     * </table>
     *
     * @param tag the tag of the controller (or of an object of it)
     * @param ignored not used
     * @return true when paused
     */
    public native boolean nPauseIO(int tag, int ignored);

    /**
     * Resumes the I/O of a controller ({@code MSG_RESUME_IO}).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>resumed</td></tr>
     * <tr><td>{@code false}</td><td>the engine refused</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @param ignored not used
     * @return true when resumed
     */
    public native boolean nResumeIO(int tag, int ignored);

    /**
     * Does nothing: no message is sent.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>always, also without a connection</td></tr>
     * </table>
     *
     * @param tag not used
     * @return true
     */
    public native boolean nSaveConfiguration(int tag);

    /**
     * Does nothing: no message is sent.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>always, also without a connection</td></tr>
     * </table>
     *
     * @param tag not used
     * @return true
     */
    public native boolean nRestoreConfiguration(int tag);

    // Enclosures.

    /**
     * Reads an enclosure into a new {@link EncInfo} in {@link #encInfo}, from its SES pages or its
     * SAF-TE buffers as {@code isSafte} says: the bridge does not check which kind of processor it
     * is ({@link DevInfo#isSes} and {@link DevInfo#isSafte} tell). The SES branch also stores in
     * {@link #list} a new array of the slot address of every device slot. Each branch sets only its
     * own fields ({@link EncInfo} says which); the others keep the constructor's values.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>{@link #encInfo} holds the new object (and, for SES,
     *     {@link #list} the slot addresses); a SAF-TE processor whose INQUIRY or configuration cannot
     *     be read gives an object with only {@code vendorID}, {@code productID} and
     *     {@code fwRevision} (traced "JNI.nGetEncInfo(): SAF-TE query failed.")</td></tr>
     * <tr><td>{@code false}</td><td>the engine does not know the tag, the SES pages cannot be read,
     *     or a Java array or the EncInfo object cannot be made; {@link #encInfo} keeps its earlier
     *     object, unless only the SES slot addresses could not be made</td></tr>
     * </table>
     *
     * @param tag the enclosure processor's tag
     * @param isSafte true for a SAF-TE processor, false for SES
     * @return true when {@link #encInfo} holds the new object
     */
    public native boolean nGetEncInfo(int tag, boolean isSafte);

    /**
     * Lights the identification indicator of an element of a SES enclosure: element {@code slot} of
     * the first element type of the enclosure's configuration, whatever that type is (usually its
     * device slots). It reads the enclosure's pages, then sends its status page back with that
     * element selected; no call puts the indicator out.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>none</td><td>nothing tells whether it worked: nothing is sent when the pages cannot be
     *     read or the element does not exist</td></tr>
     * </table>
     *
     * @param tag the SES processor's tag
     * @param slot the element's index (its low 8 bits), from 0
     * @param unused not used
     */
    public native void nSESIdentifySlot(int tag, int slot, int unused);

    /**
     * Lights or puts out the identification indicator of a SAF-TE slot (perform slot operation 12h
     * with 04h, or 00h).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>none</td><td>the engine's answer is not passed on</td></tr>
     * </table>
     *
     * @param tag the SAF-TE processor's tag
     * @param slot the slot number (its low 8 bits), from 0
     * @param on true lights the indicator, false puts it out
     */
    public native void nSAFTEIdentifySlot(int tag, int slot, boolean on);

    /**
     * Readies a SAF-TE slot for operation or prepares it for removal (perform slot operation 12h with
     * 01h or 02h).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 1}</td><td>done: success is 1 here, not 0</td></tr>
     * <tr><td>any other value</td><td>the raw status, bit 31 kept (negative: 80000102h for an unknown
     *     tag)</td></tr>
     * </table>
     *
     * @param tag the SAF-TE processor's tag
     * @param slot the slot number (its low 8 bits), from 0
     * @param on true readies the slot for operation, false prepares it for removal
     * @return 1 when done, the raw status otherwise
     */
    public native int nSAFTEChangeSlotStatus(int tag, int slot, boolean on);

    /**
     * Switches a power supply of a SAF-TE enclosure (activate power supply, 14h).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>done</td></tr>
     * <tr><td>a positive status</td><td>the engine or the processor refused</td></tr>
     * </table>
     *
     * @param tag the SAF-TE processor's tag
     * @param supply the power supply's number (its low 8 bits), from 0
     * @param state the state sent (its low 8 bits): on the simulator 1 on, 0 off
     * @return the status: 0 when done
     */
    public native int nActivatePowerSupply(int tag, int supply, int state);

    /**
     * Sets the speed of a fan of a SAF-TE enclosure (set fan speed, 13h).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>done</td></tr>
     * <tr><td>a positive status</td><td>the engine or the processor refused</td></tr>
     * </table>
     *
     * @param tag the SAF-TE processor's tag
     * @param fan the fan's number (its low 8 bits), from 0
     * @param speed the speed sent (its low 8 bits); 0 stops the fan
     * @return the status: 0 when done
     */
    public native int nSetSafteFanSpeed(int tag, int fan, int speed);

    /**
     * Sends a SAF-TE enclosure its global flags, all clear (send global flags, 15h): its alarm goes
     * quiet.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>done</td></tr>
     * <tr><td>a positive status</td><td>the engine or the processor refused</td></tr>
     * </table>
     *
     * @param tag the SAF-TE processor's tag
     * @param unused not used: the flags are always sent as 0
     * @return the status: 0 when done
     */
    public native int nSetSafteAlarmState(int tag, int unused);

    // Arrays.

    /**
     * Creates an array of one RAID level over disks: sends the request, commits it, names the array,
     * sets its write cache and, for RAID 1 and 5, starts its build, whose progress then comes through
     * {@link #nPollEngine} as {@link #updateTask} events with main status 2. For RAID 10 and 50 use
     * {@link #nCreateRaid10} and {@link #nCreateRaid50}.
     *
     * <table class="striped layout">
     * <caption>{@code params} (the low 32 bits of each element are used)</caption>
     * <tr><th>Element</th><th>Value</th></tr>
     * <tr><td>0</td><td>the tag the request is sent for: the controller of the disks</td></tr>
     * <tr><td>1</td><td>the size, passed to the engine as it is (on the simulator megabytes, 0 for
     *     all the disks give)</td></tr>
     * <tr><td>2</td><td>the RAID level: 0 striping, 1 mirror, 5 parity; any other code is passed to
     *     the engine as it is</td></tr>
     * <tr><td>3</td><td>n, the number of disks, 0 to 63</td></tr>
     * <tr><td>4</td><td>the stripe size in KB (the engine is sent twice the value, in 512-byte
     *     blocks); a RAID 1 array always gets 64 KB</td></tr>
     * <tr><td>5</td><td>not used</td></tr>
     * <tr><td>6</td><td>the write cache: nonzero on, 0 off</td></tr>
     * <tr><td>7 to 6 + n</td><td>the disks' tags, in member order; a mirror's last disk is its
     *     target</td></tr>
     * </table>
     *
     * <p>The bridge refuses a request it cannot send (null, before any message, traced "request
     * refused: ..."): {@code params} null (a NullPointerException is pending) or shorter than 7 + n,
     * n below 0 or above 63, {@code names} null or empty, {@code names[0]} null.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code {0, tag}}</td><td>created: element 1 is the new array's tag (a signed 32-bit value
     *     widened to long)</td></tr>
     * <tr><td>{@code {status, 0}}</td><td>the engine refused the request (element 0 a positive
     *     status); nothing was made</td></tr>
     * <tr><td>{@code {status, tag}}</td><td>the array was made but a later step failed: the commit
     *     (no name, write cache or build then), the name, or the build; nothing is undone. A write
     *     cache that cannot be set is not reported</td></tr>
     * <tr><td>{@code null}</td><td>the request was refused or could not be read (nothing was sent), or
     *     the result array could not be made</td></tr>
     * </table>
     *
     * @param params the request, as the table above says
     * @param names element 0 is the array's name, "" for none; it is cut to 15 bytes of UTF-8
     * @return {status, tag}, or null
     */
    public native long[] nCreateArray(long[] params, String[] names);

    /**
     * Creates a RAID 10 array: a mirror of each two disks (disks 1 and 2, 3 and 4, ...; an odd last
     * disk is left out), then a striped array over the mirrors, committed once, with its write cache,
     * name and build. When a creation fails, the mirrors made so far are deleted again.
     *
     * <table class="striped layout">
     * <caption>{@code params} (the low 32 bits of each element are used)</caption>
     * <tr><th>Element</th><th>Value</th></tr>
     * <tr><td>0</td><td>the tag each mirror's request is sent for: the controller of the disks (the
     *     striped array's goes to tag 0)</td></tr>
     * <tr><td>1</td><td>the size of each mirror, passed to the engine as it is</td></tr>
     * <tr><td>2</td><td>the RAID level: only traced (the mirrors are level 1 and the top level 0
     *     whatever it holds)</td></tr>
     * <tr><td>3</td><td>n, the number of disks, two for each mirror (63 mirrors at most)</td></tr>
     * <tr><td>4</td><td>the striped array's stripe size in KB</td></tr>
     * <tr><td>5</td><td>not used</td></tr>
     * <tr><td>6</td><td>the striped array's write cache: nonzero on, 0 off</td></tr>
     * <tr><td>7 to 6 + n</td><td>the disks' tags, two for each mirror</td></tr>
     * </table>
     *
     * <p>Refused as {@link #nCreateArray} refuses (null, nothing sent): {@code params} shorter than
     * 7 + n, n below 0, more than 63 mirrors, {@code names} without a name.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code {0, tag}}</td><td>created: element 1 is the striped array's tag</td></tr>
     * <tr><td>{@code {status, tag}}</td><td>a creation failed (element 0 a positive status:
     *     7FFFFFFFh when the engine answered success without the new tag) and the mirrors made so far
     *     were deleted: element 1 is then the tag of the last object made, or 0 when none was; or the
     *     commit, name or build of the new array failed, which stays. Tell success by element 0
     *     alone</td></tr>
     * <tr><td>{@code null}</td><td>the request was refused or could not be read, or the result array
     *     could not be made</td></tr>
     * </table>
     *
     * @param params the request, as the table above says
     * @param names element 0 is the striped array's name, "" for none; it is cut to 15 bytes
     * @return {status, tag}, or null
     */
    public native long[] nCreateRaid10(long[] params, String[] names);

    /**
     * Creates a RAID 50 array: k parity arrays of n / k disks each (the first n mod k of them take
     * one disk more), then a striped array over them, committed once, with its write cache, name and
     * build. When a creation fails, the parity arrays made so far are deleted again.
     *
     * <table class="striped layout">
     * <caption>{@code params} (the low 32 bits of each element are used)</caption>
     * <tr><th>Element</th><th>Value</th></tr>
     * <tr><td>0</td><td>the tag each parity array's request is sent for: the controller of the
     *     disks</td></tr>
     * <tr><td>1</td><td>the size of each parity array, passed to the engine as it is</td></tr>
     * <tr><td>2</td><td>the RAID level: only traced</td></tr>
     * <tr><td>3</td><td>n, the number of disks</td></tr>
     * <tr><td>4</td><td>the parity arrays' stripe size in KB (the striped array gets
     *     (n / k - 1) times it)</td></tr>
     * <tr><td>5</td><td>k, the number of parity arrays: 1 to 63, and at most n</td></tr>
     * <tr><td>6</td><td>the striped array's write cache: nonzero on, 0 off</td></tr>
     * <tr><td>7 to 6 + n</td><td>the disks' tags, in order: the first parity array's first</td></tr>
     * </table>
     *
     * <p>Refused as {@link #nCreateArray} refuses (null, nothing sent): {@code params} shorter than
     * 7 + n, n below 0, k not above 0, above 63 or above n ("more sub-arrays than disks"), more than
     * 63 disks in one parity array, {@code names} without a name.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code {0, tag}}</td><td>created: element 1 is the striped array's tag</td></tr>
     * <tr><td>{@code {status, tag}}</td><td>as for {@link #nCreateRaid10}: element 1 may be the tag
     *     of a parity array deleted again; tell success by element 0 alone</td></tr>
     * <tr><td>{@code null}</td><td>the request was refused or could not be read, or the result array
     *     could not be made</td></tr>
     * </table>
     *
     * @param params the request, as the table above says
     * @param names element 0 is the striped array's name, "" for none; it is cut to 15 bytes
     * @return {status, tag}, or null
     */
    public native long[] nCreateRaid50(long[] params, String[] names);

    /**
     * Adds disks to an array ({@code MSG_RAID_UPDATE}, then a commit).
     *
     * <table class="striped layout">
     * <caption>{@code params} (the low 32 bits of each element are used)</caption>
     * <tr><th>Element</th><th>Value</th></tr>
     * <tr><td>0</td><td>the array's tag</td></tr>
     * <tr><td>1</td><td>a 32-bit value sent ahead of the request, as it is (vrxctl sends 0)</td></tr>
     * <tr><td>2</td><td>the array's RAID level</td></tr>
     * <tr><td>3</td><td>n, the number of disks to add, 0 to 62</td></tr>
     * <tr><td>4 to 3 + n</td><td>the disks' tags</td></tr>
     * </table>
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>the disks were added</td></tr>
     * <tr><td>a positive status</td><td>the engine refused the change or its commit</td></tr>
     * <tr><td>{@code 2}</td><td>also: {@code params} is null, shorter than 4 + n, or n is below 0 or
     *     above 62 (refused, traced; nothing sent)</td></tr>
     * </table>
     *
     * @param params the request, as the table above says
     * @return the status: 0 when the disks were added
     */
    public native int nExpandArray(long[] params);

    /**
     * Deletes an array: lists its components, deletes the array, then each component marked to go
     * with it (the sub-arrays of a RAID 10 or 50 array), and commits.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>deleted (a commit that answers 80000180h, nothing to do, counts as
     *     done)</td></tr>
     * <tr><td>a positive status</td><td>the list, a delete or the commit failed; what was deleted
     *     before stays deleted, and no commit follows a failed delete</td></tr>
     * </table>
     *
     * @param tag the array's tag
     * @return the status: 0 when deleted
     */
    public native int nDeleteArray(int tag);

    /**
     * Makes disks global hot spares: one hot-spare object (RAID level 254) per disk, made on
     * {@code tag}, then a commit. Each disk then has the hot-spare object as its RAID parent
     * ({@link DevInfo#isHotSpare} true); the object's tag is not returned: {@link #nIdComponents}
     * of the controller lists it.
     *
     * <table class="striped layout">
     * <caption>{@code spares} (the low 32 bits of each element are used)</caption>
     * <tr><th>Element</th><th>Value</th></tr>
     * <tr><td>0</td><td>c, the number of disks</td></tr>
     * <tr><td>1 to c</td><td>the disks' tags</td></tr>
     * </table>
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>every disk is a spare (also for c = 0: only the commit is
     *     sent)</td></tr>
     * <tr><td>a positive status</td><td>a spare was refused: the disks before it are spares, the rest
     *     not sent, no commit</td></tr>
     * <tr><td>{@code 352}</td><td>also: {@code spares} is null, shorter than 1 + c, or c is below 0
     *     (refused, traced; nothing sent)</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @param spares the disks, as the table above says
     * @return the status: 0 when every disk is a spare
     */
    public native int nAssignGlobalSpares(int tag, long[] spares);

    /**
     * Makes global hot spares plain disks again: deletes each one given, going on after a failure,
     * then commits when all went.
     *
     * <table class="striped layout">
     * <caption>{@code spares} (the low 32 bits of each element are used)</caption>
     * <tr><th>Element</th><th>Value</th></tr>
     * <tr><td>0</td><td>c, the number of spares</td></tr>
     * <tr><td>1 to c</td><td>the spares: each hot-spare object's tag, or its disk's</td></tr>
     * </table>
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>every spare was removed and committed</td></tr>
     * <tr><td>a positive status</td><td>the last failing delete's status (the others were still sent;
     *     no commit), or the commit's</td></tr>
     * <tr><td>{@code 352}</td><td>also: {@code spares} is null, shorter than 1 + c, or c is below 0
     *     (refused, traced; nothing sent)</td></tr>
     * </table>
     *
     * @param tag not used
     * @param spares the spares, as the table above says
     * @return the status: 0 when every spare was removed
     */
    public native int nRemoveGlobalSpares(int tag, long[] spares);

    /**
     * Switches an array's write cache: reads its caching mode page, sets or clears the write cache
     * bit and writes the page back, its other parameters as they were.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>done</td></tr>
     * <tr><td>a positive status</td><td>the page could not be read or written</td></tr>
     * <tr><td>{@code 0x80000000}</td><td>{@code flags} is null or empty (refused, traced; nothing
     *     sent): {@code Integer.MIN_VALUE}, negative</td></tr>
     * </table>
     *
     * @param tag the array's tag
     * @param flags element 0: nonzero (its low 32 bits) switches the write cache on, 0 off
     * @return the status: 0 when done
     */
    public native int nSetArrayCache(int tag, long[] flags);

    /**
     * Names an array ({@code MSG_SET_NAME}, then a commit). The engine takes 15 bytes: a longer name
     * is cut to its first 15 bytes of UTF-8 (before a character that would be split), and the result
     * is still 0.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>named, with at most the first 15 bytes of {@code name}</td></tr>
     * <tr><td>a positive status</td><td>the name or its commit was refused</td></tr>
     * <tr><td>{@code 352}</td><td>also: {@code name} is null (a NullPointerException is pending;
     *     nothing sent)</td></tr>
     * </table>
     *
     * @param tag the array's tag
     * @param name the new name
     * @return the status: 0 when named
     */
    public native int setVRXName(int tag, String name);

    /**
     * Tells whether a disk can be the mirror of another: the target must have at least the source's
     * usable space and no partition.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>the target can mirror the source</td></tr>
     * <tr><td>{@code 1}</td><td>the target is smaller ("Target device is too small")</td></tr>
     * <tr><td>{@code 2}</td><td>the target holds a partition ("Target device has existing
     *     partition")</td></tr>
     * <tr><td>{@code 3}</td><td>the source's or the target's record cannot be read</td></tr>
     * </table>
     *
     * @param unused not used
     * @param source the source disk's tag
     * @param target the target disk's tag
     * @return 0 when the target can mirror the source, 1 to 3 when not
     */
    public native int nCheckRaid1Components(int unused, int source, int target);

    /**
     * Tells whether the engine knows a tag (any object, not only an array).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>the engine gives the object's record</td></tr>
     * <tr><td>{@code false}</td><td>it does not</td></tr>
     * </table>
     *
     * @param tag the tag
     * @return true when the engine knows the tag
     */
    public native boolean nValidateContainer(int tag);

    /**
     * The components of an array (or of any tag, as {@link #nIdComponents} lists them) whose record
     * the engine gives. {@link #list} is not touched.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>a new {@code long[]}</td><td>the components' tags, in the engine's order, each
     *     zero-extended (never negative)</td></tr>
     * <tr><td>{@code null}</td><td>no component, or the list failed: not an empty array</td></tr>
     * </table>
     *
     * @param tag the array's tag
     * @return the components' tags, or null
     */
    public native long[] nGetRAIDComponents(int tag);

    /**
     * The operating system's name of an array: the bridge does not know it.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code "<Unknown>"}</td><td>always</td></tr>
     * </table>
     *
     * @param a not used
     * @param b not used
     * @param c not used
     * @param d not used
     * @return "&lt;Unknown&gt;"
     */
    public native String nGetOSNameForArray(int a, int b, int c, int d);

    // Events, tasks and logs.

    /**
     * Polls the arrays: for each array of the list under {@code tag}, then for each array of the list
     * under tag 0, calls {@link #updateTask} when its main status marks a running task (2 build,
     * 3 rebuild, 10 and 11 verify) and {@link #updateState} otherwise, on this object and on the
     * calling thread. An array in both lists is reported twice: {@code nPollEngine(0)} reports every
     * array twice. The sub-arrays of a RAID 10 or 50 array are not reported, and an array whose
     * record or task status cannot be read is passed over. The bridge keeps no memory of earlier
     * polls: every array is reported on every poll.
     *
     * <p>A callback that throws ends the poll: the exception is left pending and is thrown in the
     * caller when nPollEngine returns; the arrays after it are not reported.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>0 or more</td><td>the number of entries of the second list (every array of the system,
     *     sub-arrays included): not the number of callbacks</td></tr>
     * <tr><td>{@code 0}</td><td>also: a callback threw (its exception is pending), or
     *     {@link #updateTask} or {@link #updateState} is missing (its NoSuchMethodError is
     *     pending)</td></tr>
     * <tr><td>a negative raw status</td><td>a list request failed, e.g. 80000102h for a tag that is
     *     not a controller; bit 31 is kept</td></tr>
     * </table>
     *
     * @param tag 0, or a controller whose arrays are polled first
     * @return the second list's count, 0, or a raw status
     */
    public native int nPollEngine(int tag);

    /**
     * Starts a verify of an array's redundancy ({@code MSG_RAID_VERIFY}, or {@code MSG_RAID_VERIFY_EX}
     * with {@code ex}); its progress comes through {@link #nPollEngine} as {@link #updateTask} events
     * with main status 10 (11 with {@code ex}).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>started</td></tr>
     * <tr><td>a positive status</td><td>the engine refused (on the simulator: not an optimal RAID 1
     *     or 5 array, or a task runs)</td></tr>
     * </table>
     *
     * @param tag the array's tag
     * @param ex true for the other verify variant
     * @return the status: 0 when started
     */
    public native int nVerify(int tag, boolean ex);

    /**
     * Starts the rebuild of an array ({@code MSG_RAID_REBUILD}), or its build
     * ({@code MSG_RAID_BUILD}) when its status says it was never built (flags 20h, main status 4,
     * sub status 5); progress comes through {@link #nPollEngine} with main status 3 (2 for a build).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>started</td></tr>
     * <tr><td>a positive status</td><td>the status refresh or the start was refused</td></tr>
     * </table>
     *
     * @param tag the array's tag
     * @return the status: 0 when started
     */
    public native int nRaidRebuild(int tag);

    /**
     * Stops the background task of an object ({@code MSG_ABORT_TASK}).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>stopped</td></tr>
     * <tr><td>{@code false}</td><td>the engine refused (on the simulator: no task runs)</td></tr>
     * </table>
     *
     * @param tag the object's tag
     * @return true when stopped
     */
    public native boolean nAbortTask(int tag);

    /**
     * Stops the background task of an object: the same message as {@link #nAbortTask}, with a status
     * as the result.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code 0}</td><td>stopped</td></tr>
     * <tr><td>a positive status</td><td>the engine refused (on the simulator 120h: no task
     *     runs)</td></tr>
     * </table>
     *
     * @param tag the object's tag
     * @return the status: 0 when stopped
     */
    public native int nTerminateRaidVerify(int tag);

    /**
     * Reads a controller's event log on from {@code position}, page by page, and hands each record of
     * interest to {@link #newJniRawEvent} on this object; the result is the position to pass next
     * time, so that successive calls read on without repeating a record. The first call passes 0.
     * The read ends at the log's end marker (a record of type 1, not delivered); records of types 15
     * and 86 are not delivered, records of types above 96 are passed over. A record whose length
     * cannot be (below 4, or above 128 for a type other than 29) ends the read after its page.
     *
     * <p>An exception that {@link #newJniRawEvent} throws ends the read: no further record is
     * delivered, the engine is told the read is over, and the exception is thrown in the caller when
     * nReadLog returns (so no position comes back: read again from the same position to have the
     * records after the ones delivered).
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>the new position</td><td>read to the end, or to a page that holds nothing new: the
     *     records read so far were delivered</td></tr>
     * <tr><td>{@code position}</td><td>also: nothing new, or the engine refused the first page (an
     *     unknown tag), or the bridge had no memory for its buffers: compare the result with
     *     {@code position} to see whether anything was read</td></tr>
     * <tr><td>{@code 0}</td><td>the engine answered a page without a record area</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @param position where to read from: 0, or what the previous call returned; a position of
     *     FFFFFFFFh or above reads nothing and comes back as it is
     * @param unused1 not used
     * @param unused2 not used
     * @return the position to read on from
     */
    public native long nReadLog(int tag, long position, int unused1, int unused2);

    // Statistics.

    /**
     * Reads the 73 I/O counters of a device or an array into the device counters of {@code stats}
     * (an {@link IoStats}, or any object whose class declares the same {@code long} fields), each an
     * unsigned 32-bit value, never negative. The controller counters are not touched. A reply shorter
     * than the record gives 0 for the counters it lacks.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>all 73 counters are set</td></tr>
     * <tr><td>{@code false}</td><td>the engine refused (an unknown tag), the class lacks a counter
     *     field (its NoSuchFieldError is reported on the standard error stream and cleared), or
     *     {@code stats} is null (a NullPointerException is pending); no counter is set</td></tr>
     * </table>
     *
     * @param tag the device's or array's tag
     * @param ignored not used
     * @param stats the object to set the counters of
     * @return true when all 73 counters are set
     */
    public native boolean nGetIoStats(int tag, int ignored, Object stats);

    /**
     * Reads the 9 I/O counters of a controller into the controller counters of {@code stats} (an
     * {@link IoStats}, or any object whose class declares the same {@code long} fields), each an
     * unsigned 32-bit value. The device counters are not touched.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>all 9 counters are set</td></tr>
     * <tr><td>{@code false}</td><td>the engine refused (an unknown tag), the class lacks a counter
     *     field, or {@code stats} is null (a NullPointerException is pending); no counter is
     *     set</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @param ignored not used
     * @param stats the object to set the counters of
     * @return true when all 9 counters are set
     */
    public native boolean nGetHBAIoStats(int tag, int ignored, Object stats);

    /**
     * Sets the I/O counters of a device or an array back to zero in the engine.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>cleared</td></tr>
     * <tr><td>{@code false}</td><td>the engine refused</td></tr>
     * </table>
     *
     * @param tag the device's or array's tag
     * @param ignored not used
     * @return true when cleared
     */
    public native boolean nClearIoStats(int tag, int ignored);

    /**
     * Sets the I/O counters of a controller back to zero in the engine.
     *
     * <table class="striped results">
     * <caption>Results</caption>
     * <tr><th>Result</th><th>When</th></tr>
     * <tr><td>{@code true}</td><td>cleared</td></tr>
     * <tr><td>{@code false}</td><td>the engine refused</td></tr>
     * </table>
     *
     * @param tag the controller's tag
     * @param ignored not used
     * @return true when cleared
     */
    public native boolean nClearHBAIoStats(int tag, int ignored);
}
