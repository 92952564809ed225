package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.BatteryInfo;
import com.velmora.plovo.vrxpm.enjin.BusInfo;
import com.velmora.plovo.vrxpm.enjin.HbaInfo;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.NoSuchElementException;

/** A RAID controller as the engine reported it, with its buses and its battery: a snapshot. */
public final class Controller {
    private final int tag;
    private final int type;
    private final int number;
    private final int driverNumber;
    private final String vendor;
    private final String product;
    private final String firmware;
    private final String serialNumber;
    private final String hostBus;
    private final int hostBusType;
    private final String hostBusSpeed;
    private final long ioAddress;
    private final int irq;
    private final boolean irqLevelTriggered;
    private final boolean dma;
    private final boolean eata;
    private final long memoryBytes;
    private final List<Integer> memoryBanks;
    private final boolean eccMemory;
    private final int moduleList;
    private final int maxComponents;
    private final int freeRaidEntries;
    private final boolean manualJbod;
    private final AlarmState alarm;
    private final long temperature;
    private final int termination;
    private final int channelCount;
    private final List<Bus> buses;
    private final Battery battery;

    Controller(HbaInfo h, BusInfo[] busInfo, BatteryInfo batteryInfo) {
        tag = h.tag;
        type = h.type & 0xFFFF;
        number = h.addrHbaNum & 0xFFFF;
        driverNumber = h.driverHbaNum;
        vendor = h.vendorID;
        product = h.productID;
        firmware = h.fwRevision;
        serialNumber = h.serialNumber;
        hostBus = h.busType;
        hostBusType = h.hostBusType & 0xFF;
        hostBusSpeed = h.hostBusSpeed;
        ioAddress = Text.unsigned(h.ioAddress);
        irq = h.irqNum & 0xFF;
        irqLevelTriggered = h.irqLevel;
        dma = h.dma;
        eata = h.eata;
        memoryBytes = Units.megabytes(h.memSize);
        List<Integer> banks = new ArrayList<Integer>();
        for (int bank : new int[] {h.memBank0, h.memBank1, h.memBank2, h.memBank3}) {
            banks.add(bank);
        }
        memoryBanks = Collections.unmodifiableList(banks);
        eccMemory = h.ECC_memory;
        moduleList = h.moduleList & 0xFFFF;
        maxComponents = h.maxComponents & 0xFFFF;
        freeRaidEntries = h.freeRaidEntries & 0xFFFF;
        manualJbod = h.manualJbodMode;
        alarm = !h.hasAlarm ? AlarmState.NONE
                : h.alarmOn ? AlarmState.SOUNDING : h.alarmEnabled ? AlarmState.ENABLED : AlarmState.DISABLED;
        temperature = h.currTemperature;
        termination = h.terminationState;
        channelCount = h.numChannels & 0xFF;
        List<Bus> described = new ArrayList<Bus>();
        for (int i = 0; busInfo != null && i < busInfo.length; i++) {
            if (busInfo[i] != null) {
                described.add(new Bus(busInfo[i]));
            }
        }
        buses = Collections.unmodifiableList(described);
        battery = batteryInfo == null ? null : new Battery(batteryInfo);
    }

    /**
     * The engine tag.
     *
     * @return the tag
     */
    public int tag() {
        return tag;
    }

    /**
     * The object type the engine reports.
     *
     * @return 0 to 65535
     */
    public int type() {
        return type;
    }

    /**
     * The controller number, as device addresses use it.
     *
     * @return 0 to 65535
     */
    public int number() {
        return number;
    }

    /**
     * The driver's number for the controller.
     *
     * @return the number
     */
    public int driverNumber() {
        return driverNumber;
    }

    /**
     * The vendor identification.
     *
     * @return the text as the engine gives it
     */
    public String vendor() {
        return vendor;
    }

    /**
     * The product identification.
     *
     * @return the text as the engine gives it
     */
    public String product() {
        return product;
    }

    /**
     * The firmware revision.
     *
     * @return the text as the engine gives it
     */
    public String firmware() {
        return firmware;
    }

    /**
     * The serial number from the controller's settings.
     *
     * @return the text, or null when the settings could not be read
     */
    public String serialNumber() {
        return serialNumber;
    }

    /**
     * The host bus.
     *
     * @return for example "PCI-X, 64", "PCI", "EISA" or "ISA"
     */
    public String hostBus() {
        return hostBus;
    }

