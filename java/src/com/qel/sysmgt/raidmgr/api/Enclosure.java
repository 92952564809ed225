package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.EncInfo;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;

/**
 * An enclosure as its SES or SAF-TE processor reported it: its slots (with the disks in them), fans,
 * power supplies, temperature sensors, door lock and alarm. A snapshot.
 */
public final class Enclosure {
    /** The kind of enclosure processor. */
    public enum Kind {
        /** SCSI Enclosure Services. */
        SES,
        /** SCSI Accessed Fault-Tolerant Enclosure. */
        SAFTE
    }

    private static final int SES_IDENTIFY = 0x02;
    private static final int SES_SUPPLY_OFF = 0x10;
    private static final int SAFTE_INSERTED = 0x01;
    private static final int SAFTE_READY_FOR_REMOVAL = 0x02;
    private static final int SAFTE_IDENTIFY = 0x0200;
    private static final int SAFTE_FAULTY = 0x01_0000;

    private final int tag;
    private final Kind kind;
    private final String vendor;
    private final String product;
    private final String firmware;
    private final String type;
    private final String typeVersion;
    private final long enclosureId;
    private final List<Slot> slots;
    private final List<Fan> fans;
    private final List<PowerSupply> powerSupplies;
    private final List<TemperatureSensor> temperatures;
    private final boolean doorLockInstalled;
    private final boolean locked;
    private final boolean alarmInstalled;
    private final boolean alarmOn;
    private final long powerOnMinutes;
    private final long powerCycles;

    /** From the processor's answer and the disks in its slots, by SCSI ID. */
    Enclosure(int tag, Kind kind, EncInfo e, Map<Integer, Integer> diskById) {
        this.tag = tag;
        this.kind = kind;
        vendor = e.vendorID;
        product = e.productID;
        firmware = e.fwRevision;
        type = e.encType;
        typeVersion = e.encTypeVersion;
        enclosureId = e.enclosureID;
        boolean safte = kind == Kind.SAFTE;
        List<Slot> slotList = new ArrayList<Slot>();
        for (int s = 0; s < count(e.numSlots, length(e.slotStatus), length(e.slotScsiId)); s++) {
            int id = e.slotScsiId[s] & 0xFF;
            Integer disk = diskById.get(id);
            slotList.add(new Slot(s, id, disk == null ? 0 : disk, e.slotStatus[s], safte,
                    !safte && s < length(e.slotByte2) && (e.slotByte2[s] & SES_IDENTIFY) != 0));
        }
        slots = Collections.unmodifiableList(slotList);
        List<Fan> fanList = new ArrayList<Fan>();
        for (int f = 0; f < count(e.numFans, length(e.fanStatus)); f++) {
            fanList.add(new Fan(f, e.fanStatus[f] & 0xFF, safte));
        }
        fans = Collections.unmodifiableList(fanList);
        List<PowerSupply> supplies = new ArrayList<PowerSupply>();
        for (int p = 0; p < count(e.numPwrSupplies, length(e.pwrSupplyStatus)); p++) {
            int byte3 = p < length(e.powerSupplyByte3) ? e.powerSupplyByte3[p] : 0;
            supplies.add(new PowerSupply(p, e.pwrSupplyStatus[p] & 0xFF, safte, byte3));
        }
        powerSupplies = Collections.unmodifiableList(supplies);
        List<TemperatureSensor> sensors = new ArrayList<TemperatureSensor>();
        for (int t = 0; t < count(e.numTemps, length(e.temperature)); t++) {
            sensors.add(new TemperatureSensor(t, safte ? e.temperature[t] & 0xFF : e.temperature[t],
                    !safte || e.isCelsius, safte ? TemperatureSensor.Limit.UNREPORTED
                            : TemperatureSensor.sesLimit(t < length(e.tempByte3) ? e.tempByte3[t] : 0)));
        }
        temperatures = Collections.unmodifiableList(sensors);
        doorLockInstalled = e.doorLockInstalled;
        // SES gives 1 for its unlocked bit, SAF-TE 00h for locked: 0 is locked for both.
        locked = e.doorLockInstalled && e.doorLockStatus == 0;
        alarmInstalled = e.speakerInstalled;
        alarmOn = e.speakerStatus != 0;
        powerOnMinutes = safte ? e.powerOnTime : 0;
        powerCycles = safte ? e.powerOnCycles : 0;
    }

