package com.qel.sysmgt.raidmgr.vrxctl;

import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import com.velmora.plovo.vrxpm.enjin.DevInfo;
import com.velmora.plovo.vrxpm.enjin.SysInfo;
import java.io.PrintStream;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** The subcommands of vrxctl: one method each, and the table that names them. */
final class Commands {

    /** A parsed subcommand, ready to run on a connected bridge. */
    interface Action {
        void run() throws CommandFailure, InterruptedException;
    }

    /** Checks a subcommand's arguments and binds them, before the bridge is loaded. */
    interface Parser {
        Action parse(List<String> arguments) throws CommandFailure;
    }

    /** A table entry: the name, its arguments and description for the usage text, and its parser. */
    record Command(String name, String arguments, String description, Parser parser) {
    }

    /** The bridge answers "not ready" or "not yet" this long apart while a format runs. */
    private static final long FORMAT_POLL_MILLIS = 100;
    private static final int FORMAT_MAX_POLLS = 3000;
    private static final int SMART_VALUES = 8;
    private static final int CACHE_SETTINGS = 5;
    private static final int CACHE_WRITE_SWITCH = 1;

    private final MarloDataProc bridge;
    private final PrintStream out;
    private final Map<String, Command> table = new LinkedHashMap<>();

    Commands(MarloDataProc bridge, PrintStream out) {
        this.bridge = bridge;
        this.out = out;
        add("status", "", "start the engine and connect (the default)", args -> none(args, () -> { }));
        add("sysinfo", "", "driver and engine versions, operating system", args -> none(args, this::sysinfo));
        add("devices", "", "one line per physical device", args -> none(args, this::devices));
        add("device", "TAG", "every field of one device", args -> tagged(args, this::device));
        add("blink", "TAG", "refresh the status of a device", args -> tagged(args, this::blink));
        add("fail", "TAG", "force a device to the failed state", args -> tagged(args, this::fail));
        add("optimize", "TAG", "force a device to the optimal state", args -> tagged(args, this::optimize));
        add("eject", "TAG", "eject the medium of a device", args -> tagged(args, this::eject));
        add("tur", "TAG", "test whether a device is ready", args -> tagged(args, this::testUnitReady));
        add("smart", "TAG", "the S.M.A.R.T. control values of a device", args -> tagged(args, this::smart));
        add("capacity", "TAG", "megabytes the host can use", args -> tagged(args, this::capacity));
        add("cache", "TAG on|off", "switch the write cache of a device", this::parseCache);
        add("format", "TAG", "low-level format a device and follow it", args -> tagged(args, this::format));
    }

    /** The named subcommand bound to its arguments. */
    Action parse(String name, List<String> arguments) throws CommandFailure {
        Command command = table.get(name);
        if (command == null) {
            throw CommandFailure.usage("unknown command: " + name);
        }
        try {
            return command.parser().parse(arguments);
        } catch (CommandFailure failure) {
            throw CommandFailure.usage(name + ": " + failure.getMessage());
        }
    }

    /** One line per subcommand, for the usage text. */
    String summary() {
        StringBuilder text = new StringBuilder();
        for (Command command : table.values()) {
            String call = (command.name() + " " + command.arguments()).trim();
            text.append(String.format("  %-20s %s%n", call, command.description()));
        }
        return text.toString();
    }

    private void add(String name, String arguments, String description, Parser parser) {
        table.put(name, new Command(name, arguments, description, parser));
    }

    // Subcommands.

    private void sysinfo() throws CommandFailure {
        require(bridge.nGetSysInfo(), "cannot read the system information");
        SysInfo info = bridge.sysInfo;
        out.println("Driver version: " + info.driverVersion);
        out.println("Engine version: " + info.engineVersion);
        out.printf("Operating system: %s %d.%d%n", info.osType, info.osMajorVersion, info.osMinorVersion);
    }

    private void devices() throws CommandFailure {
        require(bridge.nIdPhysicals(0, false, false), "cannot list the physical devices");
        for (int tag : bridge.list) {
            if (bridge.nGetDevInfo(tag)) {
                out.println(deviceLine(bridge.devInfo));
            } else {
                out.printf("0x%08x  no device information%n", tag);
            }
        }
    }

    private void device(int tag) throws CommandFailure {
        DevInfo info = deviceInfo(tag);
        info.describe().forEach((name, value) -> out.println(name + ": " + value));
        out.println("status: " + DeviceStatus.words(info.devStatus));
    }

    private void blink(int tag) throws CommandFailure {
        require(bridge.nBlinkDrive(tag, 0), "blink failed for " + tagText(tag));
        out.println("Blinked " + tagText(tag));
    }

    private void fail(int tag) throws CommandFailure {
        require(bridge.nFailDrive(tag, 0), "cannot fail " + tagText(tag));
        out.println("Failed " + tagText(tag));
    }

