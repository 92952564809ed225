package vrxwalk;

import com.velmora.plovo.vrxpm.enjin.DevInfo;
import java.io.File;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Walks every native of the bridge on the simulator and prints one line per result, stored field
 * and callback, so that two runs (the Linux bridge under HotSpot, a Windows bridge under a Windows
 * JVM) can be compared line by line. Java 8 and the class library of small JVMs only: no lambdas,
 * streams or List.of.
 *
 * <pre>
 * vrxwalk.Walk walk BRIDGE CONTROL SIMULATOR SCENARIOS   the whole walk: every object of the default
 *     scenario and of the SCENARIOS folder's read; the default scenario changed by every native that
 *     changes something; each native again with each message it sends failed or answered short
 * vrxwalk.Walk capture BRIDGE CONTROL SIMULATOR          the default scenario read and changed
 * vrxwalk.Walk init BRIDGE                               nInit(true) alone
 * </pre>
 *
 * BRIDGE is the bridge library, CONTROL the walk's own library of simulator controls, SIMULATOR the
 * engine library (loaded by the walk first, so that the walk and the bridge drive one engine).
 */
public final class Walk {
    /** The walk's scenarios besides the default, in its scenario folder. */
    private static final String[] SCENARIOS = {"faults.json", "texts.json"};

    private final Calls calls;

    private Walk(Calls calls) {
        this.calls = calls;
    }

    public static void main(String[] args) {
        if (args.length == 2 && args[0].equals("init")) {
            System.load(args[1]);
            new Calls(System.out).run("nInit true");
        } else if (args.length == 5 && args[0].equals("walk")) {
            Walk walk = open(args);
            walk.readAll("default", null);
            for (String scenario : SCENARIOS) {
                walk.readAll(scenario, new File(args[4], scenario).getPath());
            }
            walk.operations();
            walk.sweep();
        } else if (args.length == 4 && args[0].equals("capture")) {
            Walk walk = open(args);
            walk.readAll("default", null);
            walk.operations();
        } else {
            throw new IllegalArgumentException(
                    "usage: walk BRIDGE CONTROL SIMULATOR SCENARIOS | capture BRIDGE CONTROL SIMULATOR | init BRIDGE");
        }
        System.out.flush();
    }

    // The bridge and the walk's own library loaded, the simulator opened.
    private static Walk open(String[] args) {
        System.load(args[1]);
        System.load(args[2]);
        check(Simulator.open(args[3]), "opening the simulator");
        return new Walk(new Calls(System.out));
    }

    private static void check(String failure, String what) {
        if (failure != null) {
            throw new IllegalStateException(what + ": " + failure);
        }
    }

    private Object run(String step) {
        return calls.run(step);
    }

    // The tags of the list a step stores (none when it stored no list).
    private int[] list(String step) {
        run(step);
        int[] list = calls.proc().list;
        return list == null ? new int[0] : list;
    }

    /** Every object of a scenario read by every native that reads. */
    private void readAll(String name, String file) {
        calls.setContext(name);
        check(Simulator.loadScenario(file), "scenario " + name);
        run("nInit true");
        run("nConnect");
        run("nGetSysInfo");
        int[] controllers = list("nIdComponents 0");
        run("nIdPhysicals 0 false false");
        int[] devices = list("nIdPhysicals 0 true false");
        int[] arrays = list("nIdLogicals 0");
        for (int controller : controllers) {
            readController(controller);
        }
        for (int device : devices) {
            readDevice(device);
        }
        for (int array : arrays) {
            readArray(array);
        }
        run("nPollEngine 0");
        run("nDisconnect");
    }

    // Each step with the tag in place of its %d.
    private void runEach(int tag, String... steps) {
        for (String step : steps) {
            run(String.format(step, tag));
        }
    }

    private void readController(int tag) {
        runEach(tag, "nGetHbaInfo %d", "nIdPhysicals %d false false", "nIdLogicals %d", "nIdComponents %d",
                "nGetAlarmStatus %d", "nIsAlarmEnabled %d", "nIsForcedWriteThruCacheEnabled %d", "nGetRate %d",
                "nGetHBAIoStats %d 0 IoStats");
        readLog(tag);
    }

