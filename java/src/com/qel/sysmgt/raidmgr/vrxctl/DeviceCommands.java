package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.VrxException;
import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import com.velmora.plovo.vrxpm.enjin.DevInfo;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;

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
        table.add("blink", "TAG", "refresh the status of a device", "vrxctl blink 257",
                operation(MarloDataProc::nBlinkDrive, "cannot refresh the status of", "status refreshed"));
        table.add("fail", "TAG [--yes]", "force a device to the failed state", "vrxctl fail 259 --yes",
                DeviceCommands::fail);
        table.add("optimize", "TAG", "force a device back to the optimal state", "vrxctl optimize 259",
                operation(MarloDataProc::nOptimizeDrive, "cannot optimize", "optimal"));
        table.add("eject", "TAG", "eject the medium of a removable device", "vrxctl eject 513",
                operation(MarloDataProc::nEjectMedia, "cannot eject the medium of", "medium ejected"));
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

    /** Every listed device that answers; one that does not is named on stderr and fails the command. */
    private static void devices(Call call) throws CommandFailure {
        List<Integer> tags = new ArrayList<>();
        for (int tag : call.list(bridge -> bridge.nIdPhysicals(0, true, false), "physical devices")) {
            tags.add(tag);
        }
        for (int tag : call.list(bridge -> bridge.nIdLogicals(0), "arrays")) {
            tags.add(tag);
        }
        Table table = new Table(">TAG", "KIND", "ADDRESS", "VENDOR", "PRODUCT", ">SIZE", "STATE", "ARRAY", "NAME");
        List<Object> document = new ArrayList<>();
        int unanswered = 0;
        for (int tag : tags) {
            Optional<DevInfo> answered = call.answeredDevice(tag);
            if (answered.isEmpty()) {
                call.warn("no device information for " + Tags.text(tag));
                unanswered++;
                continue;
            }
            DevInfo info = answered.get();
            table.row(Tags.text(info.tag), DeviceView.kind(info), DeviceView.address(info), info.vendorID,
                    info.productID, DeviceView.size(info), DeviceStatus.of(info).text(),
                    info.isArray ? Tags.text(info.raidParentTag) : "-", info.name);
            document.add(DeviceView.summary(info));
        }
        call.answer(document, table);
        if (unanswered > 0) {
            throw CommandFailure.operation(unanswered + " of " + tags.size() + " devices gave no information");
        }
    }

    private static void device(Call call) throws CommandFailure {
        DevInfo info = call.device(call.tag("TAG"));
        call.answer(DeviceView.details(info), DeviceView.detailsTable(info));
    }

    /** A device operation of the bridge that answers whether the engine did it. */
    private interface Operation {
        boolean apply(MarloDataProc bridge, int tag, int ignored);
    }

    private static CommandTable.Handler operation(Operation operation, String failure, String result) {
        return call -> {
            int tag = call.tag("TAG");
            call.require(operation.apply(call.bridge(), tag, 0), tag, failure + " " + Tags.text(tag));
            call.done(tag, result);
        };
    }

    private static void fail(Call call) throws CommandFailure, VrxException, InterruptedException {
        call.confirm("force " + Tags.text(call.tag("TAG")) + " to the failed state?");
        operation(MarloDataProc::nFailDrive, "cannot fail", "failed").run(call);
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
        call.done(tag, "write cache " + (on ? "on" : "off"));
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
        int mark = call.context().connection().traceMark();
        boolean complete = bridge.nFormatProgress(tag) == FORMAT_COMPLETE;
        for (String trace : call.context().connection().tracesSince(mark)) {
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

}
