package com.qel.sysmgt.raidmgr.api;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.LinkedHashMap;
import java.util.Map;
import org.junit.jupiter.api.Test;

/** The devices of the default scenario and the operations on them. */
class DevicesTest extends SimulatorTest {
    private static final long MEGABYTE = 1L << 20;

    @Test
    void theListHoldsEveryPhysicalDeviceWithItsKindMembershipAndSize() throws VrxException {
        Map<Integer, Device> devices = new LinkedHashMap<>();
        for (Device device : session.devices().list()) {
            devices.put(device.tag(), device);
        }
        assertEquals(ObjectKind.DISK, devices.get(257).kind());
        assertEquals(ObjectKind.HOT_SPARE, devices.get(262).kind());
        assertEquals(ObjectKind.ENCLOSURE, devices.get(264).kind());
        assertEquals(ObjectKind.ENCLOSURE, devices.get(265).kind());
        assertTrue(devices.get(259).isArrayMember());
        assertEquals(384, devices.get(259).parentTag());
        assertEquals(2048 * MEGABYTE, devices.get(257).capacityBytes());
        assertEquals(4096, devices.get(263).blockSize());
        assertEquals("0:0:2:0", devices.get(259).address());
        assertTrue(devices.get(257).hasPartition() && devices.get(513).isProtected());
        assertFalse(devices.containsKey(384), "arrays are no physical devices");
    }

    @Test
    void anyDeviceIsReadByItsTagAndOtherTagsAreNotFound() throws VrxException {
        assertEquals(ObjectKind.ARRAY, session.devices().get(384).kind());
        assertEquals("Free disk 1", session.devices().get(514).name());
        fails(NotFoundException.class, "256 is a controller, not a device", () -> session.devices().get(256));
        NotFoundException none = fails(NotFoundException.class, "no object has the tag 999", () -> session.devices().get(999));
        assertEquals(ObjectKind.NONE, none.found());
        assertEquals(999, none.tag());
    }

    @Test
    void aListedDeviceThatGivesNoInformationIsAFailureNotAbsent() {
        SimulatedEngine.fault("message=70 tag=515 count=-1 status=0x80000105");
        fails(EngineException.class, "cannot read the device information of 515: the bridge reports no engine status",
                () -> session.devices().get(515));
        fails(EngineException.class, "cannot read the device information of 515: the bridge reports no engine status",
                () -> session.devices().list());
    }

    @Test
    void aFormatIsFollowedUntilTheDiskReportsNothingPending() throws Exception {
        Job format = session.devices().format(258);
        assertEquals(TaskKind.FORMAT, format.kind());
        assertFalse(format.progress().hasPercent());
        assertEquals(DeviceState.FORMATTING, session.devices().get(258).state());
        assertTrue(session.devices().formatTask(258).await(60_000).isDone());
        assertTrue(format.progress().isDone());
        assertEquals(DeviceState.OPTIMAL, session.devices().get(258).state());
        fails(RequestRefusedException.class, "no format runs on disk 258", () -> session.devices().formatTask(258));
        assertFalse(session.devices().isFormatting(258));
        session.devices().format(258);
        assertTrue(session.devices().isFormatting(258));
        fails(NotFoundException.class, "384 is an array, not a disk", () -> session.devices().isFormatting(384));

        fails(NotFoundException.class, "384 is an array, not a disk", () -> session.devices().format(384));
        SimulatedEngine.fault("message=91 status=0x80000109");
        EngineException refused = failsWith("NOT_READY", () -> session.devices().format(514));
        assertEquals("cannot start the format of disk 514: the engine answered 80000109h NOT_READY (SCSI target not ready"
                + " (formatting, failed))", refused.getMessage());
    }

    @Test
    void aDiskIsFailedAndMadeOptimalAgain() throws VrxException {
        session.devices().fail(514);
        assertEquals(DeviceState.FAILED, session.devices().get(514).state());
        failsWith("NOT_READY", () -> session.devices().checkReady(514));
        session.devices().optimize(514);
        assertEquals(DeviceState.OPTIMAL, session.devices().get(514).state());
        session.devices().checkReady(514);

        fails(NotFoundException.class, "264 is an enclosure processor, not a disk or a hot spare",
                () -> session.devices().fail(264));
        SimulatedEngine.fault("message=82 tag=515 status=0x80000107");
        EngineException refused = failsWith("NOT_REPORTED", () -> session.devices().fail(515));
        assertEquals("cannot fail disk 515: the bridge reports no engine status", refused.getMessage());
    }

    @Test
    void theMediumOfARemovableDiskIsEjected() throws VrxException {
        session.devices().eject(513);
        failsWith("NOT_REPORTED", () -> session.devices().eject(514));
        session.devices().refreshStatus(514);
    }

    @Test
    void smartDataIsReadFromACapableDiskOnly() throws VrxException {
        SmartData smart = session.devices().smart(257);
        assertTrue(smart.modeDataLength() > 0);
        fails(RequestRefusedException.class, "disk 258 is not S.M.A.R.T. capable", () -> session.devices().smart(258));
    }

    @Test
    void theUsableSpaceIsTheHostsShareOfTheDisk() throws VrxException {
        assertEquals(2048 * MEGABYTE, session.devices().usableBytes(257));
        assertEquals(((17781201L + 1) >> 11) * MEGABYTE, session.devices().usableBytes(258));
        fails(NotFoundException.class, "264 is an enclosure processor, not a disk, a hot spare or an array",
                () -> session.devices().usableBytes(264));
    }

    @Test
    void theWriteCacheOfADiskSwitches() throws VrxException {
        session.devices().setWriteCache(258, true);
        assertTrue(session.devices().get(258).writeCache());
        session.devices().setWriteCache(258, false);
        assertFalse(session.devices().get(258).writeCache());
    }

    @Test
    void countersAreReadByNameAndCleared() throws VrxException {
        SimulatedEngine.advanceClock(60_000);
        IoStatistics before = session.devices().statistics(384);
        assertEquals(IoStatistics.DEVICE_COUNTERS.length, before.counters().size());
        assertFalse(before.isController());
        assertTrue(before.readCommands() > 0);
        assertEquals(12, before.sizeHistogram("hostReadSize_").size());
        session.devices().clearStatistics(384);
        assertTrue(session.devices().statistics(384).readCommands() < before.readCommands());
        fails(NotFoundException.class, "256 is a controller, not a disk, a hot spare or an array",
                () -> session.devices().statistics(256));
    }

    @Test
    void theMirrorCheckTakesTwoFreeDisksOfOneControllerThenComparesHostSpaceAndPartition() throws VrxException {
        assertEquals(MirrorFit.USABLE, session.devices().checkMirror(514, 515));
        assertEquals(MirrorFit.TARGET_TOO_SMALL, session.devices().checkMirror(514, 513));
        fails(RequestRefusedException.class, "disk 514 cannot mirror itself", () -> session.devices().checkMirror(514, 514));
        fails(RequestRefusedException.class, "disk 259 is already a member of array 384",
                () -> session.devices().checkMirror(258, 259));
        fails(RequestRefusedException.class, "disks 514 and 258 are on different controllers (512 and 256)",
                () -> session.devices().checkMirror(514, 258));
        fails(NotFoundException.class, "384 is an array, not a disk or a hot spare",
                () -> session.devices().checkMirror(514, 384));
        SimulatedEngine.loadScenario(SimulatedEngine.defaultScenario()
                .replace("\"name\": \"Free disk 2\"", "\"name\": \"Free disk 2\", \"partition\": true"));
        assertEquals(MirrorFit.TARGET_PARTITIONED, session.devices().checkMirror(514, 515));
    }
}
