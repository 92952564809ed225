package com.qel.sysmgt.raidmgr.api;

import com.velmora.plovo.vrxpm.enjin.DevInfo;

/**
 * A device as the engine reported it: a disk, a hot spare, an enclosure processor, or an array seen
 * as the logical disk it presents (for its members and task see {@link RaidArray}). A snapshot.
 */
public final class Device {
    private final int tag;
    private final ObjectKind kind;
    private final DeviceState state;
    private final int displayStatus;
    private final int mainStatus;
    private final int subStatus;
    private final int mappedStatus;
    private final int scsiType;
    private final int controllerTag;
    private final int controllerNumber;
    private final int bus;
    private final int id;
    private final int lun;
    private final String vendor;
    private final String product;
    private final String firmware;
    private final String name;
    private final long capacityBytes;
    private final int blockSize;
    private final long reservedBlocks;
    private final boolean arrayMember;
    private final int parentTag;
    private final int raidType;
    private final long stripeBytes;
    private final long stripes;
    private final boolean protectedDevice;
    private final boolean partition;
    private final boolean readCache;
    private final boolean writeCache;
    private final boolean smartCapable;
    private final int heads;
    private final int cylinders;
    private final int rotationRate;
    private final int transferSpeed;
    private final int busSpeed;
    private final int busWidth;

