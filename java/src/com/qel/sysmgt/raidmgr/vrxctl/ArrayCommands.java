package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import com.velmora.plovo.vrxpm.enjin.DevInfo;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/** Arrays: the list, creation of every level, deletion, expansion, names, cache, spares, mirror checks. */
final class ArrayCommands {
    private static final int RAID_STRIPED = 0;
    private static final int NAME_BYTES = 15;
    private static final long DEFAULT_STRIPE_KB = 64;
    private static final long MAX_SUB_ARRAYS = 63;
    private static final long BUILD_POLL_MILLIS = 100;
    // Results of nCheckRaid1Components.
    private static final int MIRROR_USABLE = 0;
    private static final int TARGET_TOO_SMALL = 1;
    private static final int TARGET_PARTITIONED = 2;

    private ArrayCommands() {
    }

    static void register(CommandTable table) {
        table.add("arrays", "", "every array: level, size, members, state and task progress", "vrxctl arrays",
                ArrayCommands::arrays);
        table.add("create",
                "[--level LEVEL] [--subarrays K] [--stripe KB] [--name NAME] [--write-cache MODE] [--wait] DISK_TAG...",
                "create an array of LEVEL 0, 1, 5, 10 or 50 (with --subarrays K); stripe 64 KB and write cache off "
                        + "unless given; prints its tag",
                "vrxctl create --level 5 --name Data --wait 514 515 516", ArrayCommands::create);
        table.add("delete", "ARRAY_TAG [--yes] [--force]", "delete an array with the sub-arrays that go with it",
                "vrxctl delete 385 --yes", ArrayCommands::delete);
        table.add("expand", "ARRAY_TAG DISK_TAG...", "add disks to an array", "vrxctl expand 385 517",
                ArrayCommands::expand);
        table.add("rename", "ARRAY_TAG NAME", "give an array a name (at most 15 bytes)", "vrxctl rename 384 Archive",
                ArrayCommands::rename);
        table.add("array-cache", "ARRAY_TAG on|off", "switch the write cache of an array", "vrxctl array-cache 384 off",
                ArrayCommands::arrayCache);
        table.add("spare", "add|remove DISK_TAG...", "make disks global hot spares, or plain disks again",
                "vrxctl spare add 517", ArrayCommands::spare);
        table.add("check-mirror", "SOURCE_TAG TARGET_TAG",
                "whether the target disk can mirror the source (exit 0 when it can)", "vrxctl check-mirror 514 515",
                ArrayCommands::checkMirror);
        table.add("components", "ARRAY_TAG", "the members of an array", "vrxctl components 384",
                ArrayCommands::components);
    }

    // --- the list ---

    private static void arrays(Call call) throws CommandFailure {
        Map<Integer, long[]> tasks = Tasks.poll(call);
        Table table = new Table(">TAG", "NAME", "LEVEL", ">SIZE", "MEMBERS", "STATE", "TASK");
        List<Object> document = new ArrayList<>();
        for (int tag : call.list(bridge -> bridge.nIdLogicals(0), "arrays")) {
            DevInfo info = call.device(tag);
            if (info.isArray) {
                continue;  // a sub-array: shown with its array
            }
            Members members = Members.of(call, tag);
            long[] task = tasks == null ? null : tasks.get(tag);
            table.row(Tags.text(tag), info.name, members.level(info), DeviceView.size(info), members.text(),
                    DeviceStatus.of(info).text(), task == null ? "-" : Tasks.text(task));
            document.add(Json.object().put("tag", Tags.number(tag)).put("name", info.name)
                    .put("level", members.level(info)).put("capacityMB", Integer.toUnsignedLong(info.capacity))
                    .put("stripeSizeKB", info.stripeSize).put("members", members.json())
                    .put("state", DeviceStatus.of(info).json()).put("writeCache", info.writeCache)
                    .put("task", task == null ? null : Tasks.json(task)));
        }
        if (tasks == null) {
            call.warn("the bridge reports no task progress (no nPollEngine)");
        }
        call.answer(document, table);
    }

    /** The members of an array: its disks, or its sub-arrays with their disks. */
    private record Members(List<Integer> tags, Map<Integer, List<Integer>> subArrayDisks, int subArrayLevel) {
        static Members of(Call call, int tag) throws CommandFailure {
            List<Integer> tags = components(call, tag);
            Map<Integer, List<Integer>> subArrays = new TreeMap<>();
            int subArrayLevel = -1;
            for (int member : tags) {
                DevInfo info = call.device(member);
                if (DeviceView.isRaid(info)) {
                    subArrayLevel = info.raidType & 0xFFFF;
                    subArrays.put(member, components(call, member));
                }
            }
            return new Members(tags, subArrays, subArrayLevel);
        }

