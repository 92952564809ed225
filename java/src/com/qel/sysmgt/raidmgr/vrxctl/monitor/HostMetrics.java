package com.qel.sysmgt.raidmgr.vrxctl.monitor;

import com.qel.sysmgt.raidmgr.api.AlarmState;
import com.qel.sysmgt.raidmgr.api.Controller;
import com.qel.sysmgt.raidmgr.api.Device;
import com.qel.sysmgt.raidmgr.api.DeviceState;
import com.qel.sysmgt.raidmgr.api.ElementState;
import com.qel.sysmgt.raidmgr.api.Enclosure;
import com.qel.sysmgt.raidmgr.api.ObjectKind;
import com.qel.sysmgt.raidmgr.api.RaidArray;
import com.qel.sysmgt.raidmgr.api.RaidLevel;
import com.qel.sysmgt.raidmgr.api.SystemInfo;
import com.qel.sysmgt.raidmgr.api.TaskKind;
import com.qel.sysmgt.raidmgr.vrxctl.monitor.Exposition.Labels;
import java.util.Arrays;
import java.util.List;

/**
 * A host's inventory as Prometheus metrics: every controller, device, array, enclosure element,
 * running task and I/O counter, with the prefix vrx_, base units, _total for counters, _ratio for
 * progress, states as one 0/1 sample for each state, and the labels tag, name, level and
 * controller. docs/monitoring.md lists the metrics.
 */
public final class HostMetrics {
    static final String UP = "vrx_up";
    private static final String UP_HELP = "1 when the engine answered the whole collection, 0 when it could not be"
            + " reached or stopped answering.";
    private static final double MILLIVOLTS = 1000;
    private static final double SECONDS_PER_MINUTE = 60;

    private static final List<String> DEVICE_STATES = labels(DeviceState.values());
    private static final List<String> ELEMENT_STATES = labels(ElementState.values());
    private static final List<String> ALARM_STATES = labels(AlarmState.values());
    private static final List<String> BATTERY_STATES = labels(Controller.BatteryState.values());
    private static final List<String> TEMPERATURE_STATES = Arrays.stream(Enclosure.TemperatureSensor.Limit.values())
            .filter(limit -> limit != Enclosure.TemperatureSensor.Limit.UNREPORTED).map(Words::label).toList();

    private final Inventory inventory;
    private final Exposition document = new Exposition();

    private HostMetrics(Inventory inventory) {
        this.inventory = inventory;
    }

    /**
     * The metrics of a host that answered.
     *
     * @param inventory the host as read
     * @param thresholds the temperature thresholds to export beside the temperatures
     * @return the document, vrx_up 1 first
     */
    public static Exposition of(Inventory inventory, Temperatures.Thresholds thresholds) {
        HostMetrics metrics = new HostMetrics(inventory);
        metrics.document.gauge(UP, UP_HELP, Labels.none(), 1);
        metrics.document.gauge("vrx_read_errors", "Objects the engine lists whose details could not be read in this"
                + " collection.", Labels.none(), inventory.failures().size());
        metrics.system(inventory.system());
        inventory.controllers().forEach(metrics::controller);
        metrics.temperatures(Temperatures.of(inventory, thresholds));
        inventory.devices().forEach(metrics::device);
        for (RaidArray array : inventory.arrays()) {
            metrics.array(array, "");
        }
        inventory.devicesOf(ObjectKind.ENCLOSURE).forEach(metrics::enclosure);
        return metrics.document;
    }

    /**
     * The metrics of a host whose engine cannot be reached or does not answer: vrx_up 0 alone.
     *
     * @return the document
     */
    public static Exposition engineDown() {
        return new Exposition().gauge(UP, UP_HELP, Labels.none(), 0);
    }

    private void system(SystemInfo system) {
        document.gauge("vrx_engine_info", "The engine's and the driver's versions and the operating system; always 1.",
                Labels.of("engine", system.engineVersion()).and("driver", system.driverVersion())
                        .and("os", system.operatingSystem()), 1);
    }

    // Controllers.

