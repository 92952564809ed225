package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.api.ArraySpec;
import com.qel.sysmgt.raidmgr.api.Device;
import com.qel.sysmgt.raidmgr.api.Job;
import com.qel.sysmgt.raidmgr.api.MirrorFit;
import com.qel.sysmgt.raidmgr.api.RaidArray;
import com.qel.sysmgt.raidmgr.api.RaidArrays;
import com.qel.sysmgt.raidmgr.api.RaidLevel;
import com.qel.sysmgt.raidmgr.api.RequestRefusedException;
import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.VrxException;
import java.util.ArrayList;
import java.util.List;

/** Arrays: the list, creation of every level, deletion, expansion, names, cache, spares, mirror checks. */
final class ArrayCommands {
    private static final long LARGEST_STRIPE_KB = 0x7FFF_FFFF;
    private static final long MOST_SUB_ARRAYS = 0xFFFF;

    private ArrayCommands() {
    }

    static void register(CommandTable table) {
        table.add("arrays", "", "every array: level, size, members, state and task progress", "vrxctl arrays",
                ArrayCommands::arrays);
        table.add("create", "--level LEVEL [--subarrays K] [--stripe KB] [--name NAME] [--write-cache MODE] [--wait]"
                + " [--timeout SECONDS] DISK_TAG...",
                "create an array of LEVEL 0, 1, 5, 10 or 50 (with --subarrays K); stripe 64 KB and write cache off "
                        + "unless given; prints its tag",
                "vrxctl create --level 5 --name Data --wait 514 515 516", ArrayCommands::create);
        table.add("delete", "ARRAY_TAG [--yes] [--force]", "delete an array with the sub-arrays that go with it",
                "vrxctl delete 385 --yes", ArrayCommands::delete);
        table.add("expand", "ARRAY_TAG DISK_TAG...", "add disks to a RAID 0, 1 or 5 array", "vrxctl expand 385 517",
                ArrayCommands::expand);
        table.add("rename", "ARRAY_TAG NAME", "give an array a name (at most 15 bytes)", "vrxctl rename 384 Archive",
                ArrayCommands::rename);
        table.add("array-cache", "ARRAY_TAG on|off", "switch the write cache of an array", "vrxctl array-cache 384 off",
                ArrayCommands::arrayCache);
        table.add("spare", "add|remove DISK_TAG...", "make disks global hot spares, or plain disks again",
                "vrxctl spare add 517", ArrayCommands::spare);
        table.add("check-mirror", "SOURCE_DISK_TAG TARGET_DISK_TAG",
                "whether the target disk can mirror the source in a RAID 1 (exit 0 when it can)",
                "vrxctl check-mirror 514 515", ArrayCommands::checkMirror);
        table.add("components", "ARRAY_TAG", "the members of an array", "vrxctl components 384",
                ArrayCommands::components);
    }

    private static void arrays(Call call) throws CommandFailure, VrxException {
        Table table = ArrayView.table();
        List<Object> document = new ArrayList<>();
        for (RaidArray array : call.warnIfCut(call.session().arrays().list(), "arrays")) {
            ArrayView.addTo(table, array);
            document.add(ArrayView.json(array));
        }
        call.answer(document, table);
    }

    // Creation.

    private static void create(Call call) throws CommandFailure, VrxException, InterruptedException {
        ArraySpec request = request(call);
        RaidArrays arrays = call.session().arrays();
        Job build = arrays.create(request);
        int tag = build.tag();
        boolean builds = request.level().isRedundant();
        boolean wait = builds && call.flag("--wait");
        if (wait) {
            call.await(build);
        }
        call.answer(ArrayView.json(arrays.get(tag)).put("build", builds ? (wait ? "complete" : "started") : null),
                () -> Tags.text(tag) + "\n");
    }

    /** The request of the command line, checked for what it alone decides (a usage failure). */
    private static ArraySpec request(Call call) throws CommandFailure {
        String levelText = call.option("--level");
        RaidLevel level = RaidLevel.of((int) Arguments.number("level", levelText, 0, 50));
        if (level == RaidLevel.UNKNOWN) {
            throw CommandFailure.usage("level must be 0, 1, 5, 10 or 50, got '" + levelText + "'");
        }
        ArraySpec request = ArraySpec.of(level, call.tags("DISK_TAG")).withWriteCache(onOff(call, "--write-cache"));
        if (call.option("--name") != null) {
            request = request.named(call.option("--name"));
        }
        if (call.option("--stripe") != null) {
            request = request.withStripeBytes(Arguments.number("stripe", call.option("--stripe"), 1, LARGEST_STRIPE_KB)
                    * Units.KILOBYTE);
        }
        if (call.option("--subarrays") != null) {
            request = request.withSubArrays((int) Arguments.number("subarrays", call.option("--subarrays"), 0,
                    MOST_SUB_ARRAYS));
        }
        try {
            request.check();
        } catch (RequestRefusedException refused) {
            throw CommandFailure.usage(refused.getMessage());
        }
        return request;
    }

