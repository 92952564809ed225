package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Controller;
import com.qel.sysmgt.raidmgr.api.Controller.Battery;
import com.qel.sysmgt.raidmgr.api.Controller.Bus;
import com.qel.sysmgt.raidmgr.api.Controller.BusKind;
import java.util.ArrayList;
import java.util.List;

/** A controller (its buses and battery) as people read it and as the JSON documents carry it. */
final class ControllerView {
    private static final String[] HOST_BUS_TYPES = {"ISA", "EISA"};

    private ControllerView() {
    }

    /** "ok", "calibrating", "unknown", or "none" for a controller without battery. */
    private static String battery(Controller c) {
        return c.hasBattery() ? Words.of(c.battery().state()) : "none";
    }

    private static String temperature(Controller c) {
        return c.hasTemperature() ? Units.celsius(c.temperatureCelsius()) : "-";
    }

    /** The host bus speed as a number of MB/s, or null when the controller gives another text. */
    private static Long hostBusSpeed(Controller c) {
        String text = c.hostBusSpeed().strip();
        return text.matches("[0-9]{1,9}") ? Long.valueOf(text) : null;
    }

    static Table summaryTable(List<Controller> controllers) {
        Table table = new Table(">TAG", "PRODUCT", "FIRMWARE", "BUS", ">MEMORY", "BATTERY", "ALARM", ">TEMP");
        for (Controller c : controllers) {
            table.row(Tags.text(c.tag()), c.product(), c.firmware(), c.hostBus(), Units.bytes(c.memoryBytes()), battery(c),
                    Words.of(c.alarm()), temperature(c));
        }
        return table;
    }

    /** The controller, its buses and its battery: the one document of a controller. */
    static Json.Obj json(Controller c) {
        List<Object> buses = new ArrayList<>();
        for (Bus b : c.buses()) {
            buses.add(Json.object().put("number", b.number()).put("kind", Words.of(b.kind())).put("wide", b.wide())
                    .put("differential", b.differential()).put("speedMBps", b.speed())
                    .put("controllerId", b.controllerId()).put("commandQueueing", b.commandQueueing())
                    .put("externalCable", b.externalCable()).put("autoTermination", b.autoTermination()));
        }
        return Json.object().put("tag", Tags.number(c.tag())).put("vendor", c.vendor().strip())
                .put("product", c.product().strip()).put("firmware", c.firmware().strip())
                .put("serialNumber", c.serialNumber() == null ? null : c.serialNumber().strip())
                .put("type", c.type()).put("number", c.number()).put("driverNumber", c.driverNumber())
                .put("hostBus", c.hostBus()).put("hostBusType", hostBusType(c)).put("hostBusSpeedMBps", hostBusSpeed(c))
                .put("ioAddress", c.ioAddress()).put("irq", c.irq()).put("irqLevelTriggered", c.irqLevelTriggered())
                .put("dma", c.dma()).put("eata", c.eata()).put("memoryMB", c.memoryBytes() / Units.MEGABYTE)
                .put("memoryBanks", new ArrayList<Object>(c.memoryBanks())).put("eccMemory", c.eccMemory())
                .put("moduleList", c.moduleList()).put("maxComponents", c.maxComponents())
                .put("freeRaidEntries", c.freeRaidEntries()).put("manualJbod", c.manualJbod())
                .put("alarm", Words.of(c.alarm()))
                .put("temperatureCelsius", c.hasTemperature() ? c.temperatureCelsius() : null)
                .put("termination", c.termination()).put("channelCount", c.channelCount()).put("buses", buses)
                .put("battery", c.hasBattery() ? json(c.battery()) : null);
    }

    static Json.Obj json(Battery b) {
        return Json.object().put("state", Words.of(b.state())).put("status", b.status()).put("flags", b.flags())
                .put("writeThroughForced", b.writeThroughForced()).put("current", b.current())
                .put("voltageMV", b.voltage()).put("designCapacityMAh", b.designCapacity())
                .put("fullChargeCapacityMAh", b.fullChargeCapacity()).put("remainingCapacityMAh", b.remainingCapacity())
                .put("remainingMinutes", b.remainingTime()).put("maxRemainingMinutes", b.maxRemainingTime())
                .put("temperatureCelsius", b.temperatureCelsius()).put("cycleCount", b.cycleCount())
                .put("hardwareVersion", b.hardwareVersion()).put("writeThroughThreshold", b.writeThroughThreshold())
                .put("predictiveFailureThreshold", b.predictiveFailureThreshold())
                .put("thresholdEnable", b.thresholdEnable()).put("manufactured", b.manufactured().toString())
                .put("maintained", b.maintained().toString()).put("calibrated", b.calibrated().toString())
                .put("chemistry", b.chemistry().strip()).put("manufacturer", b.manufacturer().strip())
                .put("name", b.name().strip());
    }

