package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import com.velmora.plovo.vrxpm.enjin.DevInfo;
import com.velmora.plovo.vrxpm.enjin.EncInfo;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** Commands on enclosure processors: what they report, slot identification and the SAF-TE commands. */
final class EnclosureCommands {
    private static final String[] SES_STATES = {"unsupported", "ok", "critical", "noncritical", "unrecoverable",
        "not installed", "unknown", "not available"};
    private static final int SES_IDENTIFY = 0x02;
    private static final int SAFTE_SLOT_INSERTED = 0x01;
    private static final int SAFTE_SLOT_READY_FOR_REMOVAL = 0x02;
    private static final int SAFTE_SLOT_IDENTIFY = 0x0200;

    private EnclosureCommands() {
    }

    static void register(CommandTable table) {
        table.add("enclosures", "", "every enclosure processor", "vrxctl enclosures", EnclosureCommands::enclosures);
        table.add("enclosure", "TAG", "the slots, fans, supplies, temperatures, door lock and alarm of an enclosure",
                "vrxctl enclosure 264", EnclosureCommands::enclosure);
        table.add("identify", "TAG SLOT [--off]", "light (SAF-TE: or put out) the identify indicator of a slot",
                "vrxctl identify 264 2", EnclosureCommands::identify);
        table.add("slot", "TAG SLOT ready|remove [--yes]", "SAF-TE: ready a slot for operation or for removal",
                "vrxctl slot 265 1 ready", EnclosureCommands::slot);
        table.add("supply", "TAG SUPPLY on|off [--yes]", "SAF-TE: switch a power supply on or off",
                "vrxctl supply 265 1 on", EnclosureCommands::supply);
        table.add("fan", "TAG FAN SPEED [--yes]", "SAF-TE: set the speed of a fan (0 stops it)", "vrxctl fan 265 0 3",
                EnclosureCommands::fan);
        table.add("flags", "TAG", "SAF-TE: send the global flags, all clear (the alarm goes quiet)",
                "vrxctl flags 265", EnclosureCommands::flags);
    }

    // ---- reading

    /** An enclosure processor, what it reports, and the disks in its slots by SCSI ID. */
    private record Enclosure(DevInfo device, EncInfo info, Map<Integer, DevInfo> disksById) {
        boolean safte() {
            return device.isSafte;
        }

        String kind() {
            return safte() ? "safte" : "ses";
        }

        int tag() {
            return device.tag;
        }
    }

    private static DevInfo processor(Call call, int tag) throws CommandFailure {
        DevInfo device = call.device(tag);
        if (!DeviceView.isEnclosure(device)) {
            throw CommandFailure.usage(Tags.text(tag) + " is not an enclosure processor");
        }
        return device;
    }

    private static Enclosure read(Call call, int tag) throws CommandFailure {
        return read(call, tag, processor(call, tag));
    }

    /** What the enclosure processor of the tag, whose device information is given, reports. */
    private static Enclosure read(Call call, int tag, DevInfo device) throws CommandFailure {
        MarloDataProc bridge = call.bridge();
        bridge.encInfo = null;
        call.require(bridge.nGetEncInfo(tag, device.isSafte) && bridge.encInfo != null, tag,
                "cannot read the enclosure " + Tags.text(tag));
        EncInfo info = bridge.encInfo;
        Map<Integer, DevInfo> disks = new HashMap<>();
        for (int disk : call.list(b -> b.nIdComponents(tag), "disks of " + Tags.text(tag))) {
            DevInfo diskInfo = call.device(disk);
            disks.put(Byte.toUnsignedInt(diskInfo.addrId), diskInfo);
        }
        return new Enclosure(device, info, disks);
    }

    private static Enclosure readSafte(Call call, int tag) throws CommandFailure {
        DevInfo device = processor(call, tag);
        if (!device.isSafte) {
            throw CommandFailure.usage(Tags.text(tag) + " is not a SAF-TE enclosure");
        }
        return read(call, tag, device);
    }

    /** An item number of the command line, within the count the enclosure reports. */
    private static int item(Call call, String name, String what, int count) throws CommandFailure {
        if (count <= 0) {
            throw CommandFailure.usage("the enclosure reports no " + what);
        }
        return (int) Arguments.number(what, call.text(name), 0, count - 1);
    }

    // ---- enclosures and enclosure

    private static void enclosures(Call call) throws CommandFailure {
        Table table = new Table(">TAG", "KIND", "ADDRESS", "VENDOR", "PRODUCT", ">SLOTS", "NAME");
        List<Object> document = new ArrayList<>();
        for (int tag : call.list(bridge -> bridge.nIdPhysicals(0, true, false), "physical devices")) {
            DevInfo device = call.device(tag);
            if (!DeviceView.isEnclosure(device)) {
                continue;
            }
            Enclosure enclosure = read(call, tag, device);
            table.row(Tags.text(tag), enclosure.kind(), DeviceView.address(device), device.vendorID, device.productID,
                    enclosure.info.numSlots, device.name);
            document.add(summary(enclosure));
        }
        call.answer(document, table);
    }