    private void controller(Controller controller) {
        Labels labels = Labels.of("controller", Words.tag(controller.tag()));
        document.gauge("vrx_controller_info", "A controller's identity; always 1.", labels.and("vendor", controller.vendor())
                .and("product", controller.product()).and("firmware", controller.firmware())
                .and("serial_number", controller.serialNumber()), 1);
        document.gauge("vrx_controller_memory_bytes", "The controller's cache memory.", labels, controller.memoryBytes());
        document.states("vrx_controller_alarm_state", "The controller's audible alarm: 1 for the state it is in"
                + " (none: the controller has no alarm).", labels, ALARM_STATES, Words.label(controller.alarm()));
        if (controller.hasBattery()) {
            battery(labels, controller.battery());
            if (controller.battery().state() == Controller.BatteryState.CALIBRATING) {
                task(labels.and("tag", Words.tag(controller.tag())), TaskKind.BATTERY_CALIBRATION);
            }
        }
        inventory.controllerCounters(controller.tag())
                .ifPresent(counters -> IoCounterMetrics.addController(document, labels, counters));
    }

    private void battery(Labels labels, Controller.Battery battery) {
        document.states("vrx_controller_battery_state", "The cache battery: 1 for the state it is in (unknown: a status"
                + " without a name).", labels, BATTERY_STATES, Words.label(battery.state()));
        document.gauge("vrx_controller_battery_write_through", "1 while the battery forces the cache to write"
                + " through.", labels, battery.writeThroughForced() ? 1 : 0);
        document.gauge("vrx_controller_battery_voltage_volts", "The battery's voltage.", labels,
                battery.voltage() / MILLIVOLTS);
        if (battery.fullChargeCapacity() > 0) {
            document.gauge("vrx_controller_battery_charge_ratio", "The battery's remaining capacity of its full charge.",
                    labels, Math.min(1, (double) battery.remainingCapacity() / battery.fullChargeCapacity()));
        }
        document.gauge("vrx_controller_battery_remaining_seconds", "How long the battery would keep the cache.", labels,
                battery.remainingTime() * SECONDS_PER_MINUTE);
        document.counter("vrx_controller_battery_maintenance_cycles_total", "The battery's maintenance cycles.",
                labels, battery.cycleCount());
    }

    // Temperatures.

    private void temperatures(List<Temperatures.Reading> readings) {
        for (Temperatures.Reading reading : readings) {
            Labels labels = Labels.of("sensor", reading.sensor().word()).and("controller", Words.tag(reading.controller()));
            if (reading.sensor() == Temperatures.Sensor.ENCLOSURE) {
                labels = labels.and("tag", Words.tag(reading.tag())).and("index", String.valueOf(reading.index()));
            }
            document.gauge("vrx_temperature_celsius", "A temperature of a controller, a battery or an enclosure sensor.",
                    labels, reading.celsius());
            document.gauge("vrx_temperature_threshold_celsius", "The temperature past which the sensor is too hot.",
                    labels, reading.threshold());
            if (reading.limit() != Enclosure.TemperatureSensor.Limit.UNREPORTED) {
                document.states("vrx_enclosure_temperature_state", "Where a SES sensor's temperature stands against the"
                        + " enclosure's own thresholds: 1 for the state it reports.",
                        object(reading.tag(), reading.controller()).and("index", String.valueOf(reading.index())),
                        TEMPERATURE_STATES, Words.label(reading.limit()));
            }
        }
    }

    // Devices.

    /** The labels of a device, a physical one or an array: its tag, controller, kind and name. */
    private static Labels deviceLabels(Device device) {
        return object(device).and("kind", kind(device.kind())).and("name", device.name());
    }

    private void device(Device device) {
        Labels labels = deviceLabels(device);
        document.gauge("vrx_device_info", "A physical device's identity; always 1.", labels.and("vendor", device.vendor())
                .and("product", device.product()).and("firmware", device.firmware()).and("address", device.address()), 1);
        Labels stateLabels = labels.and("array", inventory.arrayOf(device.tag()).map(a -> Words.tag(a.tag())).orElse(""));
        document.states("vrx_device_state", "A physical device's state: 1 for the state it is in; array names the"
                + " array a disk serves.", stateLabels, DEVICE_STATES, Words.label(device.state()));
        if (device.kind() == ObjectKind.DISK || device.kind() == ObjectKind.HOT_SPARE) {
            document.gauge("vrx_device_capacity_bytes", "A disk's capacity.", labels, device.capacityBytes());
        }
        if (device.state() == DeviceState.FORMATTING) {
            task(object(device), TaskKind.FORMAT);
        }
        inventory.deviceCounters(device.tag()).ifPresent(counters -> IoCounterMetrics.addDevice(document, labels, counters));
    }

    // Arrays and tasks.

