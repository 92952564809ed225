package com.qel.sysmgt.raidmgr.vrxctl;

/**
 * Engine statuses, shown one way whichever native returned them. Some natives hand back the status
 * with bit 31 cleared and others unchanged, so vrxctl shows the code without bit 31 everywhere.
 */
final class EngineStatus {
    private static final int ERROR_BIT = 0x8000_0000;

    private EngineStatus() {
    }

    static int code(int status) {
        return status & ~ERROR_BIT;
    }

    static String text(int status) {
        return String.format("engine status 0x%08X", code(status));
    }
}