    /** The elements to read: the count reported, within the arrays the processor filled. */
    private static int count(int reported, int... lengths) {
        int count = Math.max(reported, 0);
        for (int length : lengths) {
            count = Math.min(count, length);
        }
        return count;
    }

    private static int length(byte[] values) {
        return values == null ? 0 : values.length;
    }

    private static int length(int[] values) {
        return values == null ? 0 : values.length;
    }

    /**
     * The enclosure processor's tag.
     *
     * @return the tag
     */
    public int tag() {
        return tag;
    }

    /**
     * The kind of processor.
     *
     * @return SES or SAF-TE
     */
    public Kind kind() {
        return kind;
    }

    /**
     * The enclosure's vendor identification.
     *
     * @return the text
     */
    public String vendor() {
        return vendor;
    }

    /**
     * The enclosure's product identification.
     *
     * @return the text
     */
    public String product() {
        return product;
    }

    /**
     * The enclosure's firmware revision.
     *
     * @return the text
     */
    public String firmware() {
        return firmware;
    }

    /**
     * The enclosure type.
     *
     * @return "SES", or the SAF-TE processor's enclosure type text
     */
    public String type() {
        return type;
    }

    /**
     * The SAF-TE processor's enclosure type version.
     *
     * @return the text; null for SES
     */
    public String typeVersion() {
        return typeVersion;
    }

    /**
     * The enclosure's identifier (the SES logical identifier, or SAF-TE INQUIRY bytes 36 to 43).
     *
     * @return the 64-bit identifier
     */
    public long enclosureId() {
        return enclosureId;
    }

    /**
     * The device slots.
     *
     * @return the slots in slot order, unmodifiable
     */
    public List<Slot> slots() {
        return slots;
    }

    /**
     * The fans.
     *
     * @return the fans in order, unmodifiable
     */
    public List<Fan> fans() {
        return fans;
    }

    /**
     * The power supplies.
     *
     * @return the supplies in order, unmodifiable
     */
    public List<PowerSupply> powerSupplies() {
        return powerSupplies;
    }

    /**
     * The temperature sensors.
     *
     * @return the sensors in order, unmodifiable
     */
    public List<TemperatureSensor> temperatures() {
        return temperatures;
    }

    /**
     * Whether the enclosure has a door lock.
     *
     * @return true when it has
     */
    public boolean doorLockInstalled() {
        return doorLockInstalled;
    }

    /**
     * Whether the door is locked.
     *
     * @return true when a door lock is installed and locked
     */
    public boolean locked() {
        return locked;
    }

    /**
     * Whether the enclosure has an audible alarm.
     *
     * @return true when it has
     */
    public boolean alarmInstalled() {
        return alarmInstalled;
    }

    /**
     * Whether the enclosure's alarm is on.
     *
     * @return true when it is
     */
    public boolean alarmOn() {
        return alarmOn;
    }

    /**
     * The SAF-TE processor's power-on time.
     *
     * @return minutes; 0 for SES
     */
    public long powerOnMinutes() {
        return powerOnMinutes;
    }

    /**
     * The SAF-TE processor's power cycles.
     *
     * @return the count; 0 for SES
     */
    public long powerCycles() {
        return powerCycles;
    }

    /** One device slot. */
    public static final class Slot {
        private final int index;
        private final int scsiId;
        private final int diskTag;
        private final int statusCode;
        private final ElementState state;
        private final boolean identifying;
        private final boolean readyForRemoval;