    private void optimize(int tag) throws CommandFailure {
        require(bridge.nOptimizeDrive(tag, 0), "cannot optimize " + tagText(tag));
        out.println("Optimized " + tagText(tag));
    }

    private void eject(int tag) throws CommandFailure {
        require(bridge.nEjectMedia(tag, 0), "cannot eject the medium of " + tagText(tag));
        out.println("Ejected " + tagText(tag));
    }

    private void testUnitReady(int tag) {
        int status = bridge.nTestUnitReady(tag);
        out.println(status == 0 ? "ready" : String.format("not ready, status 0x%08x", status));
    }

    private void smart(int tag) throws CommandFailure {
        long[] values = new long[SMART_VALUES];
        require(bridge.nDeviceSmartInfo(tag, values), "cannot read the S.M.A.R.T. values of " + tagText(tag));
        out.println("S.M.A.R.T.: " + Arrays.toString(values));
    }

    private void capacity(int tag) {
        out.println("Capacity: " + Integer.toUnsignedString(bridge.nGetDevCapacity(tag)) + " MB");
    }

    private void cache(int tag, boolean on) throws CommandFailure {
        long[] settings = new long[CACHE_SETTINGS];
        settings[CACHE_WRITE_SWITCH] = on ? 1 : 0;
        requireStatus(bridge.nSetCacheSettings(tag, settings), "cannot set the write cache of " + tagText(tag));
        out.println("Write cache " + (on ? "on" : "off") + " for " + tagText(tag));
    }

    private void format(int tag) throws CommandFailure, InterruptedException {
        requireStatus(bridge.nFormatDrive(tag, 0), "cannot start the format of " + tagText(tag));
        FormatProgress progress = new FormatProgress(out, FORMAT_POLL_MILLIS, FORMAT_MAX_POLLS);
        require(progress.follow(() -> bridge.nFormatProgress(tag)),
                "the format of " + tagText(tag) + " did not complete within " + FORMAT_MAX_POLLS + " polls");
        out.println("Formatted " + tagText(tag));
    }

    // Helpers.

    private DevInfo deviceInfo(int tag) throws CommandFailure {
        require(bridge.nGetDevInfo(tag), "no device information for " + tagText(tag));
        return bridge.devInfo;
    }

    private static String deviceLine(DevInfo info) {
        return String.format("%s  %d:%d:%d:%d  %-8s  %-16s  %8s MB  %s",
                tagText(info.tag),
                Byte.toUnsignedInt(info.addrHbaNum), Byte.toUnsignedInt(info.addrBusNum),
                Byte.toUnsignedInt(info.addrId), Byte.toUnsignedInt(info.addrLun),
                info.vendorID, info.productID, Integer.toUnsignedString(info.capacity),
                DeviceStatus.words(info.devStatus));
    }

    static String tagText(int tag) {
        return String.format("0x%08x (%s)", tag, Integer.toUnsignedString(tag));
    }

    private static void require(boolean succeeded, String failure) throws CommandFailure {
        if (!succeeded) {
            throw CommandFailure.operation(failure);
        }
    }

    private static void requireStatus(int status, String failure) throws CommandFailure {
        require(status == 0, String.format("%s: status 0x%08x", failure, status));
    }

    // Argument parsing.

    private interface TagAction {
        void run(int tag) throws CommandFailure, InterruptedException;
    }

    private static Action none(List<String> arguments, Action action) throws CommandFailure {
        expectCount(arguments, 0);
        return action;
    }

    private static Action tagged(List<String> arguments, TagAction action) throws CommandFailure {
        expectCount(arguments, 1);
        int tag = parseTag(arguments.get(0));
        return () -> action.run(tag);
    }

    private Action parseCache(List<String> arguments) throws CommandFailure {
        expectCount(arguments, 2);
        int tag = parseTag(arguments.get(0));
        boolean on = switch (arguments.get(1)) {
            case "on" -> true;
            case "off" -> false;
            default -> throw CommandFailure.usage("expected on or off, not " + arguments.get(1));
        };
        return () -> cache(tag, on);
    }

    private static void expectCount(List<String> arguments, int count) throws CommandFailure {
        if (arguments.size() != count) {
            throw CommandFailure.usage("expected " + count + " argument(s), got " + arguments.size());
        }
    }

    /** A tag in decimal or 0x hexadecimal, as the unsigned 32 bits of an int. */
    static int parseTag(String text) throws CommandFailure {
        try {
            boolean hex = text.startsWith("0x") || text.startsWith("0X");
            return hex ? Integer.parseUnsignedInt(text.substring(2), 16) : Integer.parseUnsignedInt(text);
        } catch (NumberFormatException e) {
            throw CommandFailure.usage("not a tag: " + text);
        }
    }
}
