package com.velmora.plovo.vrxpm.enjin;

/**
 * One enclosure, read from its SES or SAF-TE processor by nGetEncInfo, which stores it in
 * {@code MarloDataProc.encInfo} and the slots' SCSI IDs in {@code MarloDataProc.list}. Each kind of
 * processor sets only some of these fields; the others keep their defaults. The arrays hold one
 * element per fan, power supply, sensor or slot; a status is the SES element's status code, or the
 * SAF-TE processor's status value.
 */
public class EncInfo extends InfoRecord {
    /** The enclosure vendor identification (SES). */
    public String vendorID;
    /** The enclosure product identification (SES). */
    public String productID;
    /** The enclosure product revision level (SES). */
    public String fwRevision;
    /** "SES", or the SAF-TE processor's enclosure type text. */
    public String encType;
    /** The SAF-TE processor's enclosure type version text. */
    public String encTypeVersion;
    /** The enclosure's identifier: the SES logical identifier, or bytes 36 to 43 of the SAF-TE INQUIRY data. */
    public long enclosureID;

    /** The number of fans. */
    public int numFans;
    /** Each fan's status. */
    public byte[] fanStatus;
    /** Each fan's SES element byte 3. */
    public byte[] fanByte3;

    /** The number of power supplies. */
    public int numPwrSupplies;
    /** Each power supply's status. */
    public byte[] pwrSupplyStatus;
    /** Each power supply's SES element byte 2. */
    public byte[] powerSupplyByte2;
    /** Each power supply's SES element byte 3. */
    public byte[] powerSupplyByte3;

    /** The number of temperature sensors. */
    public int numTemps;
    /** Each sensor's temperature: degrees Celsius for SES, the processor's own value for SAF-TE. */
    public byte[] temperature;
    /** Each sensor's SES element byte 3. */
    public byte[] tempByte3;
    /** True when a SAF-TE processor reports its temperatures in degrees Celsius. */
    public boolean isCelsius;

    /** The number of device slots. */
    public int numSlots;
    /** Each slot's status. */
    public int[] slotStatus;
    /** Each slot's SCSI ID (the SES slot address). */
    public byte[] slotScsiId;
    /** Each slot's insertion count (SAF-TE). */
    public short[] slotInserts;
    /** Each slot's SES element byte 2. */
    public byte[] slotByte2;
    /** Each slot's SES element byte 3. */
    public byte[] slotByte3;
    /** Byte 1 of each slot's SES array device element. */
    public byte[] slotArrayByte1;

    /** 1 when the door is locked, else 0. */
    public byte doorLockStatus;
    /** True when the enclosure has a door lock. */
    public boolean doorLockInstalled;
    /** 1 when the speaker (audible alarm) is on, else 0. */
    public byte speakerStatus;
    /** True when the enclosure has a speaker (audible alarm). */
    public boolean speakerInstalled;

    /** The SAF-TE processor's power-on time counter. */
    public long powerOnTime;
    /** The SAF-TE processor's power-on cycle counter. */
    public long powerOnCycles;

    /** Makes an empty record; the bridge makes each one this way, then sets its fields. */
    public EncInfo() {
    }
}
