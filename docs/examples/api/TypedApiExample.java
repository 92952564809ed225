import com.qel.sysmgt.raidmgr.api.ArraySpec;
import com.qel.sysmgt.raidmgr.api.Controller;
import com.qel.sysmgt.raidmgr.api.Device;
import com.qel.sysmgt.raidmgr.api.DeviceState;
import com.qel.sysmgt.raidmgr.api.IoStatistics;
import com.qel.sysmgt.raidmgr.api.Job;
import com.qel.sysmgt.raidmgr.api.LogCursor;
import com.qel.sysmgt.raidmgr.api.LogRecord;
import com.qel.sysmgt.raidmgr.api.ObjectKind;
import com.qel.sysmgt.raidmgr.api.RaidArray;
import com.qel.sysmgt.raidmgr.api.RaidLevel;
import com.qel.sysmgt.raidmgr.api.RequestRefusedException;
import com.qel.sysmgt.raidmgr.api.Session;
import com.qel.sysmgt.raidmgr.api.VrxException;
import java.io.File;
import java.util.ArrayList;
import java.util.List;

/**
 * The walk of docs/java.md on the typed API: start and connect, list the controllers and disks,
 * create a RAID 1 over two free disks, follow its build, read the controller's log and the array's
 * counters, delete the array, disconnect.
 *
 * <p>Run it with the bridge's path as its argument, and VRX_REGISTRY_FILE naming a registry that
 * points at the engine (off Windows).
 */
public final class TypedApiExample {
    private static final long MEGABYTE = 1L << 20;
    private static final long BUILD_TIMEOUT_MILLIS = 120_000;

    private TypedApiExample() {
    }

    public static void main(String[] args) throws VrxException, InterruptedException {
        // System.load wants an absolute path; System.loadLibrary("vrxbridge") searches java.library.path.
        System.load(new File(args[0]).getAbsolutePath());
        try (Session session = Session.open()) {
            System.out.println("connected: " + session.system());

            for (Controller controller : session.controllers().list()) {
                System.out.println("controller " + controller.tag() + ": " + controller.product() + ", "
                        + controller.buses().size() + " bus(es), "
                        + (controller.hasBattery() ? "battery " + controller.battery().state() : "no battery")
                        + ", alarm " + controller.alarm());
            }
            List<Device> disks = new ArrayList<Device>();
            for (Device device : session.devices().list()) {
                if (device.kind() == ObjectKind.DISK) {
                    disks.add(device);
                    System.out.println("disk " + device.tag() + ": " + device.product() + ", "
                            + device.capacityBytes() / MEGABYTE + " MB, " + device.state().word()
                            + (device.isArrayMember() ? ", in array " + device.parentTag() : ""));
                }
            }

            // The API checks a request before it sends anything, and says what is wrong.
            try {
                session.arrays().create(ArraySpec.of(RaidLevel.RAID1, 514, 259));
            } catch (RequestRefusedException refused) {
                System.out.println("refused: " + refused.getMessage());
            }

            int[] pair = freePair(disks);
            Job build = session.arrays().create(ArraySpec.of(RaidLevel.RAID1, pair).named("Example"));
            System.out.println("created array " + build.tag() + " over disks " + pair[0] + " and " + pair[1]);
            build.await(BUILD_TIMEOUT_MILLIS, (job, progress) -> System.out.println(job + ": " + progress));
            RaidArray array = session.arrays().get(build.tag());
            System.out.println("array " + array.tag() + ": " + array.level() + " \"" + array.name() + "\", "
                    + array.capacityBytes() / MEGABYTE + " MB, " + array.state().word());

            int controller = session.devices().get(pair[0]).controllerTag();
            LogCursor log = session.events().log(controller);
            System.out.println("log of controller " + controller + ":");
            for (LogRecord record : log.read()) {
                if (record.hasEvent()) {
                    System.out.println("  " + record.eventType() + " " + record.tag() + ": " + record.text());
                }
            }
            IoStatistics counters = session.devices().statistics(array.tag());
            System.out.println("array " + array.tag() + ": " + counters.readCommands() + " reads, "
                    + counters.writeCommands() + " writes");

            session.arrays().delete(array.tag());
            System.out.println("deleted array " + array.tag());
        }
        System.out.println("disconnected");
    }

    /** Two free, optimal disks of one controller and block size, without partition or protection. */
    private static int[] freePair(List<Device> disks) {
        for (Device first : disks) {
            for (Device second : disks) {
                if (first.tag() < second.tag() && free(first) && free(second)
                        && first.controllerTag() == second.controllerTag() && first.blockSize() == second.blockSize()) {
                    return new int[] {first.tag(), second.tag()};
                }
            }
        }
        throw new IllegalStateException("no two free disks on one controller");
    }

    private static boolean free(Device disk) {
        return !disk.isArrayMember() && disk.state() == DeviceState.OPTIMAL && !disk.hasPartition() && !disk.isProtected();
    }
}