        String level(DevInfo info) {
            return subArrayLevel < 0 ? "raid" + (info.raidType & 0xFFFF) : "raid" + subArrayLevel + "0";
        }

        /** "514 515 516", or "385[514 515] 386[516 517]". */
        String text() {
            List<String> words = new ArrayList<>();
            for (int tag : tags) {
                List<Integer> disks = subArrayDisks.get(tag);
                words.add(disks == null ? Tags.text(tag) : Tags.text(tag) + "[" + joined(disks) + "]");
            }
            return words.isEmpty() ? "-" : String.join(" ", words);
        }

        List<Object> json() {
            List<Object> members = new ArrayList<>();
            for (int tag : tags) {
                List<Integer> disks = subArrayDisks.get(tag);
                members.add(disks == null ? Tags.number(tag)
                        : Json.object().put("tag", Tags.number(tag)).put("members", numbers(disks)));
            }
            return members;
        }
    }

    // --- creation ---

    private static void create(Call call) throws CommandFailure, InterruptedException {
        String levelText = call.option("--level");
        if (levelText == null) {
            throw CommandFailure.usage("missing --level (0, 1, 5, 10 or 50)");
        }
        int level = (int) Arguments.number("level", levelText, 0, 50);
        if (!List.of(0, 1, 5, 10, 50).contains(level)) {
            throw CommandFailure.usage("level must be 0, 1, 5, 10 or 50, got '" + levelText + "'");
        }
        List<Integer> disks = call.tags("DISK_TAG");
        long subArrays = subArrays(call, level, disks.size());
        long stripe = call.option("--stripe") == null ? DEFAULT_STRIPE_KB
                : Arguments.number("stripe", call.option("--stripe"), 1, 0x7FFF_FFFF);
        String name = call.option("--name") == null ? "" : checkedName(call.option("--name"));
        boolean writeCache = onOff("--write-cache", call.option("--write-cache"), false);

        int controller = controllerOf(call, disks);
        long[] params = new long[7 + disks.size()];
        params[0] = Integer.toUnsignedLong(controller);
        params[2] = level;
        params[3] = disks.size();
        params[4] = stripe;
        params[5] = subArrays;
        params[6] = writeCache ? 1 : 0;
        for (int i = 0; i < disks.size(); i++) {
            params[7 + i] = Integer.toUnsignedLong(disks.get(i));
        }
        MarloDataProc bridge = call.bridge();
        int mark = call.context().connection().traceMark();
        String[] names = {name};
        long[] result = switch (level) {
            case 10 -> bridge.nCreateRaid10(params, names);
            case 50 -> bridge.nCreateRaid50(params, names);
            default -> bridge.nCreateArray(params, names);
        };
        int tag = created(call, result, mark);
        boolean builds = level != RAID_STRIPED;
        if (builds && call.flag("--wait")) {
            followBuild(call, tag);
        }
        call.answer(Json.object().put("tag", Tags.number(tag)).put("level", "raid" + level).put("name", name)
                .put("members", numbers(disks)).put("writeCache", writeCache)
                .put("build", builds ? (call.flag("--wait") ? "complete" : "started") : null),
                () -> Tags.text(tag) + "\n");
    }

    private static long subArrays(Call call, int level, int disks) throws CommandFailure {
        String given = call.option("--subarrays");
        if (level == 10 && (disks < 4 || disks % 2 != 0)) {
            throw CommandFailure.usage("RAID 10 takes an even number of disks, at least 4; got " + disks);
        }
        if (level != 50) {
            if (given != null) {
                throw CommandFailure.usage("--subarrays is for --level 50");
            }
            return 0;
        }
        if (given == null) {
            throw CommandFailure.usage("RAID 50 needs --subarrays K");
        }
        long k = Arguments.number("subarrays", given, 2, MAX_SUB_ARRAYS);
        if (disks < 3 * k) {
            throw CommandFailure.usage("RAID 50 of " + k + " sub-arrays takes at least " + 3 * k + " disks; got " + disks);
        }
        return k;
    }

    /** The new array's tag, or the failure: the bridge's refusal or the engine status. */
    private static int created(Call call, long[] result, int mark) throws CommandFailure {
        if (result == null) {
            List<String> traces = call.context().connection().tracesSince(mark);
            String reason = traces.isEmpty() ? "" : " (" + traces.get(traces.size() - 1) + ")";
            throw CommandFailure.operation("the bridge refused the request" + reason);
        }
        int status = (int) result[0];
        int tag = (int) result[1];
        if (status != 0) {
            boolean exists = tag != 0 && call.bridge().nValidateContainer(tag);
            throw CommandFailure.operation("cannot create the array: " + EngineStatus.text(status)
                    + (exists ? "; array " + Tags.text(tag) + " was made and stays" : ""));
        }
        return tag;
    }