    // The whole log, page by page, until the position stays where it is.
    private void readLog(int controller) {
        long position = 0;
        for (int page = 0; page < 10; page++) {
            Object next = run("nReadLog " + controller + " " + position + " 0 0");
            if (!(next instanceof Long) || (Long) next == position) {
                return;
            }
            position = (Long) next;
        }
    }

    private void readDevice(int tag) {
        run("nGetDevInfo " + tag);
        DevInfo device = calls.proc().devInfo;
        runEach(tag, "nTestUnitReady %d", "nGetDevCapacity %d", "nDeviceSmartInfo %d [0,0,0,0,0,0,0,0]",
                "nFormatProgress %d", "nGetIoStats %d 0 IoStats", "nIdComponents %d", "nValidateContainer %d");
        if (device != null && (device.isSes || device.isSafte)) {
            run("nGetEncInfo " + tag + " " + device.isSafte);
        }
    }

    private void readArray(int tag) {
        runEach(tag, "nGetDevInfo %d", "nIdComponents %d", "nGetRAIDComponents %d", "nGetIoStats %d 0 IoStats",
                "nGetOSNameForArray %d 0 0 0", "nValidateContainer %d");
    }

    /**
     * The default scenario (controllers 256 and 512, disks 257 to 263 and 513 to 519, array 384 over
     * 259 to 261, hot spare 262, SES processor 264, SAF-TE processor 265, removable disk 513) changed
     * step by step, with bad arguments on the way.
     */
    private void operations() {
        calls.setContext("operations");
        check(Simulator.loadScenario(null), "the default scenario");
        for (String step : OPERATIONS) {
            run(step);
        }
    }