    /**
     * The host bus type code.
     *
     * @return 0 ISA, 1 EISA, any other value PCI
     */
    public int hostBusType() {
        return hostBusType;
    }

    /**
     * The host bus speed.
     *
     * @return MB/s in decimal, or the controller's own text
     */
    public String hostBusSpeed() {
        return hostBusSpeed;
    }

    /**
     * The I/O address.
     *
     * @return 0 to FFFFFFFFh
     */
    public long ioAddress() {
        return ioAddress;
    }

    /**
     * The interrupt number.
     *
     * @return 0 to 15
     */
    public int irq() {
        return irq;
    }

    /**
     * Whether the interrupt is level-triggered.
     *
     * @return true for a level-triggered interrupt
     */
    public boolean irqLevelTriggered() {
        return irqLevelTriggered;
    }

    /**
     * Whether the controller uses DMA.
     *
     * @return true when it does
     */
    public boolean dma() {
        return dma;
    }

    /**
     * Whether the controller is an EATA controller.
     *
     * @return true when it is
     */
    public boolean eata() {
        return eata;
    }

    /**
     * The cache memory.
     *
     * @return bytes
     */
    public long memoryBytes() {
        return memoryBytes;
    }

    /**
     * The four memory bank values.
     *
     * @return the low 16 bits of each bank's value, bank 0 first
     */
    public List<Integer> memoryBanks() {
        return memoryBanks;
    }

    /**
     * Whether every populated memory bank has ECC memory.
     *
     * @return true when it has
     */
    public boolean eccMemory() {
        return eccMemory;
    }

    /**
     * The installed module list.
     *
     * @return 0 to 65535
     */
    public int moduleList() {
        return moduleList;
    }

    /**
     * The most array components the controller supports.
     *
     * @return the count
     */
    public int maxComponents() {
        return maxComponents;
    }

    /**
     * The free entries of the controller's RAID table.
     *
     * @return the count
     */
    public int freeRaidEntries() {
        return freeRaidEntries;
    }

    /**
     * Whether the controller is in manual JBOD mode.
     *
     * @return true when it is
     */
    public boolean manualJbod() {
        return manualJbod;
    }

    /**
     * The audible alarm.
     *
     * @return its state, {@link AlarmState#NONE} for a controller without one
     */
    public AlarmState alarm() {
        return alarm;
    }

    /**
     * Whether the controller reports a temperature.
     *
     * @return true when it does
     */
    public boolean hasTemperature() {
        return temperature != 0;
    }

    /**
     * The controller's temperature.
     *
     * @return degrees Celsius, 0 when {@link #hasTemperature()} is false
     */
    public long temperatureCelsius() {
        return temperature;
    }

    /**
     * The termination state from the controller's settings.
     *
     * @return 0, 1 or 2 (0 also when the settings could not be read)
     */
    public int termination() {
        return termination;
    }

    /**
     * The number of channels.
     *
     * @return the count the controller reports; {@link #buses()} describes at most four
     */
    public int channelCount() {
        return channelCount;
    }

    /**
     * The buses (channels) the engine describes, in channel order.
     *
     * @return the buses, unmodifiable
     */
    public List<Bus> buses() {
        return buses;
    }

    /**
     * Whether the controller reports a battery.
     *
     * @return true when it does
     */
    public boolean hasBattery() {
        return battery != null;
    }

    /**
     * The cache battery.
     *
     * @return the battery
     * @throws NoSuchElementException when the controller reports none
     */
    public Battery battery() {
        if (battery == null) {
            throw new NoSuchElementException("controller " + Text.tag(tag) + " reports no battery");
        }
        return battery;
    }

    /** "256 VRXSIM VRX-4100 RAID 3.7A-1022". */
    @Override
    public String toString() {
        return Text.tag(tag) + " " + vendor + " " + product + " " + firmware;
    }

    /** The kind of a bus. */
    public enum BusKind {
        /** A SCSI channel. */
        SCSI,
        /** An ATA (UDMA) channel. */
        ATA,
        /** A fibre channel. */
        FIBRE
    }

    /** One channel of a controller. */
    public static final class Bus {
        private final int number;
        private final BusKind kind;
        private final boolean wide;
        private final boolean differential;
        private final int speed;
        private final int controllerId;
        private final boolean commandQueueing;
        private final boolean externalCable;
        private final boolean autoTermination;

