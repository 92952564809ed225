package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Device;
import com.qel.sysmgt.raidmgr.api.DeviceState;
import com.qel.sysmgt.raidmgr.api.ObjectKind;

/**
 * The state word of a device or array: the typed API's state, "spare" for an optimal hot spare,
 * with the raw codes it comes from. The simulator's README has the status bytes of each state.
 */
record DeviceStatus(String word, int devStatus, int display, int main, int sub) {
    static DeviceStatus of(Device device) {
        boolean spare = device.state() == DeviceState.OPTIMAL && device.kind() == ObjectKind.HOT_SPARE;
        return new DeviceStatus(spare ? "spare" : device.state().word(), device.mappedStatus(), device.displayStatus(),
                device.mainStatus(), device.subStatus());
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
