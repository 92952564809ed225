package com.velmora.plovo.vrxpm.enjin;

/**
 * One enclosure, read from its SES or SAF-TE processor. Each kind of processor sets only some of
 * these fields; the others keep their defaults.
 */
public class EncInfo extends InfoRecord {
    public String vendorID;
    public String productID;
    public String fwRevision;
    /** "SES", or the SAF-TE processor's enclosure type text. */
    public String encType;
    public String encTypeVersion;
    public long enclosureID;

    public int numFans;
    public byte[] fanStatus;
    public byte[] fanByte3;

    public int numPwrSupplies;
    public byte[] pwrSupplyStatus;
    public byte[] powerSupplyByte2;
    public byte[] powerSupplyByte3;

    public int numTemps;
    public byte[] temperature;
    public byte[] tempByte3;
    public boolean isCelsius;

    public int numSlots;
    public int[] slotStatus;
    public byte[] slotScsiId;
    public short[] slotInserts;
    public byte[] slotByte2;
    public byte[] slotByte3;
    public byte[] slotArrayByte1;

    public byte doorLockStatus;
    public boolean doorLockInstalled;
    public byte speakerStatus;
    public boolean speakerInstalled;

    public long powerOnTime;
    public long powerOnCycles;

    public EncInfo() {
    }
}