    private static final String[] OPERATIONS = {
        "nInit true", "nConnect",
        // Devices.
        "nBlinkDrive 257 0", "nSetCacheSettings 258 [0,1,0,0,0]", "nGetDevInfo 258",
        "nSetCacheSettings 258 [0,2,0,0,0]", "nOptimizeDrive 258 0", "nEjectMedia 513 0", "nEjectMedia 257 0",
        "nTestUnitReady 513", "nFormatDrive 258 0", "nFormatProgress 258", "nTestUnitReady 258", "clock 5000",
        "nFormatProgress 258", "clock 10000", "nFormatProgress 258", "nTestUnitReady 258", "nGetDevInfo 258",
        // Controllers.
        "nAlarmOnOff 256 1", "nGetAlarmStatus 256", "nAlarmOnOff 256 0", "nAlarmOnOff 512 1",
        "nAlarmEnableDisable 256 0", "nIsAlarmEnabled 256", "nAlarmOnOff 256 1", "nAlarmEnableDisable 256 1",
        "nSetAdvisoryOnOff 256 1", "nSetRate 256 80", "nGetRate 256", "nCalibrateBattery 256 1",
        "nIsForcedWriteThruCacheEnabled 256", "nGetHbaInfo 256", "clock 30000", "nGetHbaInfo 256",
        "nCalibrateBattery 256 0", "nCalibrateBattery 256 7", "nCalibrateBattery 512 1", "nPauseIO 256 7",
        "nResumeIO 256 0", "nSaveConfiguration 256", "nRestoreConfiguration 256", "nClearHBAIoStats 256 0",
        "nGetHBAIoStats 256 0 IoStats", "nClearIoStats 257 0", "nGetIoStats 257 0 IoStats",
        // Enclosures.
        "nSESIdentifySlot 264 1 0", "nGetEncInfo 264 false", "nSAFTEIdentifySlot 265 1 true",
        "nSAFTEChangeSlotStatus 265 2 true", "nActivatePowerSupply 265 1 0", "nSetSafteFanSpeed 265 0 0",
        "nSetSafteAlarmState 265 1", "nGetEncInfo 265 true", "nGetEncInfo 264 true", "nGetEncInfo 257 false",
        // Arrays, named beyond ASCII: characters of two, three and (as surrogate pairs) six bytes, and
        // a name that the name field's 15 bytes cut inside a character.
        "nCreateArray [512,0,1,2,64,0,1,514,515] {Spiegel-\u00e4\u00f6\u00fc}",
        "nCreateArray [512,0,5,3,64,0,0,516,517,518] {Parit\u00e4t-\u20ac}", "nPollEngine 512", "clock 10000",
        "nPollEngine 512", "clock 20000", "nPollEngine 0", "nGetDevInfo 385", "nGetRAIDComponents 386",
        "setVRXName 385 \"B\u00e4nd-\u20ac\"", "nGetDevInfo 385",
        "setVRXName 386 \"xx\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\"", "nGetDevInfo 386",
        "setVRXName 386 \"\u65e5\u672c\ud83d\ude00\"", "nGetDevInfo 386", "nGetOSNameForArray 386 0 0 0",
        "nSetArrayCache 385 [1]", "nGetDevInfo 385", "nCheckRaid1Components 0 257 258",
        "nCheckRaid1Components 0 263 258", "nExpandArray [384,0,5,1,258]", "nGetRAIDComponents 384",
        "nAssignGlobalSpares 512 [1,519]", "nGetDevInfo 519", "nRemoveGlobalSpares 0 [1,519]", "nFailDrive 259 0",
        "nPollEngine 256", "nRaidRebuild 384", "clock 10000", "nPollEngine 256", "clock 20000", "nPollEngine 256",
        "nVerify 385 false", "nPollEngine 512", "nAbortTask 385", "nVerify 385 true", "nTerminateRaidVerify 385",
        "nVerify 384 false", "nDeleteArray 386", "nDeleteArray 385",
        "nCreateRaid10 [512,0,10,4,64,0,1,514,515,516,517] {Zehn}", "nIdLogicals 512", "nIdComponents 385",
        "nDeleteArray 385", "nCreateRaid50 [512,0,50,6,64,2,1,514,515,516,517,518,519] {F\u00fcnfzig}",
        "nIdLogicals 512", "nGetRAIDComponents 385", "clock 30000", "nPollEngine 0",
        // Bad arguments: nulls and unknown tags. (Arrays shorter than a native reads stay with the
        // Linux suites: the JVM's array region copies refuse them, and a small JVM's need not.)
        "nSetCacheSettings 258 null", "nDeviceSmartInfo 257 null", "nGetIoStats 257 0 null",
        "nCreateArray null {x}", "nCreateArray [512,0,1,2,64,0,1,514,515] null", "nExpandArray null",
        "nRemoveGlobalSpares 0 null", "nSetArrayCache 384 null", "setVRXName 384 null", "nGetRAIDComponents 999",
        "nGetDevInfo 999", "nGetHbaInfo 999", "nGetEncInfo 999 true", "nValidateContainer 999",
        "nGetIoStats 999 0 IoStats", "nReadLog 999 0 0 0",
        // The log of everything above, and the end of the connection.
        "nReadLog 256 0 0 0", "nReadLog 512 0 0 0", "nDisconnect", "nGetDevInfo 257", "nDisconnect",
    };