    /** Follows the array's build through the poll until the engine no longer reports it. */
    private static void followBuild(Call call, int tag) throws CommandFailure, InterruptedException {
        Progress progress = call.progress("build of " + Tags.text(tag));
        try {
            while (true) {
                Map<Integer, long[]> tasks = Tasks.poll(call);
                if (tasks == null) {
                    throw CommandFailure.operation("array " + Tags.text(tag)
                            + " is made, but its build cannot be followed: the bridge reports no task progress");
                }
                long[] task = tasks.get(tag);
                if (task == null) {
                    progress.update(100);
                    return;
                }
                progress.update(TaskEvent.percent(task));
                Thread.sleep(BUILD_POLL_MILLIS);
            }
        } finally {
            progress.finish();
        }
    }

    // --- maintenance ---

    private static void delete(Call call) throws CommandFailure {
        int tag = call.tag("ARRAY_TAG");
        DevInfo info = array(call, tag);
        if (info.isArray) {
            throw CommandFailure.operation(Tags.text(tag) + " is a sub-array of " + Tags.text(info.raidParentTag)
                    + ": delete " + Tags.text(info.raidParentTag));
        }
        call.refuseUnlessForced(info.isProtected, Tags.text(tag) + " is protected");
        call.refuseUnlessForced(info.osPartExists, Tags.text(tag) + " holds a partition");
        call.confirm("delete array " + Tags.text(tag) + (info.name.isEmpty() ? "" : " (" + info.name + ")")
                + "? Its data is lost.");
        call.requireStatus(call.bridge().nDeleteArray(tag), tag, "cannot delete " + Tags.text(tag));
        call.done(tag, "deleted");
    }

    private static void expand(Call call) throws CommandFailure {
        int tag = call.tag("ARRAY_TAG");
        DevInfo info = array(call, tag);
        List<Integer> disks = call.tags("DISK_TAG");
        controllerOf(call, disks);
        long[] params = new long[4 + disks.size()];
        params[0] = Integer.toUnsignedLong(tag);
        params[2] = info.raidType & 0xFFFF;
        params[3] = disks.size();
        for (int i = 0; i < disks.size(); i++) {
            params[4 + i] = Integer.toUnsignedLong(disks.get(i));
        }
        call.requireStatus(call.bridge().nExpandArray(params), tag, "cannot expand " + Tags.text(tag));
        call.done(tag, "expanded by " + joined(disks));
    }

    private static void rename(Call call) throws CommandFailure {
        int tag = call.tag("ARRAY_TAG");
        String name = checkedName(call.text("NAME"));
        array(call, tag);
        call.requireStatus(call.bridge().setVRXName(tag, name), tag, "cannot rename " + Tags.text(tag));
        call.done(tag, "named " + name);
    }

    private static void arrayCache(Call call) throws CommandFailure {
        int tag = call.tag("ARRAY_TAG");
        boolean on = call.text("on|off").equals("on");
        array(call, tag);
        call.requireStatus(call.bridge().nSetArrayCache(tag, new long[] {on ? 1 : 0}), tag,
                "cannot switch the write cache of " + Tags.text(tag));
        call.done(tag, "write cache " + (on ? "on" : "off"));
    }

    private static void spare(Call call) throws CommandFailure {
        boolean add = call.text("add|remove").equals("add");
        List<Integer> disks = call.tags("DISK_TAG");
        long[] spares = new long[1 + disks.size()];
        spares[0] = disks.size();
        for (int i = 0; i < disks.size(); i++) {
            spares[1 + i] = Integer.toUnsignedLong(disks.get(i));
        }
        MarloDataProc bridge = call.bridge();
        int status = add ? bridge.nAssignGlobalSpares(controllerOf(call, disks), spares)
                : bridge.nRemoveGlobalSpares(0, spares);
        call.requireStatus(status, disks.get(0), add ? "cannot assign the hot spares" : "cannot remove the hot spares");
        String what = add ? "hot spare" : "no longer a hot spare";
        call.answer(Json.object().put("spares", numbers(disks)).put("result", add ? "assigned" : "removed"), () -> {
            StringBuilder lines = new StringBuilder();
            for (int disk : disks) {
                lines.append(Tags.text(disk)).append(": ").append(what).append('\n');
            }
            return lines.toString();
        });
    }