        Slot(int index, int scsiId, int diskTag, int statusCode, boolean safte, boolean sesIdentifying) {
            this.index = index;
            this.scsiId = scsiId;
            this.diskTag = diskTag;
            this.statusCode = statusCode;
            if (safte) {
                state = (statusCode & SAFTE_INSERTED) == 0 ? ElementState.NOT_INSTALLED
                        : (statusCode & SAFTE_FAULTY) != 0 ? ElementState.CRITICAL : ElementState.OK;
                identifying = (statusCode & SAFTE_IDENTIFY) != 0;
                readyForRemoval = (statusCode & SAFTE_READY_FOR_REMOVAL) != 0;
            } else {
                state = ElementState.ofSes(statusCode);
                identifying = sesIdentifying;
                readyForRemoval = false;
            }
        }

        /**
         * The slot's number, as the slot operations take it.
         *
         * @return 0 to the slot count - 1
         */
        public int index() {
            return index;
        }

        /**
         * The SCSI ID of the slot (the SES slot address).
         *
         * @return 0 to 255
         */
        public int scsiId() {
            return scsiId;
        }

        /**
         * Whether the engine names a disk in the slot.
         *
         * @return true when it does
         */
        public boolean hasDisk() {
            return diskTag != 0;
        }

        /**
         * The disk in the slot.
         *
         * @return its tag, 0 when {@link #hasDisk()} is false
         */
        public int diskTag() {
            return diskTag;
        }

        /**
         * The slot's state.
         *
         * @return the state
         */
        public ElementState state() {
            return state;
        }

        /**
         * The status the processor reports: the SES element status code, or the SAF-TE slot status
         * (its four bytes, the first least significant).
         *
         * @return the code
         */
        public int statusCode() {
            return statusCode;
        }

        /**
         * Whether the slot's identify indicator is on.
         *
         * @return true when it is
         */
        public boolean identifying() {
            return identifying;
        }

        /**
         * Whether a SAF-TE slot is ready for its device's removal.
         *
         * @return true when it is; false for SES
         */
        public boolean readyForRemoval() {
            return readyForRemoval;
        }
    }

    /** One fan. */
    public static final class Fan {
        private final int index;
        private final int statusCode;
        private final ElementState state;

        Fan(int index, int statusCode, boolean safte) {
            this.index = index;
            this.statusCode = statusCode;
            state = safte ? safteState(statusCode) : ElementState.ofSes(statusCode);
        }

        private static ElementState safteState(int code) {
            switch (code) {
                case 0x00:
                    return ElementState.OK;
                case 0x01:
                    return ElementState.MALFUNCTIONING;
                case 0x02:
                    return ElementState.NOT_INSTALLED;
                default:
                    return ElementState.UNKNOWN;
            }
        }

        /**
         * The fan's number, as {@link Enclosures#setFanSpeed} takes it.
         *
         * @return 0 to the fan count - 1
         */
        public int index() {
            return index;
        }

        /**
         * The fan's state.
         *
         * @return the state
         */
        public ElementState state() {
            return state;
        }

        /**
         * The status the processor reports: the SES element status code, or the SAF-TE fan status.
         *
         * @return 0 to 255
         */
        public int statusCode() {
            return statusCode;
        }
    }

    /** One power supply. */
    public static final class PowerSupply {
        private static final int SAFTE_OFF = 0x01;
        private static final int SAFTE_MALFUNCTIONING = 0x10;

        private final int index;
        private final int statusCode;
        private final ElementState state;
        private final boolean on;

        PowerSupply(int index, int statusCode, boolean safte, int sesByte3) {
            this.index = index;
            this.statusCode = statusCode;
            if (safte) {
                state = statusCode == 0x20 ? ElementState.NOT_INSTALLED
                        : (statusCode & ~(SAFTE_OFF | SAFTE_MALFUNCTIONING)) != 0 ? ElementState.UNKNOWN
                        : (statusCode & SAFTE_MALFUNCTIONING) != 0 ? ElementState.MALFUNCTIONING : ElementState.OK;
                on = state != ElementState.NOT_INSTALLED && state != ElementState.UNKNOWN && (statusCode & SAFTE_OFF) == 0;
            } else {
                state = ElementState.ofSes(statusCode);
                on = (sesByte3 & SES_SUPPLY_OFF) == 0 && state != ElementState.NOT_INSTALLED;
            }
        }

