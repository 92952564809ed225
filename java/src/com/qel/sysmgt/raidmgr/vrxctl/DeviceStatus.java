package com.qel.sysmgt.raidmgr.vrxctl;

import com.velmora.plovo.vrxpm.enjin.DevInfo;

/**
 * The state word of a device or array, read from the bridge's mapping of the engine's status bytes
 * (DevInfo.devStatus, with devMainStatus and devSubStatus where devStatus alone does not tell). The
 * bridge gives a RAID device (RAID type neither FFFFh nor FEh) devStatus 0, 1 or 4 and any other
 * device 0, 2, 3 or 5; sub status 15 is its mark of a device that is not there. The simulator's
 * README has the status bytes of each state.
 */
record DeviceStatus(String word, int devStatus, int display, int main, int sub) {
    private static final int ANY = -1;
    private static final int SUB_MISSING = 15;

    private record Row(boolean raid, int devStatus, int main, int sub, boolean spare, String word) {
        boolean matches(boolean isRaid, boolean isSpare, DevInfo info) {
            return raid == isRaid && devStatus == info.devStatus && (main == ANY || main == info.devMainStatus)
                    && (sub == ANY || sub == info.devSubStatus) && (!spare || isSpare);
        }
    }

    /** First matching row wins. */
    private static final Row[] WORDS = {
        new Row(true, 0, ANY, ANY, false, "optimal"),
        new Row(true, 1, 1, ANY, false, "rebuilding"),
        new Row(true, 1, ANY, ANY, false, "degraded"),
        new Row(true, 4, ANY, SUB_MISSING, false, "missing"),
        new Row(true, 4, ANY, ANY, false, "failed"),
        new Row(false, 0, ANY, ANY, true, "spare"),
        new Row(false, 0, ANY, ANY, false, "optimal"),
        new Row(false, 2, ANY, 1, false, "rebuilding"),
        new Row(false, 2, ANY, 2, false, "formatting"),
        new Row(false, 2, ANY, ANY, false, "busy"),
        new Row(false, 3, ANY, SUB_MISSING, false, "missing"),
        new Row(false, 3, ANY, ANY, false, "failed"),
        new Row(false, 5, ANY, ANY, false, "degraded"),
    };

    static DeviceStatus of(DevInfo info) {
        boolean raid = DeviceView.isRaid(info);
        boolean spare = DeviceView.isSpare(info);
        String word = "unknown";
        for (Row row : WORDS) {
            if (row.matches(raid, spare, info)) {
                word = row.word();
                break;
            }
        }
        return new DeviceStatus(word, info.devStatus, info.displayStatus, info.devMainStatus, info.devSubStatus);
    }

    /** Whether the word says all there is: then the raw codes are left out of the human text. */
    boolean plain() {
        return word.equals("optimal") || word.equals("spare");
    }

    /** "optimal", or the word with the raw codes: "failed (main 4, sub 3)". */
    String text() {
        if (plain()) {
            return word;
        }
        String codes = String.format("main %d, sub %d", main, sub);
        return word.equals("unknown") ? String.format("unknown (status %d, display %d, %s)", devStatus, display, codes)
                : word + " (" + codes + ")";
    }

    Json.Obj json() {
        return Json.object().put("word", word).put("devStatus", devStatus).put("display", display).put("main", main)
                .put("sub", sub);
    }
}
