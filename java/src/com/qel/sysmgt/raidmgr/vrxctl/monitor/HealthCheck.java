package com.qel.sysmgt.raidmgr.vrxctl.monitor;

import com.qel.sysmgt.raidmgr.api.Controller;
import com.qel.sysmgt.raidmgr.api.Device;
import com.qel.sysmgt.raidmgr.api.DeviceState;
import com.qel.sysmgt.raidmgr.api.ElementState;
import com.qel.sysmgt.raidmgr.api.Enclosure;
import com.qel.sysmgt.raidmgr.api.ObjectKind;
import com.qel.sysmgt.raidmgr.api.RaidArray;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;

/** The health check: a host's inventory judged by the rules of a policy. */
public final class HealthCheck {
    private final Inventory inventory;
    private final HealthPolicy policy;
    private final List<HealthReport.Finding> findings = new ArrayList<>();

    private HealthCheck(Inventory inventory, HealthPolicy policy) {
        this.inventory = inventory;
        this.policy = policy;
    }

    /**
     * Judges a host.
     *
     * @param inventory the host as read
     * @param policy the levels of the rules, the thresholds and the spares expected
     * @return the findings, the counts and the temperatures
     */
    public static HealthReport run(Inventory inventory, HealthPolicy policy) {
        HealthCheck check = new HealthCheck(inventory, policy);
        check.arrays();
        check.disks();
        check.spares();
        check.enclosures();
        check.batteries();
        List<Temperatures.Reading> temperatures = Temperatures.of(inventory, policy.thresholds());
        check.temperatures(temperatures);
        check.failures();
        return new HealthReport(check.findings, counts(inventory), temperatures);
    }

    private void find(HealthRule rule, int tag, String brief, String text) {
        Level level = policy.levelOf(rule);
        if (level != Level.OK) {
            findings.add(new HealthReport.Finding(rule, level, tag, brief, text));
        }
    }

    private void arrays() {
        for (RaidArray array : inventory.arrays()) {
            DeviceState state = array.state();
            HealthRule rule = switch (state) {
                case OPTIMAL -> null;
                case DEGRADED -> HealthRule.ARRAY_DEGRADED;
                case REBUILDING -> HealthRule.ARRAY_REBUILDING;
                case FAILED, MISSING -> HealthRule.ARRAY_FAILED;
                default -> HealthRule.UNREADABLE;
            };
            if (rule != null) {
                String tag = Words.tag(array.tag());
                String what = stateWord(array.device());
                String name = array.name().isEmpty() ? "" : " \"" + array.name() + "\"";
                find(rule, array.tag(), "array " + tag + " " + what,
                        "array " + tag + " (" + array.level() + name + ") " + what + causes(array));
            }
        }
    }

    /** ": sub-array 385 failed; disks 514 and 515 failed": what is not optimal inside the array. */
    private String causes(RaidArray array) {
        List<String> causes = new ArrayList<>();
        if (array.hasTask()) {
            causes.add(array.task().kind().word() + " " + array.task().percent() + "%");
        }
        for (RaidArray sub : array.subArrays()) {
            if (sub.state() != DeviceState.OPTIMAL) {
                causes.add("sub-array " + Words.tag(sub.tag()) + " " + sub.state().word());
            }
        }
        for (int disk : array.disks()) {
            device(disk).filter(d -> d.state() != DeviceState.OPTIMAL)
                    .ifPresent(d -> causes.add("disk " + Words.tag(disk) + " " + stateWord(d)));
        }
        return causes.isEmpty() ? "" : ": " + String.join("; ", causes);
    }

    private void disks() {
        for (Device disk : inventory.devicesOf(ObjectKind.DISK)) {
            switch (disk.state()) {
                case FAILED, MISSING -> uncovered(disk).ifPresent(where -> find(HealthRule.DISK_FAILED, disk.tag(),
                        "disk " + Words.tag(disk.tag()) + " " + stateWord(disk),
                        describe("disk", disk) + " " + stateWord(disk) + ", " + where));
                case DEGRADED -> find(HealthRule.DISK_AT_RISK, disk.tag(), "disk " + Words.tag(disk.tag()) + " at risk",
                        describe("disk", disk) + " at risk: the engine reports it degraded");
                case UNKNOWN -> unnamed("disk", disk);
                default -> {
                }
            }
        }
    }

    /** Where a lost disk is when no working redundancy covers it; empty when an array does. */
    private Optional<String> uncovered(Device disk) {
        Optional<RaidArray> array = inventory.arrayOf(disk.tag());
        if (array.isEmpty()) {
            return Optional.of("in no array");
        }
        RaidArray serving = array.get();
        if (!serving.level().isRedundant()) {
            return Optional.of("in " + serving.level() + " array " + Words.tag(serving.tag()));
        }
        DeviceState state = serving.state();
        return state == DeviceState.FAILED || state == DeviceState.MISSING
                ? Optional.of("in array " + Words.tag(serving.tag()) + ", which " + (state == DeviceState.FAILED
                        ? "failed" : "is missing"))
                : Optional.empty();
    }

    private void spares() {
        List<Device> spares = inventory.devicesOf(ObjectKind.HOT_SPARE);
        for (Device spare : spares) {
            if (spare.state() != DeviceState.OPTIMAL) {
                String brief = "hot spare " + Words.tag(spare.tag()) + " " + stateWord(spare);
                find(HealthRule.SPARE, spare.tag(), brief, describe("hot spare", spare) + " " + stateWord(spare));
            }
        }
        int expected = policy.expectedSpares();
        if (spares.size() < expected) {
            String brief = Words.count(spares.size(), "hot spare") + " of " + expected + " expected";
            find(HealthRule.SPARE, 0, brief, brief + " (a spare that took a failed member's place is gone)");
        }
    }

