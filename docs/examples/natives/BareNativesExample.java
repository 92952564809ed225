import com.qel.sysmgt.raidmgr.dataproc.MarloDataProc;
import com.velmora.plovo.vrxpm.enjin.DevInfo;
import com.velmora.plovo.vrxpm.enjin.IoStats;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * The walk of docs/java.md on the bare natives of MarloDataProc (Java 8): start the engine, list the
 * controllers and the disks, mirror two free disks, follow the build through the poll, read the
 * controller's event log and the I/O counters, delete the mirror and disconnect.
 *
 * <pre>
 * java -cp vrxhost.jar:. BareNativesExample /path/to/libvrxbridge.so
 * </pre>
 *
 * Exit status 0 when every step worked; 1, with the reason on stderr, when one failed.
 */
public final class BareNativesExample {
    /** DevInfo.raidType of a device that is neither an array nor a member of one. */
    private static final int NO_RAID = 0xFFFF;
    /** DevInfo.raidType of a hot spare. */
    private static final int HOT_SPARE = 254;
    /** nPollEngine reports a build as a task event with this main status. */
    private static final long BUILDING = 2;
    private static final int MAX_POLLS = 1000;

    private final MarloDataProc bridge = new MarloDataProc();
    /** The latest poll event of the array being built: {tag, main, ...}. */
    private long[] latestEvent;
    private final List<byte[]> logRecords = new ArrayList<>();

    public static void main(String[] args) {
        if (args.length != 1) {
            System.err.println("usage: BareNativesExample BRIDGE_LIBRARY");
            System.exit(1);
        }
        // System.load wants an absolute path; System.loadLibrary("vrxbridge") searches java.library.path.
        System.load(new File(args[0]).getAbsolutePath());
        try {
            new BareNativesExample().run();
        } catch (IllegalStateException failure) {
            System.err.println("BareNativesExample: " + failure.getMessage());
            System.exit(1);
        }
    }

    private void run() {
        start();
        List<Integer> controllers = listControllers();
        List<DevInfo> disks = listDisks();
        DevInfo[] pair = twoFreeDisks(disks);
        int controller = pair[0].hbaTag;
        int array = createMirror(controller, pair[0].tag, pair[1].tag);
        followBuild(array);
        readLog(controller, array);
        readStatistics(controller, array);
        delete(array);
        bridge.nDisconnect();
        System.out.println("disconnected (" + controllers.size() + " controllers, " + disks.size() + " disks seen)");
    }

    private void start() {
        int loaded = bridge.nInit(false);
        if (loaded != 0) {
            // 1 or 2: no engine registered or loadable (2: no driver either); 3: a version refused.
            throw new IllegalStateException("nInit answered " + loaded + ": " + bridge.logLines);
        }
        if (!bridge.nConnect()) {
            throw new IllegalStateException("nConnect failed: " + bridge.logLines);
        }
        System.out.println("engine ready, connected");
    }

    /** Tag 0's components are the controllers. */
    private List<Integer> listControllers() {
        if (!bridge.nIdComponents(0)) {
            throw new IllegalStateException("no controller found");
        }
        List<Integer> controllers = tags(bridge.list);
        for (int tag : controllers) {
            // A controller without a battery leaves batteryInfo as it was: clear it first.
            bridge.batteryInfo = null;
            if (!bridge.nGetHbaInfo(tag)) {
                throw new IllegalStateException("nGetHbaInfo(" + tag + ") failed");
            }
            System.out.println("controller " + tag + ": " + bridge.hbaInfo.productID + ", firmware "
                    + bridge.hbaInfo.fwRevision + ", " + bridge.hbaInfo.numChannels + " channel(s), "
                    + (bridge.batteryInfo != null ? "battery" : "no battery"));
        }
        return controllers;
    }

    /** The physical devices of the whole system (array members left out), each read once. */
    private List<DevInfo> listDisks() {
        if (!bridge.nIdPhysicals(0, false, false)) {
            throw new IllegalStateException("no physical device found");
        }
        List<DevInfo> disks = new ArrayList<>();
        for (int tag : tags(bridge.list)) {
            // nGetDevInfo stores a new object on success only: the field would still hold the last one.
            if (!bridge.nGetDevInfo(tag)) {
                throw new IllegalStateException("nGetDevInfo(" + tag + ") failed");
            }
            DevInfo device = bridge.devInfo;
            if (device.type == 0) {
                disks.add(device);
                System.out.println("disk " + tag + ": " + device.productID + ", " + device.capacity + " MB"
                        + (isHotSpare(device) ? ", hot spare" : ""));
            }
        }
        return disks;
    }

    /** Two disks of one controller and one block size, free for a mirror. */
    private DevInfo[] twoFreeDisks(List<DevInfo> disks) {
        for (DevInfo first : disks) {
            for (DevInfo second : disks) {
                if (first.tag != second.tag && first.hbaTag == second.hbaTag && first.blockSize == second.blockSize
                        && isFree(first) && isFree(second)
                        && bridge.nCheckRaid1Components(0, first.tag, second.tag) == 0) {
                    return new DevInfo[] {first, second};
                }
            }
        }
        throw new IllegalStateException("no two free disks for a mirror");
    }

