package com.qel.sysmgt.raidmgr.vrxctl;

/**
 * Engine statuses as vrxctl shows them, named from the typed API's one table of statuses, whichever
 * native returned them (with bit 31 cleared or kept).
 */
final class EngineStatus {
    private EngineStatus() {
    }

    /** "engine status 80000109h NOT_READY (SCSI target not ready (formatting, failed))". */
    static String text(int status) {
        return "engine status " + com.qel.sysmgt.raidmgr.api.EngineStatus.fromResult(status);
    }
}
