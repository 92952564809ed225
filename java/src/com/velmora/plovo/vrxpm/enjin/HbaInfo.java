package com.velmora.plovo.vrxpm.enjin;

/**
 * One RAID controller, as nGetHbaInfo reports it. The bridge makes a new object for every call and
 * stores it in {@code MarloDataProc.hbaInfo}, beside the controller's {@code busInfo} and
 * {@code batteryInfo}. Its values come from the controller's information record, its memory banks,
 * temperature and non-volatile settings; a value the bridge could not read keeps the constructor's.
 */
public class HbaInfo extends InfoRecord {
    /** The controller's engine tag. */
    public int tag;
    /** The controller type the engine reports. */
    public short type;
    /** The driver's number for the controller. */
    public int driverHbaNum;
    /** The controller number used in device addresses. */
    public short addrHbaNum;
    /** The number of channels (buses). */
    public byte numChannels;
    /** The vendor identification. */
    public String vendorID;
    /** The product identification. */
    public String productID;
    /** The firmware revision. */
    public String fwRevision;
    /** The host bus type: 0 ISA, 1 EISA, any other value PCI. */
    public byte hostBusType;
    /** True when the controller is in manual JBOD mode. */
    public boolean manualJbodMode;
    /** True when the first channel is an ATA channel. */
    public boolean isATA;
    /**
     * True when the controller has an audible alarm. It starts true because the bridge only ever
     * clears it: the controller record has a bit for "no alarm" and none for "an alarm", so the
     * bridge sets false when that bit is set and leaves the field as constructed otherwise.
     */
    public boolean hasAlarm = true;
    /**
     * The controller's I/O address: 16 bits for an ISA or EISA controller, else the record's 32-bit
     * value, negative from 80000000h on (read it with {@code Integer.toUnsignedLong}).
     */
    public int ioAddress;
    /** The host bus, e.g. "PCI" or "PCI-X, 64". */
    public String busType;
    /** The interrupt number (0 to 15). */
    public byte irqNum;
    /** True for a level-triggered interrupt. */
    public boolean irqLevel;
    /** True when the controller uses DMA. */
    public boolean dma;
    /** The host bus speed as text (a number of MB/s, or the controller's own text). */
    public String hostBusSpeed;
    /** True for an EATA controller (the fifth character of its product identification is at most "4"). */
    public boolean eata;
    /** The controller's memory size, as the engine reports it. */
    public int memSize;
    /** The installed module list. */
    public short moduleList;
    /** Memory bank 0 (low 16 bits of the engine's value). */
    public int memBank0;
    /** Memory bank 1 (low 16 bits of the engine's value). */
    public int memBank1;
    /** Memory bank 2 (low 16 bits of the engine's value). */
    public int memBank2;
    /** Memory bank 3 (low 16 bits of the engine's value). */
    public int memBank3;
    /** The most array components the controller supports. */
    public short maxComponents;
    /** The free RAID table entries. */
    public short freeRaidEntries;
    /** Set to true when every populated memory bank has ECC memory. */
    public boolean ECC_memory;
    /** True when the audible alarm is enabled in the controller's settings. */
    public boolean alarmEnabled;
    /** True when the alarm is sounding. */
    public boolean alarmOn;
    /** The controller's temperature, as the engine reports it. */
    public long currTemperature;
    /** The controller's serial number, from its settings. */
    public String serialNumber;
    /** 0, 1 or 2, from the termination masks of the controller settings. */
    public int terminationState;

    /** Makes an empty record; the bridge makes each one this way, then sets its fields. */
    public HbaInfo() {
    }
}
