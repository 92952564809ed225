package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Device;
import com.qel.sysmgt.raidmgr.api.Enclosure;
import com.qel.sysmgt.raidmgr.api.Enclosures;
import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.VrxException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** Commands on enclosure processors: what they report, slot identification and the SAF-TE commands. */
final class EnclosureCommands {
    private static final int MOST_ITEM = 0xFF;

    private EnclosureCommands() {
    }

    static void register(CommandTable table) {
        table.add("enclosures", "", "every enclosure processor", "vrxctl enclosures", EnclosureCommands::enclosures);
        table.add("enclosure", "ENCLOSURE_TAG",
                "the slots, fans, supplies, temperatures, door lock and alarm of an enclosure",
                "vrxctl enclosure 264", EnclosureCommands::enclosure);
        table.add("identify", "ENCLOSURE_TAG SLOT [--off]",
                "light the identify indicator of a slot; SAF-TE: --off puts it out (the engine offers no way to put"
                        + " an SES slot's indicator out)",
                "vrxctl identify 264 2", EnclosureCommands::identify);
        table.add("slot", "ENCLOSURE_TAG SLOT ready|remove [--yes]", "SAF-TE: ready a slot for operation or for removal",
                "vrxctl slot 265 1 ready", EnclosureCommands::slot);
        table.add("supply", "ENCLOSURE_TAG SUPPLY on|off [--yes]", "SAF-TE: switch a power supply on or off",
                "vrxctl supply 265 1 on", EnclosureCommands::supply);
        table.add("fan", "ENCLOSURE_TAG FAN SPEED [--yes]", "SAF-TE: set the speed of a fan (0 stops it)",
                "vrxctl fan 265 0 3", EnclosureCommands::fan);
        table.add("flags", "ENCLOSURE_TAG", "SAF-TE: send the global flags, all clear (the alarm goes quiet)",
                "vrxctl flags 265", EnclosureCommands::flags);
    }

    private static void enclosures(Call call) throws CommandFailure, VrxException {
        Session session = call.session();
        Map<Integer, Device> devices = devices(call);
        Table table = EnclosureView.table();
        List<Object> document = new ArrayList<>();
        for (Enclosure enclosure : session.enclosures().list()) {
            EnclosureView view = new EnclosureView(recordOf(session, devices, enclosure.tag()), enclosure, devices);
            view.addTo(table);
            document.add(view.summary());
        }
        call.answer(document, table);
    }

    private static void enclosure(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("ENCLOSURE_TAG");
        Enclosure enclosure = call.session().enclosures().get(tag);
        Map<Integer, Device> devices = devices(call);
        EnclosureView view = new EnclosureView(recordOf(call.session(), devices, tag), enclosure, devices);
        call.answer(view.details(), view::picture);
    }

    /** The physical devices by tag: the processors' records and the disks in the slots. */
    private static Map<Integer, Device> devices(Call call) throws CommandFailure, VrxException {
        Map<Integer, Device> devices = new HashMap<>();
        for (Device device : call.warnIfCut(call.session().devices().list(), "physical devices")) {
            devices.put(device.tag(), device);
        }
        return devices;
    }

    /**
     * The device record of a processor: from the devices listed, or asked for on its own when the
     * processor came after the list was read (the engine's lists may change between two calls).
     */
    private static Device recordOf(Session session, Map<Integer, Device> devices, int tag) throws VrxException {
        Device device = devices.get(tag);
        return device != null ? device : session.devices().get(tag);
    }

    private static void identify(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("ENCLOSURE_TAG");
        int slot = item(call, "SLOT", "slot");
        boolean on = !call.flag("--off");
        call.session().enclosures().identifySlot(tag, slot, on);
        call.done(tag, "slot " + slot + " identify " + Words.onOff(on));
    }

    private static void slot(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("ENCLOSURE_TAG");
        int slot = item(call, "SLOT", "slot");
        boolean forRemoval = call.text("ready|remove").equals("remove");
        if (forRemoval) {
            confirmOnSafte(call, tag, "ready slot " + slot + " of " + Tags.text(tag) + " for removal?");
        }
        call.session().enclosures().readySlot(tag, slot, forRemoval);
        call.done(tag, "slot " + slot + (forRemoval ? " ready for removal" : " ready"));
    }

    private static void supply(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("ENCLOSURE_TAG");
        int supply = item(call, "SUPPLY", "power supply");
        boolean on = call.text("on|off").equals("on");
        if (!on) {
            confirmOnSafte(call, tag, "switch power supply " + supply + " of " + Tags.text(tag) + " off?");
        }
        call.session().enclosures().switchPowerSupply(tag, supply, on);
        call.done(tag, "power supply " + supply + " " + Words.onOff(on));
    }

    private static void fan(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("ENCLOSURE_TAG");
        int fan = item(call, "FAN", "fan");
        int speed = (int) Arguments.number("speed", call.text("SPEED"), 0, Enclosures.MOST_FAN_SPEED);
        if (speed == 0) {
            confirmOnSafte(call, tag, "stop fan " + fan + " of " + Tags.text(tag) + "?");
        }
        call.session().enclosures().setFanSpeed(tag, fan, speed);
        call.done(tag, "fan " + fan + " speed " + speed);
    }

    private static void flags(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("ENCLOSURE_TAG");
        call.session().enclosures().clearGlobalFlags(tag);
        call.done(tag, "global flags sent");
    }

    /** An item number of the command line; the enclosure's own count is the API's to check. */
    private static int item(Call call, String place, String what) throws CommandFailure {
        return (int) Arguments.number(what, call.text(place), 0, MOST_ITEM);
    }

    /**
     * Asks before a SAF-TE command that takes something away; a tag of another kind, or an SES
     * processor, is left to the command's own call of the API to refuse, before anything is sent.
     */
    private static void confirmOnSafte(Call call, int tag, String question) throws CommandFailure, VrxException {
        if (call.session().enclosures().get(tag).kind() == Enclosure.Kind.SAFTE) {
            call.confirm(question);
        }
    }
}