    /** Every field in words and units, the buses and the battery after the controller's own. */
    static Table details(Controller c) {
        Long speed = hostBusSpeed(c);
        Table table = Table.fields()
                .field("tag", Tags.text(c.tag()) + String.format(" (0x%08X)", c.tag()))
                .field("vendor", c.vendor())
                .field("product", c.product())
                .field("firmware", c.firmware())
                .field("serial number", c.serialNumber() == null ? "-" : c.serialNumber())
                .field("number", c.number() + " (driver's " + c.driverNumber() + ", type " + c.type() + ")")
                .field("host bus", c.hostBus() + (c.hostBus().startsWith(hostBusType(c)) ? "" : " on " + hostBusType(c))
                        + ", " + (speed == null ? c.hostBusSpeed() : speed + " MB/s"))
                .field("I/O address", String.format("0x%X", c.ioAddress()))
                .field("interrupt", c.irq() + (c.irqLevelTriggered() ? ", level-triggered" : ", edge-triggered"))
                .field("DMA", Words.yesNo(c.dma()))
                .field("EATA", Words.yesNo(c.eata()))
                .field("memory", Units.bytes(c.memoryBytes()) + (c.eccMemory() ? " with ECC" : "") + ", banks "
                        + c.memoryBanks().toString().replaceAll("[\\[\\]]", ""))
                .field("module list", c.moduleList())
                .field("components", c.maxComponents() + " at most, " + c.freeRaidEntries() + " RAID entries free")
                .field("manual JBOD", Words.yesNo(c.manualJbod()))
                .field("alarm", Words.of(c.alarm()))
                .field("temperature", temperature(c))
                .field("termination state", c.termination())
                .field("channels", c.channelCount());
        for (Bus b : c.buses()) {
            table.field("bus " + b.number(), bus(b));
        }
        if (!c.hasBattery()) {
            return table.field("battery", "none");
        }
        return batteryFields(table, c.battery());
    }

    /** The battery's lines: its state, charge, times, cycles and record. */
    static Table batteryFields(Table table, Battery b) {
        return table.field("battery", Words.of(b.state()) + " (status " + b.status() + ")"
                        + (b.writeThroughForced() ? ", write-through forced" : ""))
                .field("battery charge", b.remainingCapacity() + " of " + b.fullChargeCapacity() + " mAh (design "
                        + b.designCapacity() + " mAh)")
                .field("battery voltage", b.voltage() + " mV")
                .field("battery current", b.current())
                .field("battery time left", b.remainingTime() + " of " + b.maxRemainingTime() + " minutes")
                .field("battery temperature", Units.celsius(b.temperatureCelsius()))
                .field("battery cycles", b.cycleCount())
                .field("battery thresholds", "write-through " + b.writeThroughThreshold() + ", predictive failure "
                        + b.predictiveFailureThreshold() + (b.thresholdEnable() != 0 ? " (enabled)" : " (disabled)"))
                .field("battery dates", "made " + b.manufactured() + ", maintained " + b.maintained()
                        + ", calibrated " + b.calibrated())
                .field("battery cell", b.chemistry() + ", " + b.manufacturer() + " " + b.name() + ", hardware "
                        + b.hardwareVersion() + ", flags " + String.format("0x%02X", b.flags()));
    }

    /** "SCSI, wide, differential, 160 MB/s, ID 7, command queueing, external cable, auto termination". */
    private static String bus(Bus b) {
        List<String> words = new ArrayList<>();
        words.add(b.kind() == BusKind.FIBRE ? "fibre channel" : b.kind().name());
        if (b.wide()) {
            words.add("wide");
        }
        if (b.differential()) {
            words.add("differential");
        }
        words.add(b.speed() + " MB/s");
        words.add("ID " + b.controllerId());
        if (b.commandQueueing()) {
            words.add("command queueing");
        }
        if (b.externalCable()) {
            words.add("external cable");
        }
        if (b.autoTermination()) {
            words.add("auto termination");
        }
        return String.join(", ", words);
    }

    /** ISA, EISA or PCI: the controller record's host bus type. */
    private static String hostBusType(Controller c) {
        return c.hostBusType() < HOST_BUS_TYPES.length ? HOST_BUS_TYPES[c.hostBusType()] : "PCI";
    }
}
