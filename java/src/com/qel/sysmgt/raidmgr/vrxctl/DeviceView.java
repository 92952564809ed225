package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Device;
import com.qel.sysmgt.raidmgr.api.ObjectKind;
import com.qel.sysmgt.raidmgr.api.RaidArray;
import com.qel.sysmgt.raidmgr.api.RaidLevel;
import java.util.ArrayList;
import java.util.List;

/**
 * A device as people read it and as the JSON documents carry it: a disk, a hot spare, an enclosure
 * processor, or an array as the logical disk it presents (with its level, which the array's
 * sub-arrays tell: a RAID 10 is a RAID 0 over mirrors).
 */
record DeviceView(Device device, RaidLevel level) {
    /** A device that is no array. */
    static DeviceView of(Device device) {
        return new DeviceView(device, null);
    }

    static DeviceView of(RaidArray array) {
        return new DeviceView(array.device(), array.level());
    }

    /** Every array and sub-array as a device, each sub-array before its array. */
    static List<DeviceView> ofArrays(List<RaidArray> arrays) {
        List<DeviceView> views = new ArrayList<>();
        for (RaidArray array : arrays) {
            views.addAll(ofArrays(array.subArrays()));
            views.add(of(array));
        }
        return views;
    }

    boolean isArray() {
        return device.kind() == ObjectKind.ARRAY;
    }

    /** "raid5", or null for a device that is no array. */
    String levelWord() {
        return level == null ? null : Words.level(level);
    }

    /** The kind for a table: the level of an array ("raid10"), else the kind. */
    String kindText() {
        return isArray() ? levelWord() : Words.kind(device.kind());
    }

    /** The size for a table: "-" for an enclosure processor, which has no space of its own. */
    String size() {
        return device.kind() == ObjectKind.ENCLOSURE ? "-" : Units.bytes(device.capacityBytes());
    }

    /** controller:channel:id:lun, or "-" for an array, which is no device on a channel. */
    String address() {
        return isArray() ? "-" : device.address();
    }

    /** The array the device is a member of, or "-". */
    String parent() {
        return device.isArrayMember() ? Tags.text(device.parentTag()) : "-";
    }

    /** The fields of the devices list. */
    Json.Obj summary() {
        return Json.object().put("tag", Tags.number(device.tag())).put("kind", Words.kind(device.kind()))
                .put("level", levelWord())
                .put("address", isArray() ? null : Json.object().put("controller", device.controllerNumber())
                        .put("channel", device.bus()).put("id", device.id()).put("lun", device.lun()))
                .put("vendor", device.vendor().strip()).put("product", device.product().strip())
                .put("name", device.name()).put("capacityMB", device.capacityBytes() / Units.MEGABYTE)
                .put("state", DeviceStatus.of(device).json())
                .put("array", device.isArrayMember() ? Tags.number(device.parentTag()) : null);
    }

    /** Every field of the device. */
    Json.Obj details() {
        return summary().put("firmware", device.firmware().strip()).put("scsiType", device.scsiType())
                .put("controller", Tags.number(device.controllerTag())).put("blockSizeBytes", device.blockSize())
                .put("raidType", device.raidType()).put("stripeSizeKB", device.stripeBytes() / Units.KILOBYTE)
                .put("stripes", device.stripes()).put("reservedBlocksAtEnd", device.reservedBlocks())
                .put("protected", device.isProtected()).put("partition", device.hasPartition())
                .put("readCache", device.readCache()).put("writeCache", device.writeCache())
                .put("smart", device.smartCapable()).put("transferSpeed", device.transferSpeed())
                .put("busSpeed", device.busSpeed()).put("busWidthBits", device.busWidth())
                .put("geometry", Json.object().put("heads", device.heads()).put("cylinders", device.cylinders())
                        .put("rotationRpm", device.rotationRate()));
    }

    Table detailsTable() {
        return Table.fields()
                .field("tag", Tags.text(device.tag()) + String.format(" (0x%08X)", device.tag()))
                .field("kind", kindText())
                .field("name", device.name())
                .field("state", DeviceStatus.of(device).text())
                .field("address", address() + " on controller " + Tags.text(device.controllerTag()))
                .field("vendor", device.vendor())
                .field("product", device.product())
                .field("firmware", device.firmware())
                .field("capacity", Units.capacity(device.capacityBytes()))
                .field("block size", Units.byteCount(device.blockSize()))
                .field("reserved at end", Units.blocks(device.reservedBlocks()))
                .field("array", parent())
                .field("stripe size", Units.kilobytes(device.stripeBytes() / Units.KILOBYTE))
                .field("stripes", device.stripes())
                .field("protected", Words.yesNo(device.isProtected()))
                .field("partition", Words.yesNo(device.hasPartition()))
                .field("read cache", Words.onOff(device.readCache()))
                .field("write cache", Words.onOff(device.writeCache()))
                .field("S.M.A.R.T.", Words.yesNo(device.smartCapable()))
                .field("geometry", device.heads() + " heads, " + device.cylinders() + " cylinders, "
                        + device.rotationRate() + " rpm");
    }

    /** The columns of a device list. */
    static Table table() {
        return new Table(">TAG", "KIND", "ADDRESS", "VENDOR", "PRODUCT", ">SIZE", "STATE", "ARRAY", "NAME");
    }

    void addTo(Table table) {
        table.row(Tags.text(device.tag()), kindText(), address(), device.vendor(), device.product(), size(),
                DeviceStatus.of(device).text(), parent(), device.name());
    }
}