    Device(DevInfo d) {
        tag = d.tag;
        kind = ObjectKind.of(d);
        state = DeviceState.of(d);
        displayStatus = d.displayStatus;
        mainStatus = d.devMainStatus;
        subStatus = d.devSubStatus;
        mappedStatus = d.devStatus;
        scsiType = d.type & 0xFFFF;
        controllerTag = d.hbaTag;
        controllerNumber = d.addrHbaNum & 0xFF;
        bus = d.addrBusNum & 0xFF;
        id = d.addrId & 0xFF;
        lun = d.addrLun & 0xFF;
        vendor = d.vendorID;
        product = d.productID;
        firmware = d.fwRevision;
        name = d.name;
        capacityBytes = Units.megabytes(d.capacity);
        blockSize = d.blockSize;
        reservedBlocks = Text.unsigned(d.reservedSpaceAtEnd);
        arrayMember = d.isArray;
        parentTag = d.raidParentTag;
        raidType = d.raidType & 0xFFFF;
        stripeBytes = Units.kilobytes(d.stripeSize);
        stripes = Text.unsigned(d.numStripes);
        protectedDevice = d.isProtected;
        partition = d.osPartExists;
        readCache = d.readCache;
        writeCache = d.writeCache;
        smartCapable = d.smartDrive != 0;
        heads = d.numOfHeads;
        cylinders = d.numOfCylinders;
        rotationRate = d.rotationRate;
        transferSpeed = d.xferSpeed;
        busSpeed = d.busSpeed;
        busWidth = d.busWidth;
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
     * What the device is.
     *
     * @return DISK, HOT_SPARE, ENCLOSURE, ARRAY or OTHER_DEVICE
     */
    public ObjectKind kind() {
        return kind;
    }

    /**
     * The device's state.
     *
     * @return the state; {@link DeviceState#UNKNOWN} for status bytes it has no state for
     */
    public DeviceState state() {
        return state;
    }

    /**
     * The engine's display status byte.
     *
     * @return 0 to 255
     */
    public int displayStatus() {
        return displayStatus;
    }

    /**
     * The engine's main status byte (0 when the device is optimal).
     *
     * @return 0 to 255
     */
    public int mainStatus() {
        return mainStatus;
    }

    /**
     * The engine's sub status byte, or 15 where the bridge marks a device that is not there.
     *
     * @return 0 to 255
     */
    public int subStatus() {
        return subStatus;
    }

    /**
     * The bridge's summary of the status bytes, from which {@link #state()} is read.
     *
     * @return 0 to 5
     */
    public int mappedStatus() {
        return mappedStatus;
    }

    /**
     * The SCSI peripheral device type.
     *
     * @return 0 for a direct-access disk, 13 for an enclosure-services device
     */
    public int scsiType() {
        return scsiType;
    }

    /**
     * The tag of the device's controller.
     *
     * @return the tag
     */
    public int controllerTag() {
        return controllerTag;
    }

    /**
     * The device address: controller number, channel, SCSI ID and LUN.
     *
     * @return for example "0:1:2:0"
     */
    public String address() {
        return controllerNumber + ":" + bus + ":" + id + ":" + lun;
    }

    /**
     * The controller number of the device address.
     *
     * @return 0 to 255
     */
    public int controllerNumber() {
        return controllerNumber;
    }

    /**
     * The channel (bus) of the device address.
     *
     * @return 0 to 255
     */
    public int bus() {
        return bus;
    }

    /**
     * The SCSI ID of the device address.
     *
     * @return 0 to 255
     */
    public int id() {
        return id;
    }

    /**
     * The logical unit number of the device address.
     *
     * @return 0 to 255
     */
    public int lun() {
        return lun;
    }

    /**
     * The vendor identification.
     *
     * @return the text, up to 8 characters
     */
    public String vendor() {
        return vendor;
    }

    /**
     * The product identification.
     *
     * @return the text, up to 16 characters
     */
    public String product() {
        return product;
    }

    /**
     * The firmware revision.
     *
     * @return the text
     */
    public String firmware() {
        return firmware;
    }

    /**
     * The device's name (an array's name).
     *
     * @return the name, empty for none
     */
    public String name() {
        return name;
    }

    /**
     * The size of the whole device.
     *
     * @return bytes
     */
    public long capacityBytes() {
        return capacityBytes;
    }

    /**
     * The block size.
     *
     * @return bytes per block
     */
    public int blockSize() {
        return blockSize;
    }

    /**
     * The blocks beyond the space the host can use.
     *
     * @return the count of blocks
     */
    public long reservedBlocks() {
        return reservedBlocks;
    }

    /**
     * Whether the device is a member of an array (a disk of an array, or a sub-array).
     *
     * @return true when it is
     */
    public boolean isArrayMember() {
        return arrayMember;
    }

    /**
     * The tag of the device's RAID parent: its array when {@link #isArrayMember()}.
     *
     * @return the tag, 0 for none
     */
    public int parentTag() {
        return parentTag;
    }

    /**
     * The engine's RAID type code.
     *
     * @return 0, 1 or 5 for an array, 254 for a hot spare, 65535 for a device that is neither
     */
    public int raidType() {
        return raidType;
    }

    /**
     * The stripe size of the device's array (or of the array itself).
     *
     * @return bytes, 0 for none
     */
    public long stripeBytes() {
        return stripeBytes;
    }

    /**
     * The number of stripes (devices with a RAID parent).
     *
     * @return the count
     */
    public long stripes() {
        return stripes;
    }

    /**
     * Whether the engine protects the device: it must not be formatted.
     *
     * @return true when it does
     */
    public boolean isProtected() {
        return protectedDevice;
    }

    /**
     * Whether the device holds an operating-system partition.
     *
     * @return true when it does
     */
    public boolean hasPartition() {
        return partition;
    }

    /**
     * Whether read caching is on (the caching page could be read).
     *
     * @return true when it is
     */
    public boolean readCache() {
        return readCache;
    }

    /**
     * Whether the write cache is on.
     *
     * @return true when it is
     */
    public boolean writeCache() {
        return writeCache;
    }

    /**
     * Whether the device is S.M.A.R.T. capable.
     *
     * @return true when it is
     */
    public boolean smartCapable() {
        return smartCapable;
    }

    /**
     * Heads, from the rigid disk geometry page.
     *
     * @return the count, 0 when not read
     */
    public int heads() {
        return heads;
    }

    /**
     * Cylinders, from the rigid disk geometry page.
     *
     * @return the count, 0 when not read
     */
    public int cylinders() {
        return cylinders;
    }

    /**
     * The rotation rate, from the rigid disk geometry page.
     *
     * @return revolutions per minute, 0 when not read
     */
    public int rotationRate() {
        return rotationRate;
    }

    /**
     * The transfer speed the engine reports.
     *
     * @return the speed
     */
    public int transferSpeed() {
        return transferSpeed;
    }

    /**
     * The bus speed the engine reports.
     *
     * @return the speed
     */
    public int busSpeed() {
        return busSpeed;
    }

    /**
     * The bus width.
     *
     * @return 16 or 8 bits
     */
    public int busWidth() {
        return busWidth;
    }

    /** "514 disk 1:0:1:0 optimal VRXSIM Free disk 1". */
    @Override
    public String toString() {
        return Text.tag(tag) + " " + Text.word(kind) + " " + address() + " "
                + state.word() + " " + vendor + " " + product;
    }
}
