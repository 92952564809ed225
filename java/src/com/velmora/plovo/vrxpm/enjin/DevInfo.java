package com.velmora.plovo.vrxpm.enjin;

/**
 * One device (disk, array, hot spare or enclosure-services device), as nGetDevInfo reports it. The
 * bridge makes a new object for every call and stores it in {@code MarloDataProc.devInfo}. Its
 * values come from the engine's device record, the device's INQUIRY data, its geometry and caching
 * mode pages and the record of its RAID parent; a value the bridge could not read keeps the
 * constructor's 0 or false.
 */
public class DevInfo extends InfoRecord {
    // The status summary, set first, from the engine's four status bytes; left 0 when the engine
    // refuses the status refresh.

    /** The engine's display status byte. */
    public int displayStatus;
    /** The engine's main status byte (0 when the device is optimal). */
    public int devMainStatus;
    /** The engine's sub status byte, or the value the mapping sets for some states. */
    public int devSubStatus;
    /** The single summary status the application shows, mapped from the four status bytes. */
    public int devStatus;

    /** The device's engine tag. */
    public int tag;
    /** The SCSI peripheral device type: 0 a direct-access disk, 13 an enclosure-services device. */
    public short type;
    /** The tag of the device's controller. */
    public int hbaTag;
    /** The tag of the object that manages the device. */
    public int managerTag;
    /** The tag of the device's RAID parent (an array or a hot-spare set). */
    public int raidParentTag;
    /** The index of the device's controller. */
    public int hbaIndex;
    /** Device address: the controller number. */
    public byte addrHbaNum;
    /** Device address: the bus (channel) number. */
    public byte addrBusNum;
    /** Device address: the SCSI ID. */
    public byte addrId;
    /** Device address: the logical unit number. */
    public byte addrLun;
    /** The vendor identification, up to 8 characters. */
    public String vendorID;
    /** The product identification, up to 16 characters. */
    public String productID;
    /** The firmware revision. */
    public String fwRevision;
    /** The device's name (an array's name as set with setVRXName). */
    public String name;
    /** Megabytes of the whole device. */
    public int capacity;
    /** Bytes per block. */
    public int blockSize;
    /** The transfer speed the engine reports. */
    public int xferSpeed;
    // INQUIRY byte 7 masked, not 0/1 flags: 0 or 16, 0 or 8, 0 or 2.
    /** Synchronous transfer supported: 16, else 0. */
    public int syncXfer;
    /** Linked commands supported: 8, else 0. */
    public int linkedCmd;
    /** Command queuing supported: 2, else 0. */
    public int cmdQue;
    /** Heads, from the rigid disk geometry page (disks only). */
    public int numOfHeads;
    /** Cylinders, from the rigid disk geometry page (disks only). */
    public int numOfCylinders;
    /** Rotation rate, from the rigid disk geometry page (disks only). */
    public int rotationRate;
    /** True when the caching page could be read (read caching is then reported on). */
    public boolean readCache;
    /** True when the caching page has its write cache enabled. */
    public boolean writeCache;
    /** The bus speed the engine reports. */
    public int busSpeed;
    /** The bus width in bits: 16 for a wide bus, else 8. */
    public int busWidth;
    /** True for a SAF-TE enclosure processor. */
    public boolean isSafte;
    /** True for an SES enclosure processor or enclosure-services device. */
    public boolean isSes;
    /** The RAID type; 65535 when the device is not an array, 254 for a hot spare. */
    public int raidType;
    /** Kilobytes. */
    public int stripeSize;
    /** True when the engine protects the device (it must not be formatted). */
    public boolean isProtected;
    /** True when the device's caching page could be read. */
    public boolean attributesSupported;
    /** 1 when the device is S.M.A.R.T. capable, else 0. */
    public int smartDrive;
    /** Blocks beyond the space the host can use. */
    public int reservedSpaceAtEnd;
    /** True when the device holds an operating-system partition. */
    public boolean osPartExists;
    /** The first byte of the caching page's parameters. */
    public byte cacheFlags;
    /** The number of stripes (devices with a RAID parent). */
    public int numStripes;
    /**
     * True when the device's RAID parent is a hot-spare object (RAID type 254); false for a disk
     * whose own {@link #raidType} is 254 without such a parent. Left as constructed for a device
     * without a RAID parent.
     */
    public boolean isHotSpare;
    /** True when the device's RAID parent is an array that can lose a member. */
    public boolean allowFailure;
    /** True when the device is a member of an array. */
    public boolean isArray;
    /** True when the engine's main status is 0. */
    public boolean isOptimal;

    /** Makes an empty record; the bridge makes each one this way, then sets its fields. */
    public DevInfo() {
    }
}