    private static void checkMirror(Call call) throws CommandFailure {
        int source = call.tag("SOURCE_TAG");
        int target = call.tag("TARGET_TAG");
        int result = call.bridge().nCheckRaid1Components(0, source, target);
        String mirror = Tags.text(target) + " as mirror of " + Tags.text(source);
        switch (result) {
            case MIRROR_USABLE -> call.answer(
                    Json.object().put("source", Tags.number(source)).put("target", Tags.number(target)).put("usable", true),
                    () -> Tags.text(target) + " can mirror " + Tags.text(source) + "\n");
            case TARGET_TOO_SMALL -> throw CommandFailure.operation(mirror + ": the target is too small");
            case TARGET_PARTITIONED -> throw CommandFailure.operation(mirror + ": the target holds a partition");
            default -> {
                call.device(source);
                throw call.failure(target, mirror + ": the device information cannot be read");
            }
        }
    }

    private static void components(Call call) throws CommandFailure {
        int tag = call.tag("ARRAY_TAG");
        array(call, tag);
        Table table = new Table(">TAG", "KIND", ">SIZE", "STATE", "NAME");
        List<Object> document = new ArrayList<>();
        for (int member : components(call, tag)) {
            DevInfo info = call.device(member);
            table.row(Tags.text(member), DeviceView.kind(info), DeviceView.size(info), DeviceStatus.of(info).text(),
                    info.name);
            document.add(DeviceView.summary(info));
        }
        call.answer(document, table);
    }

    // --- helpers ---

    /** The information of an array; a usage failure for any other kind of device. */
    private static DevInfo array(Call call, int tag) throws CommandFailure {
        DevInfo info = call.device(tag);
        if (!DeviceView.isRaid(info)) {
            throw CommandFailure.usage(Tags.text(tag) + " is not an array");
        }
        return info;
    }

    /** The controller of the first disk; every disk must be known to the engine (exit 6 otherwise). */
    private static int controllerOf(Call call, List<Integer> disks) throws CommandFailure {
        int controller = call.device(disks.get(0)).hbaTag;
        for (int disk : disks.subList(1, disks.size())) {
            call.device(disk);
        }
        return controller;
    }

    /** The component tags of an array; none when the engine lists none. */
    private static List<Integer> components(Call call, int tag) throws CommandFailure {
        long[] tags = call.bridge().nGetRAIDComponents(tag);
        List<Integer> members = new ArrayList<>();
        if (tags != null) {
            for (long member : tags) {
                members.add((int) member);
            }
        }
        return members;
    }

    private static String checkedName(String name) throws CommandFailure {
        if (name.getBytes(StandardCharsets.UTF_8).length > NAME_BYTES) {
            throw CommandFailure.usage("an array name holds at most " + NAME_BYTES + " bytes: '" + name + "'");
        }
        return name;
    }

    private static boolean onOff(String option, String text, boolean otherwise) throws CommandFailure {
        if (text == null) {
            return otherwise;
        }
        if (!text.equals("on") && !text.equals("off")) {
            throw CommandFailure.usage(option + " must be on or off, got '" + text + "'");
        }
        return text.equals("on");
    }

    private static String joined(List<Integer> tags) {
        List<String> words = new ArrayList<>();
        for (int tag : tags) {
            words.add(Tags.text(tag));
        }
        return String.join(" ", words);
    }

    private static List<Object> numbers(List<Integer> tags) {
        List<Object> numbers = new ArrayList<>();
        for (int tag : tags) {
            numbers.add(Tags.number(tag));
        }
        return numbers;
    }


    /** The tasks of the arrays as the engine poll reports them. */
    private static final class Tasks {
        private Tasks() {
        }

        /** The last task event of each array, by tag; null when the bridge has no poll. */
        static Map<Integer, long[]> poll(Call call) throws CommandFailure {
            MarloDataProc bridge = call.bridge();
            bridge.taskEvents.clear();
            try {
                bridge.nPollEngine(0);
            } catch (UnsatisfiedLinkError e) {
                return null;
            }
            Map<Integer, long[]> tasks = new TreeMap<>();
            for (long[] event : bridge.taskEvents) {
                tasks.put((int) event[0], event);
            }
            return tasks;
        }

        static String text(long[] task) {
            return TaskEvent.name(task) + " " + TaskEvent.percent(task) + "%";
        }

        static Json.Obj json(long[] task) {
            return Json.object().put("kind", TaskEvent.name(task)).put("percent", TaskEvent.percent(task))
                    .put("mainStatus", task[1]);
        }
    }
}
