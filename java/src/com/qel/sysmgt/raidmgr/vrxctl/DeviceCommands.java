package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.Device;
import com.qel.sysmgt.raidmgr.api.Devices;
import com.qel.sysmgt.raidmgr.api.Job;
import com.qel.sysmgt.raidmgr.api.ObjectKind;
import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.SmartData;
import com.qel.sysmgt.raidmgr.api.VrxException;
import java.util.ArrayList;
import java.util.List;

/** Commands on physical devices and the device view of arrays. */
final class DeviceCommands {
    private DeviceCommands() {
    }

    /** An operation of the API on one device. */
    private interface Operation {
        void apply(Devices devices, int tag) throws VrxException;
    }

    static void register(CommandTable table) {
        table.add("devices", "", "every device and array, members included", "vrxctl devices", DeviceCommands::devices);
        table.add("device", "DEVICE_TAG", "every field of one device or array", "vrxctl device 257",
                DeviceCommands::device);
        table.add("blink", "DEVICE_TAG", "refresh the status of a device", "vrxctl blink 257",
                operation("DEVICE_TAG", Devices::refreshStatus, "status refreshed"));
        table.add("fail", "DISK_TAG [--yes] [--force]", "force a disk to the failed state", "vrxctl fail 259 --yes",
                DeviceCommands::fail);
        table.add("optimize", "DISK_TAG", "force a disk back to the optimal state", "vrxctl optimize 259",
                operation("DISK_TAG", Devices::optimize, "optimal"));
        table.add("eject", "DEVICE_TAG", "eject the medium of a removable device", "vrxctl eject 513",
                operation("DEVICE_TAG", Devices::eject, "medium ejected"));
        table.add("tur", "DEVICE_TAG", "test whether a device is ready (exit 0 when it is)", "vrxctl tur 257",
                DeviceCommands::testUnitReady);
        table.add("smart", "DISK_TAG", "the informational exceptions (S.M.A.R.T.) mode data of a disk",
                "vrxctl smart 257", DeviceCommands::smart);
        table.add("capacity", "DEVICE_TAG", "the space the host can use on a disk or array", "vrxctl capacity 257",
                DeviceCommands::capacity);
        table.add("cache", "DISK_TAG on|off", "switch the write cache of a disk", "vrxctl cache 258 on",
                DeviceCommands::cache);
        table.add("format", "DISK_TAG [--yes] [--force] [--no-wait] [--timeout SECONDS]",
                "low-level format a disk and follow it", "vrxctl format 258 --yes", DeviceCommands::format);
        table.add("format-status", "DISK_TAG", "whether a disk is formatting", "vrxctl format-status 258",
                DeviceCommands::formatStatus);
    }

    /** Every physical device, then every array (each sub-array before its array). */
    private static void devices(Call call) throws CommandFailure, VrxException {
        Session session = call.session();
        List<DeviceView> views = new ArrayList<>();
        for (Device device : call.warnIfCut(session.devices().list(), "physical devices")) {
            views.add(DeviceView.of(device));
        }
        views.addAll(DeviceView.ofArrays(call.warnIfCut(session.arrays().list(), "arrays")));
        Table table = DeviceView.table();
        List<Object> document = new ArrayList<>();
        for (DeviceView view : views) {
            view.addTo(table);
            document.add(view.summary());
        }
        call.answer(document, table);
    }

    private static void device(Call call) throws CommandFailure, VrxException {
        DeviceView view = view(call.session(), call.tag("DEVICE_TAG"));
        call.answer(view.details(), view.detailsTable());
    }

    /** A device, with its level when it is an array. */
    private static DeviceView view(Session session, int tag) throws VrxException {
        Device device = session.devices().get(tag);
        return device.kind() == ObjectKind.ARRAY ? DeviceView.of(session.arrays().get(tag)) : DeviceView.of(device);
    }

    /** A command that applies an operation to the device of its one place and says what it became. */
    private static CommandTable.Handler operation(String place, Operation operation, String result) {
        return call -> {
            int tag = call.tag(place);
            operation.apply(call.session().devices(), tag);
            call.done(tag, result);
        };
    }

    private static void fail(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("DISK_TAG");
        Devices devices = call.session().devices();
        refuseProtected(call, devices.get(tag));
        call.confirm("force " + Tags.text(tag) + " to the failed state?");
        devices.fail(tag);
        call.done(tag, "failed");
    }

    /** A protected disk, or one holding a partition, only with --force (declared as [--force]). */
    private static void refuseProtected(Call call, Device disk) throws CommandFailure {
        call.refuseUnlessForced(disk.isProtected(), Tags.text(disk.tag()) + " is protected");
        call.refuseUnlessForced(disk.hasPartition(), Tags.text(disk.tag()) + " holds a partition");
    }

    private static void testUnitReady(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("DEVICE_TAG");
        call.session().devices().checkReady(tag);
        call.answer(Json.object().put("tag", Tags.number(tag)).put("ready", true), () -> "ready\n");
    }

    private static void smart(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("DISK_TAG");
        SmartData smart = call.session().devices().smart(tag);
        call.answer(Json.object().put("tag", Tags.number(tag)).put("modeDataLengthBytes", smart.modeDataLength())
                .put("mediumType", smart.mediumType()).put("writeProtected", smart.writeProtected())
                .put("blockDescriptorLengthBytes", smart.blockDescriptorLength()).put("densityCode", smart.densityCode()),
                Table.fields().field("mode data length", Units.byteCount(smart.modeDataLength()))
                        .field("medium type", smart.mediumType())
                        .field("write protected", Words.yesNo(smart.writeProtected()))
                        .field("block descriptor length", Units.byteCount(smart.blockDescriptorLength()))
                        .field("density code", smart.densityCode()));
    }

    private static void capacity(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("DEVICE_TAG");
        long bytes = call.session().devices().usableBytes(tag);
        call.answer(Json.object().put("tag", Tags.number(tag)).put("capacityMB", bytes / Units.MEGABYTE),
                () -> Units.capacity(bytes) + "\n");
    }

    private static void cache(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("DISK_TAG");
        boolean on = call.text("on|off").equals("on");
        call.session().devices().setWriteCache(tag, on);
        call.done(tag, "write cache " + Words.onOff(on));
    }

    private static void format(Call call) throws CommandFailure, VrxException, InterruptedException {
        int tag = call.tag("DISK_TAG");
        Devices devices = call.session().devices();
        Device disk = devices.get(tag);
        if (disk.kind() == ObjectKind.DISK) {
            refuseProtected(call, disk);
            call.confirm("format " + Tags.text(tag) + " (" + disk.vendor() + " " + disk.product() + ", "
                    + Units.bytes(disk.capacityBytes()) + ")? Every block on it is lost.");
        }
        Job job = devices.format(tag);
        if (call.flag("--no-wait")) {
            call.answer(formatDocument(tag, "started"),
                    () -> "format of " + Tags.text(tag) + " started; vrxctl format-status " + Tags.text(tag) + " follows it\n");
            return;
        }
        call.await(job);
        call.answer(formatDocument(tag, "complete"), () -> "format of " + Tags.text(tag) + " complete\n");
    }

    private static void formatStatus(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("DISK_TAG");
        boolean formatting = call.session().devices().isFormatting(tag);
        call.answer(formatDocument(tag, formatting ? "formatting" : "idle"),
                () -> (formatting ? "formatting" : "no format running") + "\n");
    }

    private static Json.Obj formatDocument(int tag, String state) {
        return Json.object().put("tag", Tags.number(tag)).put("format", state);
    }
}