    private static boolean onOff(Call call, String option) throws CommandFailure {
        String text = call.option(option);
        if (text != null && !text.equals("on") && !text.equals("off")) {
            throw CommandFailure.usage(option + " must be on or off, got '" + text + "'");
        }
        return "on".equals(text);
    }

    // Maintenance.

    private static void delete(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("ARRAY_TAG");
        RaidArrays arrays = call.session().arrays();
        RaidArray array = arrays.get(tag);
        if (!array.isSubArray()) {
            Device device = array.device();
            call.refuseUnlessForced(device.isProtected(), Tags.text(tag) + " is protected");
            call.refuseUnlessForced(device.hasPartition(), Tags.text(tag) + " holds a partition");
            call.confirm("delete array " + Tags.text(tag) + (array.name().isEmpty() ? "" : " (" + array.name() + ")")
                    + "? Its data is lost.");
        }
        // A sub-array is refused by the API, which names the array to delete instead.
        arrays.delete(tag);
        call.done(tag, "deleted");
    }

    private static void expand(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("ARRAY_TAG");
        List<Integer> disks = call.tags("DISK_TAG");
        call.session().arrays().expand(tag, disks.stream().mapToInt(Integer::intValue).toArray());
        call.done(tag, "expanded by " + Tags.joined(disks));
    }

    private static void rename(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("ARRAY_TAG");
        String name = call.text("NAME");
        try {
            ArraySpec.checkName(name);
        } catch (RequestRefusedException refused) {
            throw CommandFailure.usage(refused.getMessage());
        }
        call.session().arrays().rename(tag, name);
        call.done(tag, "named " + name);
    }

    private static void arrayCache(Call call) throws CommandFailure, VrxException {
        int tag = call.tag("ARRAY_TAG");
        boolean on = call.text("on|off").equals("on");
        call.session().arrays().setWriteCache(tag, on);
        call.done(tag, "write cache " + Words.onOff(on));
    }

    private static void spare(Call call) throws CommandFailure, VrxException {
        boolean add = call.text("add|remove").equals("add");
        List<Integer> disks = call.tags("DISK_TAG");
        int[] tags = disks.stream().mapToInt(Integer::intValue).toArray();
        if (add) {
            call.session().arrays().assignSpares(tags);
        } else {
            call.session().arrays().removeSpares(tags);
        }
        String what = add ? "hot spare" : "no longer a hot spare";
        call.answer(Json.object().put("spares", Tags.numbers(disks)).put("result", add ? "assigned" : "removed"), () -> {
            StringBuilder lines = new StringBuilder();
            for (int disk : disks) {
                lines.append(Tags.text(disk)).append(": ").append(what).append('\n');
            }
            return lines.toString();
        });
    }

    private static void checkMirror(Call call) throws CommandFailure, VrxException {
        int source = call.tag("SOURCE_DISK_TAG");
        int target = call.tag("TARGET_DISK_TAG");
        MirrorFit fit = call.session().devices().checkMirror(source, target);
        String mirror = Tags.text(target) + " as mirror of " + Tags.text(source);
        switch (fit) {
            case USABLE -> call.answer(
                    Json.object().put("source", Tags.number(source)).put("target", Tags.number(target)).put("usable", true),
                    () -> Tags.text(target) + " can mirror " + Tags.text(source) + "\n");
            case TARGET_TOO_SMALL -> throw CommandFailure.operation(mirror + ": the target is too small");
            case TARGET_PARTITIONED -> throw CommandFailure.operation(mirror + ": the target holds a partition");
        }
    }

    /** The members of an array as devices: its disks, or its sub-arrays. */
    private static void components(Call call) throws CommandFailure, VrxException {
        Session session = call.session();
        RaidArray array = session.arrays().get(call.tag("ARRAY_TAG"));
        List<DeviceView> members = new ArrayList<>();
        if (array.subArrays().isEmpty()) {
            for (int member : array.members()) {
                members.add(DeviceView.of(session.devices().get(member)));
            }
        } else {
            array.subArrays().forEach(sub -> members.add(DeviceView.of(sub)));
        }
        Table table = new Table(">TAG", "KIND", ">SIZE", "STATE", "NAME");
        List<Object> document = new ArrayList<>();
        for (DeviceView member : members) {
            table.row(Tags.text(member.device().tag()), member.kindText(), member.size(),
                    DeviceStatus.of(member.device()).text(), member.device().name());
            document.add(member.summary());
        }
        call.answer(document, table);
    }
}
