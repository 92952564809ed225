package com.qel.sysmgt.raidmgr.vrxctl;

import java.util.Map;

/** A task event of the engine poll (MarloDataProc.updateTask): tag, main status, done, total. */
final class TaskEvent {
    /** The tasks by the main status that marks them. */
    private static final Map<Integer, String> NAMES = Map.of(2, "build", 3, "rebuild", 10, "verify", 11,
            "extended verify");

    private TaskEvent() {
    }

    /** "build", "rebuild", "verify", "extended verify", or "task N" for another main status. */
    static String name(long[] event) {
        return NAMES.getOrDefault((int) event[1], "task " + event[1]);
    }

    /** Done of total, both unsigned. */
    static int percent(long[] event) {
        long total = event[3] & 0xFFFF_FFFFL;
        return total == 0 ? 0 : (int) Math.min(100, (event[2] & 0xFFFF_FFFFL) * 100 / total);
    }
}
