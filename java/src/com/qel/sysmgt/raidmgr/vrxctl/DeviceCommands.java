package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import com.velmora.plovo.vrxpm.enjin.DevInfo;
import java.util.ArrayList;
import java.util.List;

/** Commands on physical devices and the device view of arrays. */
final class DeviceCommands {
    private static final long FORMAT_POLL_MILLIS = 100;
    private static final long FORMAT_COMPLETE = 100;
    private static final String FORMAT_QUERY_FAILED = "JNI.nFormatProgress(): Get Progress of format failed";
    private static final int SMART_VALUES = 8;
    private static final int CACHE_SETTINGS = 5;
    private static final int CACHE_WRITE_SWITCH = 1;

    private DeviceCommands() {
    }

    static void register(CommandTable table) {
        table.add("devices", "", "every device and array, members included", "vrxctl devices", DeviceCommands::devices);
        table.add("device", "TAG", "every field of one device", "vrxctl device 257", DeviceCommands::device);
        table.add("blink", "TAG", "refresh the status of a device", "vrxctl blink 257", DeviceCommands::blink);
        table.add("fail", "TAG [--yes]", "force a device to the failed state", "vrxctl fail 259 --yes",
                DeviceCommands::fail);
        table.add("optimize", "TAG", "force a device back to the optimal state", "vrxctl optimize 259",
                DeviceCommands::optimize);
        table.add("eject", "TAG", "eject the medium of a removable device", "vrxctl eject 257", DeviceCommands::eject);
        table.add("tur", "TAG", "test whether a device is ready (exit 0 when it is)", "vrxctl tur 257",
                DeviceCommands::testUnitReady);
        table.add("smart", "TAG", "the informational exceptions (S.M.A.R.T.) mode data of a device",
                "vrxctl smart 257", DeviceCommands::smart);
        table.add("capacity", "TAG", "the space the host can use on a device", "vrxctl capacity 257",
                DeviceCommands::capacity);
        table.add("cache", "TAG on|off", "switch the write cache of a device", "vrxctl cache 258 on",
                DeviceCommands::cache);
        table.add("format", "TAG [--yes] [--force] [--no-wait]", "low-level format a disk and follow it",
                "vrxctl format 258 --yes", DeviceCommands::format);
        table.add("format-status", "TAG", "whether a disk is formatting", "vrxctl format-status 258",
                DeviceCommands::formatStatus);
    }

    private static void devices(Call call) throws CommandFailure {
        List<DevInfo> devices = new ArrayList<>();
        for (int tag : call.list(bridge -> bridge.nIdPhysicals(0, true, false), "physical devices")) {
            devices.add(call.device(tag));
        }
        for (int tag : call.list(bridge -> bridge.nIdLogicals(0), "arrays")) {
            devices.add(call.device(tag));
        }
        Table table = new Table(">TAG", "KIND", "ADDRESS", "VENDOR", "PRODUCT", ">SIZE", "STATE", "ARRAY", "NAME");
        List<Object> document = new ArrayList<>();
        for (DevInfo info : devices) {
            table.row(Tags.text(info.tag), DeviceView.kind(info), DeviceView.address(info), info.vendorID,
                    info.productID, DeviceView.size(info),
                    DeviceStatus.of(info).text(), info.isArray ? Tags.text(info.raidParentTag) : "-", info.name);
            document.add(DeviceView.summary(info));
        }
        call.answer(document, table);
    }

    private static void device(Call call) throws CommandFailure {
        DevInfo info = call.device(call.tag("TAG"));
        call.answer(DeviceView.details(info), DeviceView.detailsTable(info));
    }

    private static void blink(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        call.require(call.bridge().nBlinkDrive(tag, 0), tag, "cannot refresh the status of " + Tags.text(tag));
        done(call, tag, "status refreshed");
    }

    private static void fail(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        call.confirm("force " + Tags.text(tag) + " to the failed state?");
        call.require(call.bridge().nFailDrive(tag, 0), tag, "cannot fail " + Tags.text(tag));
        done(call, tag, "failed");
    }

    private static void optimize(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        call.require(call.bridge().nOptimizeDrive(tag, 0), tag, "cannot optimize " + Tags.text(tag));
        done(call, tag, "optimal");
    }

    private static void eject(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        call.require(call.bridge().nEjectMedia(tag, 0), tag, "cannot eject the medium of " + Tags.text(tag));
        done(call, tag, "medium ejected");
    }