    private void enclosures() {
        for (Device processor : inventory.devicesOf(ObjectKind.ENCLOSURE)) {
            String name = "enclosure " + Words.tag(processor.tag());
            DeviceState state = processor.state();
            if (state == DeviceState.FAILED || state == DeviceState.MISSING) {
                find(HealthRule.ENCLOSURE, processor.tag(), name + " " + state.word(),
                        describe("the processor of enclosure", processor) + " " + stateWord(processor));
            }
            inventory.enclosure(processor.tag()).ifPresent(enclosure -> elements(processor, enclosure));
        }
    }

    private void elements(Device processor, Enclosure enclosure) {
        for (Enclosure.Slot slot : enclosure.slots()) {
            element(processor, "slot " + slot.index(), slot.state(),
                    slot.hasDisk() ? " (disk " + Words.tag(slot.diskTag()) + ")" : "");
        }
        for (Enclosure.Fan fan : enclosure.fans()) {
            element(processor, "fan " + fan.index(), fan.state(), "");
        }
        for (Enclosure.PowerSupply supply : enclosure.powerSupplies()) {
            element(processor, "power supply " + supply.index(), supply.state(), "");
        }
    }

    private void element(Device processor, String element, ElementState state, String more) {
        if (state.isFault()) {
            find(HealthRule.ENCLOSURE, processor.tag(),
                    "enclosure " + Words.tag(processor.tag()) + " " + element + " " + state.word(),
                    describe("enclosure", processor) + " " + element + " " + state.word() + more);
        }
    }

    private void batteries() {
        for (Controller controller : inventory.controllers()) {
            if (controller.hasBattery() && controller.battery().state() != Controller.BatteryState.OK) {
                String state = controller.battery().state() == Controller.BatteryState.CALIBRATING ? "calibrating"
                        : "in status " + controller.battery().status();
                String battery = "battery of controller " + Words.tag(controller.tag());
                find(HealthRule.BATTERY, controller.tag(), battery + " " + state, "the " + battery + " is " + state
                        + (controller.battery().writeThroughForced() ? "; the cache writes through" : ""));
            }
        }
    }

    private void temperatures(List<Temperatures.Reading> readings) {
        for (Temperatures.Reading reading : readings) {
            List<String> past = new ArrayList<>();
            if (reading.tooHot()) {
                past.add("past its threshold of " + reading.threshold() + " C");
            }
            if (reading.flagged()) {
                past.add(enclosureThreshold(reading.limit()));
            }
            if (!past.isEmpty()) {
                String brief = reading.where() + " at " + Words.number(reading.celsius()) + " C";
                find(HealthRule.TEMPERATURE, reading.tag(), brief, brief + ", " + String.join(" and ", past));
            }
        }
    }

    private static String enclosureThreshold(Enclosure.TemperatureSensor.Limit limit) {
        return switch (limit) {
            case OVER_WARNING -> "over the enclosure's warning threshold";
            case OVER_FAILURE -> "over the enclosure's failure threshold";
            case UNDER_WARNING -> "under the enclosure's warning threshold";
            case UNDER_FAILURE -> "under the enclosure's failure threshold";
            case WITHIN, UNREPORTED -> "within the enclosure's thresholds";
        };
    }

    private void failures() {
        for (Inventory.ReadFailure failure : inventory.failures()) {
            find(HealthRule.UNREADABLE, failure.tag(), failure.what() + " unreadable", failure.message());
        }
    }

    private void unnamed(String what, Device device) {
        find(HealthRule.UNREADABLE, device.tag(), what + " " + Words.tag(device.tag()) + " in an unknown state",
                describe(what, device) + " in a state without a name (" + codes(device) + ")");
    }

    private Optional<Device> device(int tag) {
        return inventory.devices().stream().filter(d -> d.tag() == tag).findFirst();
    }

    /** 'disk 260 ("Array member 2", controller 256)'. */
    private static String describe(String what, Device device) {
        return what + " " + Words.tag(device.tag()) + " (" + (device.name().isEmpty() ? "" : "\"" + device.name() + "\", ")
                + "controller " + Words.tag(device.controllerTag()) + ")";
    }

    private static String stateWord(Device device) {
        return device.state() == DeviceState.UNKNOWN ? "in an unknown state (" + codes(device) + ")" : device.state().word();
    }

    private static String codes(Device device) {
        return "display " + device.displayStatus() + ", main " + device.mainStatus() + ", sub " + device.subStatus();
    }

    private static HealthReport.Counts counts(Inventory inventory) {
        int degraded = 0;
        int rebuilding = 0;
        int failed = 0;
        for (RaidArray array : inventory.arrays()) {
            switch (array.state()) {
                case DEGRADED -> degraded++;
                case REBUILDING -> rebuilding++;
                case FAILED, MISSING -> failed++;
                default -> {
                }
            }
        }
        List<Device> disks = new ArrayList<>(inventory.devicesOf(ObjectKind.DISK));
        disks.addAll(inventory.devicesOf(ObjectKind.HOT_SPARE));
        long failedDisks = disks.stream().filter(d -> d.state() == DeviceState.FAILED || d.state() == DeviceState.MISSING)
                .count();
        return new HealthReport.Counts(inventory.controllers().size(), inventory.arrays().size(), degraded, rebuilding,
                failed, disks.size(), (int) failedDisks, inventory.devicesOf(ObjectKind.HOT_SPARE).size());
    }
}
