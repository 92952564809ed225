package com.qel.sysmgt.raidmgr.vrxctl;

import com.velmora.plovo.vrxpm.enjin.DevInfo;

/** A device's information as people read it and as the JSON documents carry it. */
final class DeviceView {
    private static final int RAID_NONE = 0xFFFF;
    private static final int RAID_HOT_SPARE = 0xFE;

    private DeviceView() {
    }

    /** disk, spare, enclosure, or the RAID level of an array ("raid5"). */
    static String kind(DevInfo info) {
        if (isEnclosure(info)) {
            return "enclosure";
        }
        if (isSpare(info)) {
            return "spare";
        }
        return isRaid(info) ? "raid" + (info.raidType & 0xFFFF) : "disk";
    }

    /** The size for a table: "-" for an enclosure processor, which has no space of its own. */
    static String size(DevInfo info) {
        return isEnclosure(info) ? "-" : Units.megabytes(Integer.toUnsignedLong(info.capacity));
    }

    /** A RAID device, as the bridge's status mapping counts it: RAID type neither FFFFh nor FEh. */
    static boolean isRaid(DevInfo info) {
        int raidType = info.raidType & 0xFFFF;
        return raidType != RAID_NONE && raidType != RAID_HOT_SPARE;
    }

    /** An enclosure processor: SES or SAF-TE. */
    static boolean isEnclosure(DevInfo info) {
        return info.isSes || info.isSafte;
    }

    /** A hot spare's disk (its RAID parent is of type FEh), or the hot spare object itself. */
    static boolean isSpare(DevInfo info) {
        return info.isHotSpare || (info.raidType & 0xFFFF) == RAID_HOT_SPARE;
    }

    /** controller:channel:id:lun, or "-" for an array, which is no device on a channel. */
    static String address(DevInfo info) {
        if (isRaid(info)) {
            return "-";
        }
        return unsigned(info.addrHbaNum) + ":" + unsigned(info.addrBusNum) + ":" + unsigned(info.addrId) + ":"
                + unsigned(info.addrLun);
    }

    /** The fields of the devices list. */
    static Json.Obj summary(DevInfo info) {
        return Json.object().put("tag", Tags.number(info.tag)).put("kind", kind(info)).put("address", isRaid(info) ? null : addressJson(info))
                .put("vendor", info.vendorID).put("product", info.productID).put("name", info.name)
                .put("capacityMB", Integer.toUnsignedLong(info.capacity)).put("state", DeviceStatus.of(info).json())
                .put("array", info.isArray ? Tags.number(info.raidParentTag) : null);
    }

    static Json.Obj details(DevInfo info) {
        return summary(info).put("firmware", info.fwRevision).put("type", info.type)
                .put("controllerTag", Tags.number(info.hbaTag)).put("blockSize", info.blockSize)
                .put("raidType", info.raidType & 0xFFFF).put("stripeSizeKB", info.stripeSize)
                .put("numStripes", info.numStripes).put("reservedBlocksAtEnd", Integer.toUnsignedLong(info.reservedSpaceAtEnd))
                .put("protected", info.isProtected).put("partition", info.osPartExists)
                .put("readCache", info.readCache).put("writeCache", info.writeCache).put("smart", info.smartDrive != 0)
                .put("hotSpare", info.isHotSpare).put("transferSpeed", info.xferSpeed)
                .put("busSpeed", info.busSpeed).put("busWidth", info.busWidth)
                .put("geometry", Json.object().put("heads", info.numOfHeads).put("cylinders", info.numOfCylinders)
                        .put("rotationRate", info.rotationRate));
    }

    static Table detailsTable(DevInfo info) {
        long capacity = Integer.toUnsignedLong(info.capacity);
        return Table.fields()
                .field("tag", Tags.text(info.tag) + String.format(" (0x%08X)", info.tag))
                .field("kind", kind(info))
                .field("name", info.name)
                .field("state", DeviceStatus.of(info).text())
                .field("address", address(info) + " on controller " + Tags.text(info.hbaTag))
                .field("vendor", info.vendorID)
                .field("product", info.productID)
                .field("firmware", info.fwRevision)
                .field("capacity", Units.megabytes(capacity) + " (" + capacity + " MB)")
                .field("block size", Units.bytes(info.blockSize))
                .field("reserved at end", Units.blocks(Integer.toUnsignedLong(info.reservedSpaceAtEnd)))
                .field("array", info.isArray ? Tags.text(info.raidParentTag) : "-")
                .field("stripe size", Units.kilobytes(info.stripeSize))
                .field("stripes", info.numStripes)
                .field("protected", yesNo(info.isProtected))
                .field("partition", yesNo(info.osPartExists))
                .field("read cache", onOff(info.readCache))
                .field("write cache", onOff(info.writeCache))
                .field("S.M.A.R.T.", yesNo(info.smartDrive != 0))
                .field("geometry", info.numOfHeads + " heads, " + info.numOfCylinders + " cylinders, "
                        + info.rotationRate + " rpm");
    }

    private static Json.Obj addressJson(DevInfo info) {
        return Json.object().put("controller", unsigned(info.addrHbaNum)).put("channel", unsigned(info.addrBusNum))
                .put("id", unsigned(info.addrId)).put("lun", unsigned(info.addrLun));
    }

    private static int unsigned(byte value) {
        return Byte.toUnsignedInt(value);
    }

    private static String yesNo(boolean value) {
        return value ? "yes" : "no";
    }

    private static String onOff(boolean value) {
        return value ? "on" : "off";
    }
}
