package com.velmora.plovo.vrxpm.enjin;

/** One RAID controller, as nGetHbaInfo reports it. */
public class HbaInfo extends InfoRecord {
    public int tag;
    public short type;
    public int driverHbaNum;
    public short addrHbaNum;
    public byte numChannels;
    public String vendorID;
    public String productID;
    public String fwRevision;
    public byte hostBusType;
    public boolean manualJbodMode;
    public boolean isATA;
    public boolean hasAlarm;
    public int ioAddress;
    public String busType;
    public byte irqNum;
    public boolean irqLevel;
    public boolean dma;
    public String hostBusSpeed;
    public boolean eata;
    public int memSize;
    public short moduleList;
    public int memBank0;
    public int memBank1;
    public int memBank2;
    public int memBank3;
    public short maxComponents;
    public short freeRaidEntries;
    public boolean ECC_memory;
    public boolean alarmEnabled;
    public boolean alarmOn;
    public long currTemperature;
    public String serialNumber;
    /** 0, 1 or 2, from the termination masks of the controller settings. */
    public int terminationState;

    public HbaInfo() {
    }
}