    private static void testUnitReady(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        call.requireStatus(call.bridge().nTestUnitReady(tag), tag, Tags.text(tag) + " is not ready");
        call.answer(Json.object().put("tag", Tags.number(tag)).put("ready", true), () -> "ready\n");
    }

    private static void smart(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        long[] values = new long[SMART_VALUES];
        if (!call.bridge().nDeviceSmartInfo(tag, values)) {
            boolean supported = call.device(tag).smartDrive != 0;
            throw CommandFailure.operation(supported ? "cannot read the S.M.A.R.T. mode data of " + Tags.text(tag)
                    : Tags.text(tag) + " does not support S.M.A.R.T.");
        }
        SmartData smart = SmartData.of(values);
        call.answer(smart.json(tag), smart.table());
    }

    private static void capacity(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        long megabytes = Integer.toUnsignedLong(call.bridge().nGetDevCapacity(tag));
        // The bridge answers 0 for a failure as for an empty device: neither is usable space.
        call.require(megabytes != 0, tag, "no usable capacity reported for " + Tags.text(tag));
        call.answer(Json.object().put("tag", Tags.number(tag)).put("capacityMB", megabytes),
                () -> Units.megabytes(megabytes) + " (" + megabytes + " MB)\n");
    }

    private static void cache(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        boolean on = call.text("on|off").equals("on");
        long[] settings = new long[CACHE_SETTINGS];
        settings[CACHE_WRITE_SWITCH] = on ? 1 : 0;
        call.requireStatus(call.bridge().nSetCacheSettings(tag, settings), tag,
                "cannot switch the write cache of " + Tags.text(tag));
        done(call, tag, "write cache " + (on ? "on" : "off"));
    }

    private static void format(Call call) throws CommandFailure, InterruptedException {
        int tag = call.tag("TAG");
        DevInfo info = call.device(tag);
        call.refuseUnlessForced(info.isProtected, Tags.text(tag) + " is protected");
        call.refuseUnlessForced(info.osPartExists, Tags.text(tag) + " holds a partition");
        call.confirm("format " + Tags.text(tag) + " (" + info.vendorID + " " + info.productID + ", "
                + Units.megabytes(Integer.toUnsignedLong(info.capacity)) + ")? Every block on it is lost.");
        call.requireStatus(call.bridge().nFormatDrive(tag, 0), tag, "cannot start the format of " + Tags.text(tag));
        if (call.flag("--no-wait")) {
            call.answer(formatDocument(tag, "started"),
                    () -> "format of " + Tags.text(tag) + " started; vrxctl format-status " + Tags.text(tag) + " follows it\n");
            return;
        }
        call.note("formatting " + Tags.text(tag) + " (the engine reports no percentage)");
        while (!formatComplete(call, tag)) {
            Thread.sleep(FORMAT_POLL_MILLIS);
        }
        call.answer(formatDocument(tag, "complete"), () -> "format of " + Tags.text(tag) + " complete\n");
    }

    private static void formatStatus(Call call) throws CommandFailure {
        int tag = call.tag("TAG");
        boolean formatting = !formatComplete(call, tag);
        call.answer(formatDocument(tag, formatting ? "formatting" : "idle"),
                () -> (formatting ? "formatting" : "no format running") + "\n");
    }

    /**
     * Whether the disk reports no format pending. Fails when the progress cannot be read or the disk
     * is not ready for another reason than a format, so that nothing waits for ever.
     */
    private static boolean formatComplete(Call call, int tag) throws CommandFailure {
        MarloDataProc bridge = call.bridge();
        int mark = call.context().session().traceMark();
        boolean complete = bridge.nFormatProgress(tag) == FORMAT_COMPLETE;
        for (String trace : call.context().session().tracesSince(mark)) {
            if (trace.startsWith(FORMAT_QUERY_FAILED)) {
                throw call.failure(tag, "cannot read the format progress of " + Tags.text(tag) + " (" + trace + ")");
            }
        }
        if (!complete) {
            DeviceStatus status = DeviceStatus.of(call.device(tag));
            if (!status.word().equals("formatting")) {
                throw CommandFailure.operation(Tags.text(tag) + " is not ready and not formatting: " + status.text());
            }
        }
        return complete;
    }

    private static Json.Obj formatDocument(int tag, String state) {
        return Json.object().put("tag", Tags.number(tag)).put("format", state);
    }

    /** The answer of a command that changes one device: "257: failed". */
    private static void done(Call call, int tag, String what) {
        call.answer(Json.object().put("tag", Tags.number(tag)).put("result", what), () -> Tags.text(tag) + ": " + what + "\n");
    }
}
