package com.qel.sysmgt.raidmgr.api;

import static com.qel.sysmgt.raidmgr.api.SimulatedEngine.MSG_RAID_BUILD;
import static com.qel.sysmgt.raidmgr.api.SimulatedEngine.MSG_RAID_NEW;
import static com.qel.sysmgt.raidmgr.api.SimulatedEngine.MSG_RAID_UPDATE;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Arrays on the default scenario: 384 is a RAID 5 over 259, 260 and 261 on controller 256, which
 * also has the hot spare 262, the partitioned 257, 258 and the 4096-byte disk 263; 514 to 519 are
 * free disks of controller 512. New arrays take the tags 385 on.
 */
class RaidArraysTest extends SimulatorTest {
    private static final long TIMEOUT_MILLIS = 60_000;

    static Stream<Arguments> refusedSpecs() {
        List<Integer> many = new ArrayList<>();
        for (int i = 0; i < 130; i++) {
            many.add(1000 + i);
        }
        return Stream.of(
            shape(ArraySpec.of(RaidLevel.RAID0, 514), "RAID 0 takes at least 2 disks; got 1"),
            shape(ArraySpec.of(RaidLevel.RAID5, 514, 515), "RAID 5 takes at least 3 disks; got 2"),
            shape(ArraySpec.of(RaidLevel.RAID1, many.subList(0, 64)), "RAID 1 takes at most 63 disks in one request; got 64"),
            shape(ArraySpec.of(RaidLevel.RAID10, 514, 515, 516), "RAID 10 takes an even number of disks, at least 4; got 3"),
            shape(ArraySpec.of(RaidLevel.RAID10, many), "RAID 10 takes at most 126 disks (63 mirrors); got 130"),
            shape(ArraySpec.of(RaidLevel.RAID50, 514, 515, 516, 517, 518, 519).withSubArrays(3),
                    "RAID 50 of 3 sub-arrays takes at least 9 disks; got 6"),
            shape(ArraySpec.of(RaidLevel.RAID50, 514, 515, 516, 517, 518, 519), "RAID 50 takes at least 2 sub-arrays; got 0"),
            shape(ArraySpec.of(RaidLevel.RAID5, 514, 515, 516).withSubArrays(2),
                    "sub-arrays are given for RAID 50 only, not for RAID 5"),
            shape(ArraySpec.of(RaidLevel.RAID0, 514, 515).withStripeBytes(3000),
                    "the stripe size is a power of two from 4 KB to 1024 KB; got 3000 bytes"),
            shape(ArraySpec.of(RaidLevel.RAID1, 514, 515).withStripeBytes(65536), "RAID 1 has no stripe size of its own; give none"),
            shape(ArraySpec.of(RaidLevel.RAID1, 514, 515).named("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
                    "an array name holds at most 15 bytes; \"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\" takes 16"),
            refused(ArraySpec.of(RaidLevel.RAID1, 514, 514), "disk 514 is named twice"),
            refused(ArraySpec.of(RaidLevel.RAID1, 514, 259), "disk 259 is already a member of array 384"),
            refused(ArraySpec.of(RaidLevel.RAID1, 514, 262),
                    "disk 262 is a hot spare: remove it from the spares to let it join an array"),
            refused(ArraySpec.of(RaidLevel.RAID1, 514, 258), "disks 514 and 258 are on different controllers (512 and 256)"),
            refused(ArraySpec.of(RaidLevel.RAID1, 258, 263), "disks 258 and 263 have different block sizes (512 and 4096 bytes)"),
            notFound(ArraySpec.of(RaidLevel.RAID1, 514, 264), "264 is an enclosure processor, not a disk or a hot spare"),
            notFound(ArraySpec.of(RaidLevel.RAID1, 514, 384), "384 is an array, not a disk or a hot spare"),
            notFound(ArraySpec.of(RaidLevel.RAID1, 514, 256), "256 is a controller, not a disk or a hot spare"),
            notFound(ArraySpec.of(RaidLevel.RAID1, 514, 999), "no object has the tag 999"));
    }

    /** A request refused for what it is alone: ArraySpec.check refuses it as well. */
    private static Arguments shape(ArraySpec request, String message) {
        return Arguments.of(request, RequestRefusedException.class, message, true);
    }

    private static Arguments refused(ArraySpec request, String message) {
        return Arguments.of(request, RequestRefusedException.class, message, false);
    }

    private static Arguments notFound(ArraySpec request, String message) {
        return Arguments.of(request, NotFoundException.class, message, false);
    }

    @ParameterizedTest(name = "{2}")
    @MethodSource("refusedSpecs")
    void aSpecTheDisksCannotServeIsRefusedBeforeAnythingIsSent(ArraySpec request, Class<? extends VrxException> type,
            String message, boolean shape) throws RequestRefusedException {
        SimulatedEngine.clearLog();
        fails(type, message, () -> session.arrays().create(request));
        assertEquals(0, SimulatedEngine.sent(MSG_RAID_NEW));
        if (shape) {
            fails(type, message, request::check);
        } else {
            request.check();
        }
    }

    @Test
    void aFailedDiskCannotJoinAnArray() throws VrxException {
        session.devices().fail(515);
        fails(RequestRefusedException.class, "disk 515 is failed: it cannot join an array",
                () -> session.arrays().create(ArraySpec.of(RaidLevel.RAID1, 514, 515)));
    }

    static Stream<Arguments> levels() {
        return Stream.of(
            Arguments.of(ArraySpec.of(RaidLevel.RAID0, 514, 515), RaidLevel.RAID0, 0, 0),
            Arguments.of(ArraySpec.of(RaidLevel.RAID1, 514, 515), RaidLevel.RAID1, 0, 1),
            Arguments.of(ArraySpec.of(RaidLevel.RAID5, 514, 515, 516).withStripeBytes(128 * 1024), RaidLevel.RAID5, 0, 1),
            Arguments.of(ArraySpec.of(RaidLevel.RAID10, 514, 515, 516, 517), RaidLevel.RAID10, 2, 1),
            Arguments.of(ArraySpec.of(RaidLevel.RAID50, 514, 515, 516, 517, 518, 519).withSubArrays(2),
                    RaidLevel.RAID50, 2, 1));
    }

    @ParameterizedTest(name = "{1}")
    @MethodSource("levels")
    void eachLevelIsMadeAndBuiltAndReadBackAsItWasAsked(ArraySpec request, RaidLevel level, int subArrays, int builds)
            throws Exception {
        SimulatedEngine.clearLog();
        Job build = session.arrays().create(request.named("New").withWriteCache(true));
        assertEquals(builds, SimulatedEngine.sent(MSG_RAID_BUILD));
        assertTrue(build.await(TIMEOUT_MILLIS).isDone());

        RaidArray array = session.arrays().get(build.tag());
        assertEquals(level, array.level());
        assertEquals("New", array.name());
        assertEquals(DeviceState.OPTIMAL, array.state());
        assertTrue(array.writeCache());
        assertEquals(request.disks(), array.disks());
        assertEquals(subArrays, array.subArrays().size());
        assertFalse(array.hasTask());
        if (level.isNested()) {
            assertEquals(level == RaidLevel.RAID10 ? RaidLevel.RAID1 : RaidLevel.RAID5, array.subArrays().get(0).level());
            assertEquals(array.tag(), array.subArrays().get(0).parentTag());
        }
        assertEquals(Arrays.asList(384, build.tag()), tags(session.arrays().list()), "sub-arrays are not listed");
    }

    @Test
    void aRefusedCreationNamesTheStatusAndWhetherAnArrayStays() throws VrxException {
        SimulatedEngine.fault("message=38 status=0x8000010A");
        EngineException refused = failsWith("BUSY", () -> session.arrays().create(ArraySpec.of(RaidLevel.RAID1, 514, 515)));
        assertEquals("cannot create the RAID 1 array over 514 and 515: the engine answered 8000010Ah BUSY"
                + " (object busy (format running, array member))", refused.getMessage());
        assertEquals(Arrays.asList(384), tags(session.arrays().list()));

        SimulatedEngine.fault("message=48 status=0x80000105");
        EngineException unbuilt = failsWith("INVALID_PARAMETER",
                () -> session.arrays().create(ArraySpec.of(RaidLevel.RAID1, 514, 515)));
        assertTrue(unbuilt.getMessage().contains("; array 385 was made and stays"), unbuilt.getMessage());
        assertEquals(385, unbuilt.tag());
    }

    @Test
    void deletionTakesTheWholeArrayAndRefusesASubArray() throws Exception {
        Job build = session.arrays().create(ArraySpec.of(RaidLevel.RAID10, 514, 515, 516, 517));
        build.await(TIMEOUT_MILLIS);
        fails(RequestRefusedException.class, "385 is a sub-array of array 387: delete 387", () -> session.arrays().delete(385));
        fails(NotFoundException.class, "514 is a disk, not an array", () -> session.arrays().delete(514));

        session.arrays().delete(build.tag());
        fails(NotFoundException.class, "no object has the tag 385", () -> session.arrays().get(385));
        assertEquals(ObjectKind.DISK, session.devices().get(514).kind());
        assertFalse(session.devices().get(514).isArrayMember());

        SimulatedEngine.fault("message=96 status=0x8000010A");
        failsWith("BUSY", () -> session.arrays().delete(384));
    }

    @Test
    void expansionChecksTheDisksAgainstTheArray() throws Exception {
        fails(RequestRefusedException.class, "array 384 and disk 514 are on different controllers (256 and 512)",
                () -> session.arrays().expand(384, 514));
        fails(RequestRefusedException.class, "array 384 and disk 263 have different block sizes (512 and 4096 bytes)",
                () -> session.arrays().expand(384, 263));
        Job raid10 = session.arrays().create(ArraySpec.of(RaidLevel.RAID10, 514, 515, 516, 517));
        raid10.await(TIMEOUT_MILLIS);
        SimulatedEngine.clearLog();
        fails(RequestRefusedException.class, "array 387 is a RAID 10: only RAID 0, 1 and 5 arrays take more disks",
                () -> session.arrays().expand(raid10.tag(), 518));
        assertEquals(0, SimulatedEngine.sent(MSG_RAID_UPDATE));

        session.arrays().expand(384, 258);
        assertEquals(Arrays.asList(259, 260, 261, 258), session.arrays().get(384).members());
    }

    @Test
    void namesAreStoredWholeOrRefused() throws VrxException {
        session.arrays().rename(384, "Fifteen bytes!!");
        assertEquals("Fifteen bytes!!", session.arrays().get(384).name());
        SimulatedEngine.clearLog();
        fails(RequestRefusedException.class, "an array name holds at most 15 bytes; \"Sixteen bytes!!!\" takes 16",
                () -> session.arrays().rename(384, "Sixteen bytes!!!"));
        assertEquals(0, SimulatedEngine.sent(SimulatedEngine.MSG_SET_NAME));
        SimulatedEngine.fault("message=74 status=0x80000105");
        failsWith("INVALID_PARAMETER", () -> session.arrays().rename(384, "Other"));
    }

    @Test
    void theWriteCacheOfAnArraySwitches() throws VrxException {
        session.arrays().setWriteCache(384, true);
        assertTrue(session.arrays().get(384).writeCache());
        session.arrays().setWriteCache(384, false);
        assertFalse(session.arrays().get(384).writeCache());
        fails(NotFoundException.class, "257 is a disk, not an array", () -> session.arrays().setWriteCache(257, true));
    }

    @Test
    void sparesAreAssignedAndRemovedAsAsked() throws VrxException {
        session.arrays().assignSpares(514, 515);
        assertEquals(ObjectKind.HOT_SPARE, session.devices().get(515).kind());
        fails(RequestRefusedException.class, "disk 262 is a hot spare already", () -> session.arrays().assignSpares(262));
        fails(RequestRefusedException.class, "disks 516 and 258 are on different controllers (512 and 256)",
                () -> session.arrays().assignSpares(516, 258));
        fails(RequestRefusedException.class, "disk 516 is not a hot spare", () -> session.arrays().removeSpares(516));

        session.arrays().removeSpares(514, 515, 262);
        assertEquals(ObjectKind.DISK, session.devices().get(262).kind());
        SimulatedEngine.fault("message=38 status=0x8000010A");
        failsWith("BUSY", () -> session.arrays().assignSpares(516));
    }

    @Test
    void aVerifyIsFollowedToItsEndAndTheEngineNamesWhatItRefuses() throws Exception {
        Job verify = session.arrays().verify(384);
        assertEquals(TaskKind.VERIFY, verify.kind());
        assertEquals(TaskKind.VERIFY, session.arrays().task(384).kind());
        TaskProgress task = session.arrays().get(384).task();
        assertTrue(task.total() > 0 && task.fraction() >= 0 && task.fraction() < 1, task.toString());
        assertEquals(task.percent() / 100.0, task.fraction(), 0.01, "the fraction and the percentage agree");
        List<Progress> seen = new ArrayList<>();
        verify.await(TIMEOUT_MILLIS, (job, progress) -> seen.add(progress));
        assertTrue(seen.size() > 2, "progress was reported on the way: " + seen);
        assertTrue(seen.get(seen.size() - 1).isDone());
        fails(RequestRefusedException.class, "no task runs on array 384", () -> session.arrays().task(384));

        failsWith("WRONG_STATE", () -> session.arrays().rebuild(384));
        failsWith("NO_TASK", () -> session.arrays().abortTask(384));
        session.arrays().verifyExtended(384);
        session.arrays().abortTask(384);
        assertFalse(session.arrays().get(384).hasTask());

        int raid0 = session.arrays().create(ArraySpec.of(RaidLevel.RAID0, 514, 515)).tag();
        fails(RequestRefusedException.class, "array 385 is a RAID 0: it has no redundancy to verify",
                () -> session.arrays().verify(raid0));
        SimulatedEngine.clearLog();
        fails(NotFoundException.class, "259 is a disk, not an array", () -> session.arrays().verify(259));
        assertEquals(0, SimulatedEngine.sent(SimulatedEngine.MSG_RAID_VERIFY));
    }

    @Test
    void aDegradedArrayIsRebuilt() throws Exception {
        session.arrays().removeSpares(262);
        session.devices().fail(260);
        assertEquals(DeviceState.DEGRADED, session.arrays().get(384).state());
        Job rebuild = session.arrays().rebuild(384);
        assertTrue(rebuild.await(TIMEOUT_MILLIS).isDone());
        assertEquals(DeviceState.OPTIMAL, session.arrays().get(384).state());
    }

    private static List<Integer> tags(List<RaidArray> arrays) {
        List<Integer> tags = new ArrayList<>();
        for (RaidArray array : arrays) {
            tags.add(array.tag());
        }
        return tags;
    }
}