    /** A disk under a hot-spare object, or one whose own record has the hot-spare RAID type. */
    private static boolean isHotSpare(DevInfo disk) {
        return disk.isHotSpare || disk.raidType == HOT_SPARE;
    }

    /** In no array, not a hot spare, optimal, not protected, without a partition. */
    private static boolean isFree(DevInfo disk) {
        return disk.raidType == NO_RAID && !isHotSpare(disk) && disk.devStatus == 0 && !disk.isProtected
                && !disk.osPartExists;
    }

    private int createMirror(int controller, int first, int second) {
        // [controller, size (0: all), level, n, stripe KB, -, write cache, disks...]
        long[] params = {controller, 0, 1, 2, 64, 0, 0, first, second};
        long[] result = bridge.nCreateArray(params, new String[] {"Example"});
        if (result == null) {
            throw new IllegalStateException("nCreateArray refused the request");
        }
        // {status with bit 31 cleared, new tag}: success is told by the status alone.
        if (result[0] != 0) {
            throw new IllegalStateException("nCreateArray answered status " + Long.toHexString(result[0]) + "h");
        }
        int array = (int) result[1];
        System.out.println("mirror " + array + " of disks " + first + " and " + second + " on controller "
                + controller);
        return array;
    }

    /** Polls until the array reports a state instead of its build task; prints each new percentage. */
    private void followBuild(final int array) {
        bridge.setListener(new MarloDataProc.Listener() {
            @Override
            public void task(long[] event) {
                if ((int) event[0] == array) {
                    latestEvent = event;
                }
            }

            @Override
            public void state(long[] event) {
                if ((int) event[0] == array) {
                    latestEvent = event;
                }
            }
        });
        long shown = -1;
        for (int polls = 0; polls < MAX_POLLS; polls++) {
            latestEvent = null;
            // Tag 0: the arrays of every controller (each is reported twice, once per list).
            int status = bridge.nPollEngine(0);
            if (status < 0) {
                throw new IllegalStateException("nPollEngine answered " + Integer.toHexString(status) + "h");
            }
            if (latestEvent == null) {
                throw new IllegalStateException("the poll did not report array " + array);
            }
            if (latestEvent.length == 3) {
                System.out.println("built: main status " + latestEvent[1]);
                return;
            }
            if (latestEvent[1] == BUILDING && latestEvent[3] > 0) {
                long percent = 100 * latestEvent[2] / latestEvent[3];
                if (percent != shown) {
                    System.out.println("building: " + percent + "%");
                    shown = percent;
                }
            }
        }
        throw new IllegalStateException("the build did not end in " + MAX_POLLS + " polls");
    }

    /** The whole log from position 0; on the simulator each payload is sequence, tag, clock, text. */
    private void readLog(int controller, int array) {
        bridge.setListener(new MarloDataProc.Listener() {
            @Override
            public void rawEvent(byte[] record) {
                logRecords.add(record);
            }
        });
        long position = bridge.nReadLog(controller, 0, 0, 0);
        System.out.println("log of controller " + controller + ": " + logRecords.size() + " records, next position "
                + position);
        for (byte[] record : logRecords) {
            int length = record[4] & 0xFF;
            if (length >= 12 && le32(record, 5 + 4) == array) {
                String text = new String(record, 5 + 12, length - 12, StandardCharsets.UTF_8);
                System.out.println("  type " + record[1] + ", category " + record[2] + ": " + text);
            }
        }
    }

    private void readStatistics(int controller, int array) {
        IoStats stats = new IoStats();
        if (!bridge.nGetIoStats(array, 0, stats) || !bridge.nGetHBAIoStats(controller, 0, stats)) {
            throw new IllegalStateException("the I/O counters cannot be read");
        }
        System.out.println("array " + array + ": " + stats.read_cmds + " reads, " + stats.write_cmds
                + " writes; controller " + controller + ": " + stats.cmdCount + " commands");
    }

    private void delete(int array) {
        int status = bridge.nDeleteArray(array);
        if (status != 0) {
            throw new IllegalStateException("nDeleteArray answered status " + Integer.toHexString(status) + "h");
        }
        System.out.println("deleted " + array + (bridge.nValidateContainer(array) ? ", still there" : ", gone"));
    }

    private static List<Integer> tags(int[] list) {
        List<Integer> tags = new ArrayList<>();
        for (int tag : list) {
            tags.add(tag);
        }
        return tags;
    }

    private static int le32(byte[] bytes, int offset) {
        return (bytes[offset] & 0xFF) | (bytes[offset + 1] & 0xFF) << 8 | (bytes[offset + 2] & 0xFF) << 16
                | (bytes[offset + 3] & 0xFF) << 24;
    }
}
