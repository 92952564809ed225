package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Device;
import com.qel.sysmgt.raidmgr.api.Enclosure;
import com.qel.sysmgt.raidmgr.api.Enclosure.Fan;
import com.qel.sysmgt.raidmgr.api.Enclosure.PowerSupply;
import com.qel.sysmgt.raidmgr.api.Enclosure.Slot;
import com.qel.sysmgt.raidmgr.api.Enclosure.TemperatureSensor;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/**
 * An enclosure as people read it (a picture of its slots and a line for each kind of part) and as
 * the JSON documents carry it: what its processor reports, with the processor's own device record
 * (address, name) and the disks in its slots.
 */
record EnclosureView(Device processor, Enclosure enclosure, Map<Integer, Device> disks) {

    boolean safte() {
        return enclosure.kind() == Enclosure.Kind.SAFTE;
    }

    /** "ses" or "safte". */
    String processorKind() {
        return safte() ? "safte" : "ses";
    }

    static Table table() {
        return new Table(">TAG", "PROCESSOR", "ADDRESS", "VENDOR", "PRODUCT", ">SLOTS", "NAME");
    }

    void addTo(Table table) {
        table.row(Tags.text(enclosure.tag()), processorKind(), processor.address(), enclosure.vendor().strip(),
                enclosure.product().strip(), enclosure.slots().size(), processor.name());
    }

    Json.Obj summary() {
        return Json.object().put("tag", Tags.number(enclosure.tag())).put("kind", "enclosure")
                .put("processor", processorKind()).put("vendor", enclosure.vendor().strip())
                .put("product", enclosure.product().strip()).put("firmware", enclosure.firmware().strip())
                .put("name", processor.name()).put("slotCount", enclosure.slots().size());
    }

    Json.Obj details() {
        List<Object> slots = new ArrayList<>();
        for (Slot s : enclosure.slots()) {
            slots.add(Json.object().put("slot", s.index()).put("scsiId", s.scsiId())
                    .put("disk", s.hasDisk() ? Tags.number(s.diskTag()) : null)
                    .put("state", state(slotWord(s), s.statusCode())).put("identify", s.identifying())
                    .put("readyForRemoval", s.readyForRemoval()));
        }
        List<Object> fans = new ArrayList<>();
        for (Fan f : enclosure.fans()) {
            fans.add(Json.object().put("fan", f.index()).put("state", state(Words.of(f.state()), f.statusCode())));
        }
        List<Object> supplies = new ArrayList<>();
        for (PowerSupply p : enclosure.powerSupplies()) {
            supplies.add(Json.object().put("supply", p.index()).put("state", state(Words.of(p.state()), p.statusCode()))
                    .put("on", p.on()));
        }
        List<Object> temperatures = new ArrayList<>();
        for (TemperatureSensor t : enclosure.temperatures()) {
            temperatures.add(Json.object().put("sensor", t.index()).put("degrees", t.value()).put("unit", unit(t))
                    .put("limit", Words.of(t.limit())));
        }
        return summary().put("type", enclosure.type().strip()).put("typeVersion", enclosure.typeVersion())
                .put("enclosureId", enclosure.enclosureId()).put("slots", slots).put("fans", fans)
                .put("powerSupplies", supplies).put("temperatures", temperatures)
                .put("doorLock", Json.object().put("installed", enclosure.doorLockInstalled()).put("locked", enclosure.locked()))
                .put("alarm", Json.object().put("installed", enclosure.alarmInstalled()).put("on", enclosure.alarmOn()))
                .put("powerOnMinutes", safte() ? enclosure.powerOnMinutes() : null)
                .put("powerCycles", safte() ? enclosure.powerCycles() : null);
    }

    /** The heading, a table of the slots and a line for each kind of part. */
    String picture() {
        StringBuilder text = new StringBuilder(String.format("enclosure %s: %s %s %s (%s), id 0x%016X%n",
                Tags.text(enclosure.tag()), enclosure.vendor().strip(), enclosure.product().strip(),
                enclosure.firmware().strip(), safte() ? "SAF-TE" : "SES", enclosure.enclosureId()));
        Table slots = new Table(">SLOT", ">ID", ">DISK", "NAME", "STATE", "IDENTIFY");
        for (Slot s : enclosure.slots()) {
            Device disk = s.hasDisk() ? disks.get(s.diskTag()) : null;
            slots.row(s.index(), s.scsiId(), s.hasDisk() ? Tags.text(s.diskTag()) : "-", disk == null ? "-" : disk.name(),
                    slotWord(s), s.identifying() ? "on" : "-");
        }
        text.append(enclosure.slots().isEmpty() ? "no slots\n" : slots.render());
        List<String> fans = new ArrayList<>();
        enclosure.fans().forEach(f -> fans.add(f.index() + ": " + Words.of(f.state())));
        List<String> supplies = new ArrayList<>();
        enclosure.powerSupplies().forEach(p -> supplies.add(p.index() + ": " + supplyWord(p)));
        List<String> temperatures = new ArrayList<>();
        enclosure.temperatures().forEach(t -> temperatures.add(t.index() + ": " + temperature(t)));
        Table parts = Table.fields()
                .field("fans", listed(fans))
                .field("power supplies", listed(supplies))
                .field("temperatures", listed(temperatures))
                .field("door lock", enclosure.doorLockInstalled() ? (enclosure.locked() ? "locked" : "unlocked")
                        : "not installed")
                .field("alarm", enclosure.alarmInstalled() ? Words.onOff(enclosure.alarmOn()) : "not installed");
        if (safte()) {
            parts.field("powered on", Words.count(enclosure.powerOnMinutes(), "minute", "minutes") + ", "
                    + Words.count(enclosure.powerCycles(), "power cycle", "power cycles"));
        }
        return text.append(parts.render()).toString();
    }

    /** The slot's state; "ready for removal" for a SAF-TE slot readied so. */
    private static String slotWord(Slot slot) {
        return slot.readyForRemoval() ? "ready for removal" : Words.of(slot.state());
    }

    /** "on", "off", "malfunctioning, off", "not installed". */
    private static String supplyWord(PowerSupply supply) {
        return switch (supply.state()) {
            case OK -> Words.onOff(supply.on());
            case NOT_INSTALLED -> Words.of(supply.state());
            default -> Words.of(supply.state()) + ", " + Words.onOff(supply.on());
        };
    }

    /** "27 C", or flagged past a threshold: "72 C (over the failure threshold)". */
    private static String temperature(TemperatureSensor sensor) {
        String degrees = sensor.value() + " " + unit(sensor);
        return switch (sensor.limit()) {
            case WITHIN, UNREPORTED -> degrees;
            default -> degrees + " (" + Words.of(sensor.limit()).replace(" ", " the ") + " threshold)";
        };
    }

    private static String unit(TemperatureSensor sensor) {
        return sensor.celsius() ? "C" : "F";
    }

    private static Json.Obj state(String word, int code) {
        return Json.object().put("word", word).put("code", code);
    }

    private static String listed(List<String> items) {
        return items.isEmpty() ? "none" : String.join(", ", items);
    }
}