    private static void enclosure(Call call) throws CommandFailure {
        Enclosure enclosure = read(call, call.tag("TAG"));
        call.answer(details(enclosure), () -> picture(enclosure));
    }

    private static Json.Obj summary(Enclosure e) {
        return Json.object().put("tag", Tags.number(e.tag())).put("kind", e.kind())
                .put("vendor", e.info.vendorID).put("product", e.info.productID).put("firmware", e.info.fwRevision)
                .put("name", e.device.name).put("slotCount", e.info.numSlots);
    }

    private static Json.Obj details(Enclosure e) {
        EncInfo info = e.info;
        List<Object> slots = new ArrayList<>();
        for (int s = 0; s < info.numSlots; s++) {
            DevInfo disk = e.disksById.get(slotId(info, s));
            slots.add(Json.object().put("slot", s).put("id", slotId(info, s))
                    .put("disk", disk == null ? null : Tags.number(disk.tag))
                    .put("state", Json.object().put("word", slotState(e, s)).put("code", slotCode(info, s)))
                    .put("identify", identifying(e, s)));
        }
        List<Object> fans = new ArrayList<>();
        for (int f = 0; f < info.numFans; f++) {
            fans.add(Json.object().put("fan", f).put("state", state(fanWord(e, f), info.fanStatus[f])));
        }
        List<Object> supplies = new ArrayList<>();
        for (int p = 0; p < info.numPwrSupplies; p++) {
            supplies.add(Json.object().put("supply", p).put("state", state(supplyWord(e, p), info.pwrSupplyStatus[p])));
        }
        List<Object> temperatures = new ArrayList<>();
        for (int t = 0; t < info.numTemps; t++) {
            temperatures.add(Json.object().put("sensor", t).put("degrees", degrees(e, t)).put("unit", unit(e)));
        }
        return summary(e).put("type", info.encType).put("typeVersion", info.encTypeVersion)
                .put("enclosureId", info.enclosureID).put("slots", slots).put("fans", fans)
                .put("powerSupplies", supplies).put("temperatures", temperatures)
                .put("doorLock", Json.object().put("installed", info.doorLockInstalled).put("locked", locked(e)))
                .put("alarm", Json.object().put("installed", info.speakerInstalled).put("on", info.speakerStatus != 0))
                .put("powerOnMinutes", e.safte() ? info.powerOnTime : null)
                .put("powerCycles", e.safte() ? info.powerOnCycles : null);
    }

    private static String picture(Enclosure e) {
        EncInfo info = e.info;
        StringBuilder text = new StringBuilder();
        text.append(String.format("enclosure %s: %s %s %s (%s), id 0x%016X%n", Tags.text(e.tag()),
                info.vendorID.strip(), info.productID.strip(), info.fwRevision.strip(), e.safte() ? "SAF-TE" : "SES",
                info.enclosureID));
        Table slots = new Table(">SLOT", ">ID", ">DISK", "NAME", "STATE", "IDENTIFY");
        for (int s = 0; s < info.numSlots; s++) {
            DevInfo disk = e.disksById.get(slotId(info, s));
            slots.row(s, slotId(info, s), disk == null ? "-" : Tags.text(disk.tag), disk == null ? "-" : disk.name,
                    slotState(e, s), identifying(e, s) ? "on" : "-");
        }
        text.append(info.numSlots > 0 ? slots.render() : "no slots\n");
        List<String> fans = new ArrayList<>();
        for (int f = 0; f < info.numFans; f++) {
            fans.add(f + ": " + fanWord(e, f));
        }
        List<String> supplies = new ArrayList<>();
        for (int p = 0; p < info.numPwrSupplies; p++) {
            supplies.add(p + ": " + supplyWord(e, p));
        }
        List<String> temperatures = new ArrayList<>();
        for (int t = 0; t < info.numTemps; t++) {
            temperatures.add(t + ": " + degrees(e, t) + " " + unit(e));
        }
        Table parts = Table.fields()
                .field("fans", listed(fans))
                .field("power supplies", listed(supplies))
                .field("temperatures", listed(temperatures))
                .field("door lock", info.doorLockInstalled ? (locked(e) ? "locked" : "unlocked") : "not installed")
                .field("alarm", info.speakerInstalled ? (info.speakerStatus != 0 ? "on" : "off") : "not installed");
        if (e.safte()) {
            parts.field("powered on", info.powerOnTime + " minutes, " + info.powerOnCycles + " power cycles");
        }
        return text.append(parts.render()).toString();
    }

    private static String listed(List<String> items) {
        return items.isEmpty() ? "none" : String.join(", ", items);
    }

    private static Json.Obj state(String word, byte code) {
        return Json.object().put("word", word).put("code", Byte.toUnsignedInt(code));
    }

    // ---- what the status bytes say

    private static int slotId(EncInfo info, int slot) {
        return Byte.toUnsignedInt(info.slotScsiId[slot]);
    }

    private static int slotCode(EncInfo info, int slot) {
        return info.slotStatus[slot];
    }