        Bus(BusInfo b) {
            number = b.addrBusNum & 0xFF;
            kind = b.isFibreChannel ? BusKind.FIBRE : b.isATA ? BusKind.ATA : BusKind.SCSI;
            wide = b.isWideScsi;
            differential = b.isDifferentialScsi;
            speed = b.speed;
            controllerId = b.addrId & 0xFF;
            commandQueueing = b.commandQueueingEnabled;
            externalCable = b.externalCableAttached;
            autoTermination = b.autoTerminationSupported;
        }

        /**
         * The channel number.
         *
         * @return 0 to 3
         */
        public int number() {
            return number;
        }

        /**
         * The kind of channel.
         *
         * @return SCSI, ATA or fibre
         */
        public BusKind kind() {
            return kind;
        }

        /**
         * Whether the channel is wide (16-bit) SCSI.
         *
         * @return true when it is
         */
        public boolean wide() {
            return wide;
        }

        /**
         * Whether the channel is differential SCSI.
         *
         * @return true when it is
         */
        public boolean differential() {
            return differential;
        }

        /**
         * The channel's speed.
         *
         * @return the speed as the engine reports it (MB/s)
         */
        public int speed() {
            return speed;
        }

        /**
         * The controller's own ID on the channel.
         *
         * @return 0 to 255
         */
        public int controllerId() {
            return controllerId;
        }

        /**
         * Whether command queuing is enabled.
         *
         * @return true when it is
         */
        public boolean commandQueueing() {
            return commandQueueing;
        }

        /**
         * Whether an external cable is attached.
         *
         * @return true when one is
         */
        public boolean externalCable() {
            return externalCable;
        }

        /**
         * Whether the channel supports automatic termination.
         *
         * @return true when it does
         */
        public boolean autoTermination() {
            return autoTermination;
        }
    }

    /** The state of a cache battery. */
    public enum BatteryState {
        /** Working. */
        OK,
        /** A calibration runs. */
        CALIBRATING,
        /** A status this API has no state for: see {@link Battery#status()}. */
        UNKNOWN
    }

    /** A day as the battery records it: day, month and year as the engine gives them. */
    public static final class BatteryDate {
        private final int day;
        private final int month;
        private final int year;

        BatteryDate(byte day, byte month, byte year) {
            this.day = day & 0xFF;
            this.month = month & 0xFF;
            this.year = year & 0xFF;
        }

        /**
         * The day of the month.
         *
         * @return 0 to 255 as recorded
         */
        public int day() {
            return day;
        }

        /**
         * The month.
         *
         * @return 0 to 255 as recorded
         */
        public int month() {
            return month;
        }

        /**
         * The year, as recorded (the engine gives it in one byte).
         *
         * @return 0 to 255
         */
        public int year() {
            return year;
        }

        /** "day/month/year". */
        @Override
        public String toString() {
            return day + "/" + month + "/" + year;
        }
    }

    /** The cache battery of a controller, with its counters as the engine reports them. */
    public static final class Battery {
        private static final long STATUS_OK = 0;
        private static final long STATUS_CALIBRATING = 2;

        private final long status;
        private final int flags;
        private final boolean writeThroughForced;
        private final long current;
        private final long voltage;
        private final long designCapacity;
        private final long fullChargeCapacity;
        private final long remainingCapacity;
        private final long remainingTime;
        private final long maxRemainingTime;
        private final long temperature;
        private final long cycleCount;
        private final long hardwareVersion;
        private final long writeThroughThreshold;
        private final long predictiveFailureThreshold;
        private final long thresholdEnable;
        private final BatteryDate manufactured;
        private final BatteryDate maintained;
        private final BatteryDate calibrated;
        private final String chemistry;
        private final String manufacturer;
        private final String name;

