package com.velmora.plovo.vrxpm.enjin;

/** One device (disk, array, hot spare or enclosure-services device), as nGetDevInfo reports it. */
public class DevInfo extends InfoRecord {
    // Status summary set first, from the engine's four status bytes.
    public int displayStatus;
    public int devMainStatus;
    public int devSubStatus;
    public int devStatus;

    public int tag;
    public short type;
    public int hbaTag;
    public int managerTag;
    public int raidParentTag;
    public int hbaIndex;
    public byte addrHbaNum;
    public byte addrBusNum;
    public byte addrId;
    public byte addrLun;
    public String vendorID;
    public String productID;
    public String fwRevision;
    public String name;
    /** Megabytes of the whole device. */
    public int capacity;
    public int blockSize;
    public int xferSpeed;
    // INQUIRY byte 7 masked, not 0/1 flags: 0 or 16, 0 or 8, 0 or 2.
    public int syncXfer;
    public int linkedCmd;
    public int cmdQue;
    public int numOfHeads;
    public int numOfCylinders;
    public int rotationRate;
    public boolean readCache;
    public boolean writeCache;
    public int busSpeed;
    public int busWidth;
    public boolean isSafte;
    public boolean isSes;
    public int raidType;
    /** Kilobytes. */
    public int stripeSize;
    public boolean isProtected;
    public boolean attributesSupported;
    public int smartDrive;
    /** Blocks beyond the space the host can use. */
    public int reservedSpaceAtEnd;
    public boolean osPartExists;
    public byte cacheFlags;
    public int numStripes;
    public boolean isHotSpare;
    public boolean allowFailure;
    public boolean isArray;
    public boolean isOptimal;

    public DevInfo() {
    }
}
