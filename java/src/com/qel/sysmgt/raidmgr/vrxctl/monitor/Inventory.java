package com.qel.sysmgt.raidmgr.vrxctl.monitor;

import com.qel.sysmgt.raidmgr.api.Controller;
import com.qel.sysmgt.raidmgr.api.Device;
import com.qel.sysmgt.raidmgr.api.Enclosure;
import com.qel.sysmgt.raidmgr.api.IoStatistics;
import com.qel.sysmgt.raidmgr.api.ObjectKind;
import com.qel.sysmgt.raidmgr.api.RaidArray;
import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.SystemInfo;
import com.qel.sysmgt.raidmgr.api.VrxException;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;

/**
 * Everything a monitor looks at on one host, read through one session in one go: the controllers
 * with their batteries, the physical devices, the arrays with their sub-arrays and tasks, the
 * enclosures and, when asked for, the I/O counters. A snapshot.
 *
 * <p>The lists come whole or not at all: an engine that cannot list them is not answering. The
 * details of a single object (an enclosure's pages, a device's counters) that cannot be read are
 * kept as read failures, and the rest of the host is still seen.
 */
public final class Inventory {
    /**
     * An object the engine lists whose details could not be read.
     *
     * @param tag the object's tag
     * @param what what could not be read, e.g. "enclosure 264" or "the I/O counters of 257"
     * @param message why
     */
    public record ReadFailure(int tag, String what, String message) {
    }

    private final SystemInfo system;
    private final List<Controller> controllers;
    private final List<Device> devices;
    private final List<RaidArray> arrays;
    private final Map<Integer, Enclosure> enclosures;
    private final Map<Integer, IoStatistics> deviceCounters;
    private final Map<Integer, IoStatistics> controllerCounters;
    private final List<ReadFailure> failures;
    private final Map<Integer, RaidArray> arrayOfDisk = new LinkedHashMap<>();

    private Inventory(Reader reader) {
        system = reader.system;
        controllers = List.copyOf(reader.controllers);
        devices = List.copyOf(reader.devices);
        arrays = List.copyOf(reader.arrays);
        enclosures = Map.copyOf(reader.enclosures);
        deviceCounters = Map.copyOf(reader.deviceCounters);
        controllerCounters = Map.copyOf(reader.controllerCounters);
        failures = List.copyOf(reader.failures);
        for (RaidArray array : arrays) {
            for (int disk : array.disks()) {
                arrayOfDisk.put(disk, array);
            }
        }
    }

    /**
     * Reads the host.
     *
     * @param session the open session
     * @param withCounters whether to read the I/O counters of every controller, disk and array too
     * @return the snapshot
     * @throws VrxException when the engine cannot list or describe the controllers, devices or arrays
     */
    public static Inventory read(Session session, boolean withCounters) throws VrxException {
        Reader reader = new Reader(session);
        reader.readLists();
        reader.readEnclosures();
        if (withCounters) {
            reader.readCounters();
        }
        return new Inventory(reader);
    }

    /** What one reading collects, with the failures of single objects. */
    private static final class Reader {
        final Session session;
        SystemInfo system;
        List<Controller> controllers;
        List<Device> devices;
        List<RaidArray> arrays;
        final Map<Integer, Enclosure> enclosures = new LinkedHashMap<>();
        final Map<Integer, IoStatistics> deviceCounters = new LinkedHashMap<>();
        final Map<Integer, IoStatistics> controllerCounters = new LinkedHashMap<>();
        final List<ReadFailure> failures = new ArrayList<>();

        Reader(Session session) {
            this.session = session;
        }

        void readLists() throws VrxException {
            system = session.system();
            controllers = session.controllers().list();
            devices = session.devices().list();
            arrays = session.arrays().list();
        }

        void readEnclosures() {
            for (Device device : devices) {
                if (device.kind() == ObjectKind.ENCLOSURE) {
                    attempt(device.tag(), "enclosure " + Words.tag(device.tag()), () -> enclosures.put(device.tag(),
                            session.enclosures().get(device.tag())));
                }
            }
        }

        void readCounters() {
            for (Controller controller : controllers) {
                attempt(controller.tag(), counters(controller.tag()), () -> controllerCounters.put(controller.tag(),
                        session.controllers().statistics(controller.tag())));
            }
            for (Device device : devices) {
                if (device.kind() == ObjectKind.DISK || device.kind() == ObjectKind.HOT_SPARE) {
                    readDeviceCounters(device.tag());
                }
            }
            for (RaidArray array : allArrays(arrays)) {
                readDeviceCounters(array.tag());
            }
        }

        private void readDeviceCounters(int tag) {
            attempt(tag, counters(tag), () -> deviceCounters.put(tag, session.devices().statistics(tag)));
        }

        private static String counters(int tag) {
            return "the I/O counters of " + Words.tag(tag);
        }

        private void attempt(int tag, String what, Read read) {
            try {
                read.run();
            } catch (VrxException e) {
                failures.add(new ReadFailure(tag, what, e.getMessage()));
            }
        }
    }

    private interface Read {
        void run() throws VrxException;
    }

    /** Every array, each followed by its sub-arrays. */
    private static List<RaidArray> allArrays(List<RaidArray> arrays) {
        List<RaidArray> all = new ArrayList<>();
        for (RaidArray array : arrays) {
            all.add(array);
            all.addAll(allArrays(array.subArrays()));
        }
        return all;
    }

    /**
     * The engine's and driver's versions and the operating system.
     *
     * @return the system information
     */
    public SystemInfo system() {
        return system;
    }

    /**
     * The controllers.
     *
     * @return the controllers in the engine's order
     */
    public List<Controller> controllers() {
        return controllers;
    }

    /**
     * The physical devices: disks (array members included), hot spares, enclosure processors.
     *
     * @return the devices in the engine's order
     */
    public List<Device> devices() {
        return devices;
    }

    /**
     * The arrays that are no sub-array, each with its sub-arrays.
     *
     * @return the arrays in the engine's order
     */
    public List<RaidArray> arrays() {
        return arrays;
    }

    /**
     * The array a disk serves, the top level of a RAID 10 or 50.
     *
     * @param disk the disk's tag
     * @return the array, empty for a disk in no array
     */
    public Optional<RaidArray> arrayOf(int disk) {
        return Optional.ofNullable(arrayOfDisk.get(disk));
    }

    /**
     * An enclosure whose processor could be read.
     *
     * @param tag the processor's tag
     * @return the enclosure, empty when it could not be read
     */
    public Optional<Enclosure> enclosure(int tag) {
        return Optional.ofNullable(enclosures.get(tag));
    }

    /**
     * The I/O counters of a disk or an array, when they were read.
     *
     * @param tag the device's tag
     * @return the counters, empty when they were not read
     */
    public Optional<IoStatistics> deviceCounters(int tag) {
        return Optional.ofNullable(deviceCounters.get(tag));
    }

    /**
     * The I/O counters of a controller, when they were read.
     *
     * @param tag the controller's tag
     * @return the counters, empty when they were not read
     */
    public Optional<IoStatistics> controllerCounters(int tag) {
        return Optional.ofNullable(controllerCounters.get(tag));
    }

    /**
     * The objects whose details could not be read.
     *
     * @return the failures, in the order met
     */
    public List<ReadFailure> failures() {
        return failures;
    }

    /**
     * The devices of one kind.
     *
     * @param kind the kind
     * @return the devices in the engine's order
     */
    public List<Device> devicesOf(ObjectKind kind) {
        return devices.stream().filter(device -> device.kind() == kind).toList();
    }
}