        Battery(BatteryInfo b) {
            status = b.status;
            flags = b.flags & 0xFF;
            writeThroughForced = (flags & 1) != 0;
            current = b.current;
            voltage = b.voltage;
            designCapacity = b.designCapacity;
            fullChargeCapacity = b.fullChargeCapacity;
            remainingCapacity = b.remainingCapacity;
            remainingTime = b.remainingTime;
            maxRemainingTime = b.maxRemainingTime;
            temperature = b.temperature;
            cycleCount = b.maintenanceCycleCount;
            hardwareVersion = b.hwDesignVersion;
            writeThroughThreshold = b.writeThruThreshold;
            predictiveFailureThreshold = b.predictiveFailureThreshold;
            thresholdEnable = b.thresholdEnable;
            manufactured = new BatteryDate(b.manufactureDay, b.manufactureMonth, b.manufactureYear);
            maintained = new BatteryDate(b.maintenanceDay, b.maintenanceMonth, b.maintenanceYear);
            calibrated = new BatteryDate(b.initCalibDay, b.initCalibMonth, b.initCalibYear);
            chemistry = b.deviceChemistry;
            manufacturer = b.manufacturerName;
            name = b.deviceName;
        }

        /**
         * The battery's state.
         *
         * @return OK, CALIBRATING, or UNKNOWN for another status
         */
        public BatteryState state() {
            return status == STATUS_OK ? BatteryState.OK
                    : status == STATUS_CALIBRATING ? BatteryState.CALIBRATING : BatteryState.UNKNOWN;
        }

        /**
         * The status the engine reports.
         *
         * @return 0 (OK), 2 (calibrating) or another value
         */
        public long status() {
            return status;
        }

        /**
         * The battery record's flags byte.
         *
         * @return 0 to 255; bit 0 is {@link #writeThroughForced()}
         */
        public int flags() {
            return flags;
        }

        /**
         * Whether the cache is forced to write-through (the battery cannot hold it).
         *
         * @return true when it is
         */
        public boolean writeThroughForced() {
            return writeThroughForced;
        }

        /**
         * The current.
         *
         * @return as the engine reports it
         */
        public long current() {
            return current;
        }

        /**
         * The voltage.
         *
         * @return as the engine reports it (mV)
         */
        public long voltage() {
            return voltage;
        }

        /**
         * The design capacity.
         *
         * @return as the engine reports it (mAh)
         */
        public long designCapacity() {
            return designCapacity;
        }

        /**
         * The capacity at full charge.
         *
         * @return as the engine reports it (mAh)
         */
        public long fullChargeCapacity() {
            return fullChargeCapacity;
        }

        /**
         * The capacity left.
         *
         * @return as the engine reports it (mAh)
         */
        public long remainingCapacity() {
            return remainingCapacity;
        }

        /**
         * The time the battery can hold the cache now.
         *
         * @return as the engine reports it (minutes)
         */
        public long remainingTime() {
            return remainingTime;
        }

        /**
         * The time the battery can hold the cache when fully charged.
         *
         * @return as the engine reports it (minutes)
         */
        public long maxRemainingTime() {
            return maxRemainingTime;
        }

        /**
         * The battery's temperature.
         *
         * @return degrees Celsius, as the engine reports it
         */
        public long temperatureCelsius() {
            return temperature;
        }

        /**
         * The maintenance cycles done.
         *
         * @return the count
         */
        public long cycleCount() {
            return cycleCount;
        }

        /**
         * The hardware design version.
         *
         * @return as the engine reports it
         */
        public long hardwareVersion() {
            return hardwareVersion;
        }

        /**
         * The capacity under which the cache goes write-through.
         *
         * @return as the engine reports it
         */
        public long writeThroughThreshold() {
            return writeThroughThreshold;
        }

        /**
         * The capacity under which a failure is predicted.
         *
         * @return as the engine reports it
         */
        public long predictiveFailureThreshold() {
            return predictiveFailureThreshold;
        }

        /**
         * Which thresholds are enabled.
         *
         * @return as the engine reports it
         */
        public long thresholdEnable() {
            return thresholdEnable;
        }

        /**
         * When the battery was made.
         *
         * @return the date as recorded
         */
        public BatteryDate manufactured() {
            return manufactured;
        }

        /**
         * When the battery was last maintained.
         *
         * @return the date as recorded
         */
        public BatteryDate maintained() {
            return maintained;
        }

        /**
         * When the battery was first calibrated.
         *
         * @return the date as recorded
         */
        public BatteryDate calibrated() {
            return calibrated;
        }

        /**
         * The cell chemistry.
         *
         * @return for example "LiON"
         */
        public String chemistry() {
            return chemistry;
        }

        /**
         * The battery's manufacturer.
         *
         * @return the text as recorded
         */
        public String manufacturer() {
            return manufacturer;
        }

        /**
         * The battery's name.
         *
         * @return the text as recorded
         */
        public String name() {
            return name;
        }
    }
}
