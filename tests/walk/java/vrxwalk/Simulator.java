package vrxwalk;

/**
 * The simulated engine's control API, from the engine library the bridge loads (the natives are in
 * the walk's own library, vrxwalk). A method that can fail answers null on success, else the reason.
 */
final class Simulator {
    private Simulator() {
    }

    /** Loads the engine library at this path, before the bridge loads the same file. */
    static native String open(String libraryPath);

    /** Loads a scenario file in place of the engine's state; null loads the built-in default. */
    static native String loadScenario(String path);

    /** Adds a fault rule ("message=70 tag=257 status=0x80000042"). */
    static native String addFault(String rule);

    static native void clearFaults();

    static native void advanceClock(int milliseconds);

    static native void clearLog();

    /** The engine calls logged since the last clearLog, oldest first. */
    static native int callCount();

    static native int callMessage(int index);

    static native int callReplyLength(int index);
}