    private static String slotState(Enclosure e, int slot) {
        int code = slotCode(e.info, slot);
        if (!e.safte()) {
            return sesWord(code);
        }
        if ((code & SAFTE_SLOT_INSERTED) == 0) {
            return "empty";
        }
        return (code & SAFTE_SLOT_READY_FOR_REMOVAL) != 0 ? "ready for removal" : "installed";
    }

    private static boolean identifying(Enclosure e, int slot) {
        return e.safte() ? (slotCode(e.info, slot) & SAFTE_SLOT_IDENTIFY) != 0
                : (e.info.slotByte2[slot] & SES_IDENTIFY) != 0;
    }

    private static String sesWord(int code) {
        return code >= 0 && code < SES_STATES.length ? SES_STATES[code] : "code " + code;
    }

    private static String fanWord(Enclosure e, int fan) {
        int code = Byte.toUnsignedInt(e.info.fanStatus[fan]);
        if (!e.safte()) {
            return sesWord(code);
        }
        return switch (code) {
            case 0x00 -> "ok";
            case 0x01 -> "malfunctioning";
            case 0x02 -> "not installed";
            case 0x80 -> "unknown";
            default -> String.format("code 0x%02X", code);
        };
    }

    private static String supplyWord(Enclosure e, int supply) {
        int code = Byte.toUnsignedInt(e.info.pwrSupplyStatus[supply]);
        if (!e.safte()) {
            return sesWord(code);
        }
        return switch (code) {
            case 0x00 -> "on";
            case 0x01 -> "off";
            case 0x10 -> "malfunctioning, on";
            case 0x11 -> "malfunctioning, off";
            case 0x20 -> "not installed";
            case 0x80 -> "unknown";
            default -> String.format("code 0x%02X", code);
        };
    }

    /** SES temperatures arrive in degrees Celsius (signed); SAF-TE ones as the processor reports them. */
    private static int degrees(Enclosure e, int sensor) {
        byte value = e.info.temperature[sensor];
        return e.safte() ? Byte.toUnsignedInt(value) : value;
    }

    private static String unit(Enclosure e) {
        return !e.safte() || e.info.isCelsius ? "C" : "F";
    }

    private static boolean locked(Enclosure e) {
        // SES gives 1 for its unlocked bit, SAF-TE 00h for locked: 0 is locked for both.
        return e.info.doorLockStatus == 0;
    }

    // ---- commands

    private static void identify(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        Enclosure enclosure = read(call, tag);
        int slot = item(call, "SLOT", "slot", enclosure.info.numSlots);
        boolean on = !call.flag("--off");
        MarloDataProc bridge = call.bridge();
        if (enclosure.safte()) {
            bridge.nSAFTEIdentifySlot(tag, slot, on);
        } else {
            if (!on) {
                throw CommandFailure.usage("a SES slot's identify indicator can only be lit");
            }
            bridge.nSESIdentifySlot(tag, slot, 0);
            // The bridge reports nothing: the next status page tells whether the request was taken.
            call.require(identifying(read(call, tag), slot), tag,
                    "the enclosure " + Tags.text(tag) + " did not take the identify request of slot " + slot);
        }
        call.done(tag, "slot " + slot + " identify " + (on ? "on" : "off"));
    }

    private static void slot(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        int slot = item(call, "SLOT", "slot", readSafte(call, tag).info.numSlots);
        boolean ready = call.text("ready|remove").equals("ready");
        if (!ready) {
            call.confirm("ready slot " + slot + " of " + Tags.text(tag) + " for removal?");
        }
        int result = call.bridge().nSAFTEChangeSlotStatus(tag, slot, ready);
        // 1 is success here; anything else is the engine status.
        call.requireStatus(result == 1 ? 0 : result, tag, "cannot change the state of slot " + slot);
        call.done(tag, "slot " + slot + (ready ? " ready" : " ready for removal"));
    }

    private static void supply(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        int supply = item(call, "SUPPLY", "power supply", readSafte(call, tag).info.numPwrSupplies);
        boolean on = call.text("on|off").equals("on");
        if (!on) {
            call.confirm("switch power supply " + supply + " of " + Tags.text(tag) + " off?");
        }
        call.requireStatus(call.bridge().nActivatePowerSupply(tag, supply, on ? 1 : 0), tag,
                "cannot switch power supply " + supply);
        call.done(tag, "power supply " + supply + (on ? " on" : " off"));
    }

    private static void fan(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        int fan = item(call, "FAN", "fan", readSafte(call, tag).info.numFans);
        int speed = (int) Arguments.number("speed", call.text("SPEED"), 0, 255);
        if (speed == 0) {
            call.confirm("stop fan " + fan + " of " + Tags.text(tag) + "?");
        }
        call.requireStatus(call.bridge().nSetSafteFanSpeed(tag, fan, speed), tag, "cannot set the speed of fan " + fan);
        call.done(tag, "fan " + fan + " speed " + speed);
    }

    private static void flags(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        readSafte(call, tag);
        call.requireStatus(call.bridge().nSetSafteAlarmState(tag, 0), tag, "cannot send the global flags");
        call.done(tag, "global flags sent");
    }

}