    /** Each case on the default scenario: its steps, the last of them swept. */
    private static final String[] SWEPT = {
        "nIdPhysicals 0 true false", "nIdPhysicals 256 false true", "nIdLogicals 0", "nIdComponents 384",
        "nGetSysInfo", "nGetDevInfo 257", "nGetDevInfo 384", "nGetDevInfo 262", "nGetDevInfo 264",
        "nBlinkDrive 257 0", "nFormatDrive 258 0", "nFormatDrive 258 0; nFormatProgress 258", "nOptimizeDrive 258 0",
        "nFailDrive 258 0", "nEjectMedia 513 0", "nTestUnitReady 257", "nDeviceSmartInfo 257 [0,0,0,0,0,0,0,0]",
        "nGetDevCapacity 263", "nSetCacheSettings 257 [0,1,0,0,0]", "nGetHbaInfo 256", "nGetHbaInfo 512",
        "nAlarmOnOff 256 1", "nGetAlarmStatus 256", "nIsAlarmEnabled 256", "nAlarmEnableDisable 256 0",
        "nIsForcedWriteThruCacheEnabled 256", "nSetAdvisoryOnOff 256 1", "nSetRate 256 80", "nGetRate 256",
        "nCalibrateBattery 256 1", "nPauseIO 256 7", "nPauseIO 256 7; nResumeIO 256 0", "nSaveConfiguration 256",
        "nRestoreConfiguration 256", "nGetEncInfo 264 false", "nGetEncInfo 265 true", "nSESIdentifySlot 264 1 0",
        "nSAFTEIdentifySlot 265 1 true", "nSAFTEChangeSlotStatus 265 2 true", "nActivatePowerSupply 265 1 0",
        "nSetSafteFanSpeed 265 0 0", "nSetSafteAlarmState 265 1",
        "nCreateArray [512,0,1,2,64,0,1,514,515] {Mirror}", "nCreateRaid10 [512,0,10,4,64,0,1,514,515,516,517] {Ten}",
        "nCreateRaid50 [512,0,50,6,64,2,1,514,515,516,517,518,519] {Fifty}", "nExpandArray [384,0,5,1,258]",
        "nDeleteArray 384", "nAssignGlobalSpares 512 [2,514,515]", "nRemoveGlobalSpares 0 [1,262]",
        "nSetArrayCache 384 [0]", "setVRXName 384 \"Renamed\"", "nCheckRaid1Components 0 259 260",
        "nValidateContainer 384", "nGetRAIDComponents 384", "nPollEngine 256", "nVerify 384 false; nPollEngine 0",
        "nVerify 384 false", "nVerify 384 true; nTerminateRaidVerify 384", "nVerify 384 false; nAbortTask 384",
        "nFailDrive 259 0; nRaidRebuild 384", "nReadLog 256 0 0 0", "nGetIoStats 257 0 IoStats",
        "nGetHBAIoStats 256 0 IoStats", "nClearIoStats 257 0", "nClearHBAIoStats 256 0", "nDisconnect",
        "nDisconnect; nConnect",
    };

    private static final String FAILURE = "status=0x80000042";

    /**
     * Each case run once as it is, then once per fault rule over the messages that run sent: the
     * message failed every time, failed after its first call (for a message sent more than once),
     * answered with its real reply and a warning (a status other than 0 with bit 31 clear), and
     * answered with success and an empty or a half reply.
     */
    private void sweep() {
        calls.setContext("sweep");
        run("nInit true");
        for (String swept : SWEPT) {
            String[] steps = swept.split("; ");
            Map<Integer, int[]> sent = runCase(steps, null);
            for (Map.Entry<Integer, int[]> message : sent.entrySet()) {
                int code = message.getKey();
                int sends = message.getValue()[0];
                int replyLength = message.getValue()[1];
                List<String> rules = new ArrayList<String>();
                rules.add("message=" + code + " count=-1 " + FAILURE);
                if (sends > 1) {
                    rules.add("message=" + code + " skip=1 count=-1 " + FAILURE);
                }
                rules.add("message=" + code + " count=-1 status=0x42 reply=keep");
                if (replyLength > 0) {
                    rules.add("message=" + code + " count=-1 status=0 reply=short:0");
                }
                if (replyLength > 1) {
                    rules.add("message=" + code + " count=-1 status=0 reply=short:" + replyLength / 2);
                }
                for (String rule : rules) {
                    runCase(steps, rule);
                }
            }
        }
    }

    /**
     * One case on a freshly loaded default scenario, connected, with the rule (if any) in force for
     * its last step. Answers the messages that step sent, in order: the number of calls of each and
     * the reply length of its first.
     */
    private Map<Integer, int[]> runCase(String[] steps, String rule) {
        calls.setContext("sweep" + (rule == null ? "" : " [" + rule + "]"));
        check(Simulator.loadScenario(null), "the default scenario");
        run("nConnect");
        for (int i = 0; i < steps.length - 1; i++) {
            run(steps[i]);
        }
        Simulator.clearLog();
        if (rule != null) {
            check(Simulator.addFault(rule), rule);
        }
        run(steps[steps.length - 1]);
        Simulator.clearFaults();
        Map<Integer, int[]> sent = new LinkedHashMap<Integer, int[]>();
        for (int i = 0; i < Simulator.callCount(); i++) {
            Integer code = Simulator.callMessage(i);
            int[] seen = sent.get(code);
            if (seen == null) {
                sent.put(code, new int[] {1, Simulator.callReplyLength(i)});
            } else {
                seen[0]++;
            }
        }
        run("nDisconnect");
        return sent;
    }
}