        /**
         * The supply's number, as {@link Enclosures#switchPowerSupply} takes it.
         *
         * @return 0 to the supply count - 1
         */
        public int index() {
            return index;
        }

        /**
         * The supply's state.
         *
         * @return the state
         */
        public ElementState state() {
            return state;
        }

        /**
         * Whether the supply is switched on.
         *
         * @return true when it is (SES: its element's off bit is clear)
         */
        public boolean on() {
            return on;
        }

        /**
         * The status the processor reports: the SES element status code, or the SAF-TE supply status.
         *
         * @return 0 to 255
         */
        public int statusCode() {
            return statusCode;
        }
    }

    /** One temperature sensor. */
    public static final class TemperatureSensor {
        private static final double FAHRENHEIT_ZERO = 32;
        private static final double CELSIUS_PER_FAHRENHEIT = 5.0 / 9.0;
        // The bits of a SES temperature element's byte 3 that say which threshold it is past.
        private static final int OVER_FAILURE = 0x08;
        private static final int OVER_WARNING = 0x04;
        private static final int UNDER_FAILURE = 0x02;
        private static final int UNDER_WARNING = 0x01;

        /** Where a temperature stands against the enclosure's thresholds. */
        public enum Limit {
            /** Within every threshold. */
            WITHIN,
            /** Above the high warning threshold. */
            OVER_WARNING,
            /** Above the high failure threshold. */
            OVER_FAILURE,
            /** Below the low warning threshold. */
            UNDER_WARNING,
            /** Below the low failure threshold. */
            UNDER_FAILURE,
            /** Not reported: the bridge hands over no threshold flags of a SAF-TE processor. */
            UNREPORTED
        }

        private final int index;
        private final int value;
        private final boolean celsius;
        private final Limit limit;

        TemperatureSensor(int index, int value, boolean celsius, Limit limit) {
            this.index = index;
            this.value = value;
            this.celsius = celsius;
            this.limit = limit;
        }

        /** The limit a SES sensor's status element byte 3 reports; a failure bit before a warning. */
        static Limit sesLimit(int byte3) {
            if ((byte3 & OVER_FAILURE) != 0) {
                return Limit.OVER_FAILURE;
            }
            if ((byte3 & UNDER_FAILURE) != 0) {
                return Limit.UNDER_FAILURE;
            }
            if ((byte3 & OVER_WARNING) != 0) {
                return Limit.OVER_WARNING;
            }
            return (byte3 & UNDER_WARNING) != 0 ? Limit.UNDER_WARNING : Limit.WITHIN;
        }

        /**
         * Whether the temperature is past one of the enclosure's thresholds, as a SES processor
         * flags it in the sensor's status.
         *
         * @return the limit passed, {@link Limit#WITHIN}, or {@link Limit#UNREPORTED} for SAF-TE
         */
        public Limit limit() {
            return limit;
        }

        /**
         * The sensor's number.
         *
         * @return 0 to the sensor count - 1
         */
        public int index() {
            return index;
        }

        /**
         * The temperature as the processor reports it.
         *
         * @return degrees Celsius when {@link #celsius()}, else degrees Fahrenheit
         */
        public int value() {
            return value;
        }

        /**
         * Whether {@link #value()} is in degrees Celsius (always for SES; as the SAF-TE processor says).
         *
         * @return true for Celsius, false for Fahrenheit
         */
        public boolean celsius() {
            return celsius;
        }

        /**
         * The temperature in degrees Celsius, whichever unit the processor reports it in.
         *
         * @return {@link #value()}, converted from Fahrenheit when {@link #celsius()} is false
         */
        public double degreesCelsius() {
            return celsius ? value : (value - FAHRENHEIT_ZERO) * CELSIUS_PER_FAHRENHEIT;
        }
    }
}