    private void array(RaidArray array, String parent) {
        Labels labels = object(array.device()).and("level", level(array.level())).and("name", array.name());
        document.states("vrx_array_state", "An array's state: 1 for the state it is in; parent names the array a"
                + " sub-array belongs to.", labels.and("parent", parent), DEVICE_STATES, Words.label(array.state()));
        document.gauge("vrx_array_capacity_bytes", "The space an array presents.", labels, array.capacityBytes());
        document.gauge("vrx_array_disks", "The disks of an array, those of its sub-arrays included.", labels,
                array.disks().size());
        if (array.hasTask()) {
            Labels taskLabels = object(array.device());
            task(taskLabels, array.task().kind());
            document.gauge("vrx_task_progress_ratio", "How far an array's task (build, rebuild, verify) has come.",
                    taskLabels.and("task", Words.label(array.task().kind())), array.task().fraction());
        }
        inventory.deviceCounters(array.tag())
                .ifPresent(counters -> IoCounterMetrics.addDevice(document, deviceLabels(array.device()), counters));
        for (RaidArray sub : array.subArrays()) {
            array(sub, Words.tag(array.tag()));
        }
    }

    private void task(Labels labels, TaskKind kind) {
        document.gauge("vrx_task_running", "A task that runs: an array's build, rebuild or verify, a disk's format, a"
                + " battery calibration; always 1.", labels.and("task", Words.label(kind)), 1);
    }

    // Enclosures.

    private void enclosure(Device processor) {
        Labels labels = object(processor);
        inventory.enclosure(processor.tag()).ifPresent(enclosure -> {
            document.gauge("vrx_enclosure_info", "An enclosure's identity; always 1.", labels
                    .and("kind", Words.label(enclosure.kind())).and("vendor", enclosure.vendor())
                    .and("product", enclosure.product()).and("firmware", enclosure.firmware())
                    .and("name", processor.name()), 1);
            elements(labels, enclosure);
            if (enclosure.doorLockInstalled()) {
                document.gauge("vrx_enclosure_door_locked", "1 while the enclosure's door is locked.", labels,
                        enclosure.locked() ? 1 : 0);
            }
            if (enclosure.alarmInstalled()) {
                document.gauge("vrx_enclosure_alarm_on", "1 while the enclosure's alarm sounds.", labels,
                        enclosure.alarmOn() ? 1 : 0);
            }
            if (enclosure.kind() == Enclosure.Kind.SAFTE) {
                document.counter("vrx_enclosure_powered_on_seconds_total", "How long the enclosure has been powered"
                        + " on in its life.", labels, enclosure.powerOnMinutes() * SECONDS_PER_MINUTE);
                document.counter("vrx_enclosure_power_cycles_total", "The enclosure's power cycles.", labels,
                        enclosure.powerCycles());
            }
        });
    }

    private void elements(Labels labels, Enclosure enclosure) {
        for (Enclosure.Slot slot : enclosure.slots()) {
            element(labels.and("element", "slot").and("index", String.valueOf(slot.index()))
                    .and("disk", slot.hasDisk() ? Words.tag(slot.diskTag()) : ""), slot.state());
        }
        for (Enclosure.Fan fan : enclosure.fans()) {
            element(labels.and("element", "fan").and("index", String.valueOf(fan.index())), fan.state());
        }
        for (Enclosure.PowerSupply supply : enclosure.powerSupplies()) {
            Labels supplyLabels = labels.and("index", String.valueOf(supply.index()));
            element(labels.and("element", "power_supply").and("index", String.valueOf(supply.index())), supply.state());
            document.gauge("vrx_enclosure_power_supply_on", "1 while the power supply is switched on.", supplyLabels,
                    supply.on() ? 1 : 0);
        }
    }

    private void element(Labels labels, ElementState state) {
        document.states("vrx_enclosure_element_state", "An enclosure element's state (slot, fan, power supply): 1 for"
                + " the state it reports; disk names the disk in a slot.", labels, ELEMENT_STATES, Words.label(state));
    }

    // Labels.

    /** The labels every object's samples start with: its tag and its controller's. */
    private static Labels object(int tag, int controller) {
        return Labels.of("tag", Words.tag(tag)).and("controller", Words.tag(controller));
    }

    private static Labels object(Device device) {
        return object(device.tag(), device.controllerTag());
    }

    private static String kind(ObjectKind kind) {
        return switch (kind) {
            case HOT_SPARE -> "spare";
            case OTHER_DEVICE -> "other";
            default -> Words.label(kind);
        };
    }

    private static String level(RaidLevel level) {
        return level == RaidLevel.UNKNOWN ? "unknown" : "raid" + level.number();
    }

    private static List<String> labels(Enum<?>[] constants) {
        return Arrays.stream(constants).map(Words::label).toList();
    }
}
