package com.qel.sysmgt.raidmgr.api;

/**
 * The simulated engine's control API, for the tests: reset, fault rules, the clock and the call
 * log of the engine the session talks to (tests/java/simulated_engine_jni.cpp).
 */
final class SimulatedEngine {
    // The engine messages the tests look for, by the names the engine's catalogue gives them.
    static final int MSG_DISCONNECT = 17;
    static final int MSG_RAID_NEW = 38;
    static final int MSG_RAID_COMMIT = 46;
    static final int MSG_RAID_BUILD = 48;
    static final int MSG_RAID_VERIFY = 50;
    static final int MSG_SET_REBUILD_RATE = 56;
    static final int MSG_GET_INFO = 70;
    static final int MSG_SET_NAME = 74;
    static final int MSG_SET_DEVICE_STATE = 82;
    static final int MSG_SCSI_PASS_THRU = 88;
    static final int MSG_RAID_DELETE = 96;
    static final int MSG_SET_NV_INFO = 126;
    static final int MSG_RAID_UPDATE = 187;
    static final int MSG_CALIBRATE_BATTERY = 228;

    static {
        System.load(System.getProperty("vrx.simulated-engine.control"));
    }

    private SimulatedEngine() {
    }

    /** Back to the default scenario: state, clock, call log and fault rules anew; the connection stays. */
    static native void reset();

    static native void clearLog();

    static native void advanceClock(int milliseconds);

    /** The call log, oldest first: message code and tag of each call. */
    private static native int[] calls();

    static native String defaultScenario();

    private static native String loadScenarioText(String json);

    private static native String addFaultRule(String rule);

    /** Adds a fault rule ("message=82 tag=514 status=0x8000010A"); a bad rule fails the test. */
    static void fault(String rule) {
        String error = addFaultRule(rule);
        if (error != null) {
            throw new AssertionError("fault rule refused: " + error);
        }
    }

    /** Loads a scenario; one the engine refuses leaves it without (connects then fail). */
    static String loadScenario(String json) {
        return loadScenarioText(json);
    }

    /** How often a message was sent since the call log was last cleared. */
    static int sent(int message) {
        return sent(message, null);
    }

    /** How often a message was sent for a tag since the call log was last cleared. */
    static int sent(int message, Integer tag) {
        int[] calls = calls();
        int count = 0;
        for (int i = 0; i + 1 < calls.length; i += 2) {
            if (calls[i] == message && (tag == null || calls[i + 1] == tag)) {
                count++;
            }
        }
        return count;
    }
}
