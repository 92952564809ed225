package com.qel.sysmgt.raidmgr.api;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.NoSuchElementException;
import org.junit.jupiter.api.Test;

/** The default scenario's controllers: 256 with alarm, battery and four channels; 512 with neither. */
class ControllersTest extends SimulatorTest {

    @Test
    void eachControllerKeepsItsOwnBatteryAndBuses() throws VrxException {
        List<Controller> controllers = session.controllers().list();
        Controller first = controllers.get(0);
        Controller second = controllers.get(1);
        assertEquals(256, first.tag());
        assertEquals("VRX-4100 RAID", first.product());
        assertEquals(4, first.buses().size());
        assertEquals(Controller.BusKind.ATA, first.buses().get(2).kind());
        assertEquals(256L << 20, first.memoryBytes());
        assertEquals(AlarmState.ENABLED, first.alarm());
        assertEquals(Controller.BatteryState.OK, first.battery().state());
        assertEquals("LiON", first.battery().chemistry());
        assertEquals(41, first.temperatureCelsius());

        assertEquals(512, second.tag());
        assertFalse(second.hasBattery(), "the battery read for 256 is not 512's");
        assertThrows(NoSuchElementException.class, second::battery);
        assertEquals(AlarmState.NONE, second.alarm());
        assertEquals(0x7C80, second.ioAddress());
        fails(NotFoundException.class, "257 is a disk, not a controller", () -> session.controllers().get(257));
    }

    @Test
    void theAlarmSoundsOnlyWhenEnabled() throws VrxException {
        session.controllers().soundAlarm(256);
        assertEquals(AlarmState.SOUNDING, session.controllers().get(256).alarm());
        session.controllers().silenceAlarm(256);
        assertEquals(AlarmState.ENABLED, session.controllers().get(256).alarm());
        session.controllers().setAlarmEnabled(256, false);
        assertEquals(AlarmState.DISABLED, session.controllers().get(256).alarm());
        fails(RequestRefusedException.class, "the alarm of controller 256 is disabled: enable it to sound it",
                () -> session.controllers().soundAlarm(256));
        session.controllers().setAlarmEnabled(256, true);
        assertEquals(AlarmState.ENABLED, session.controllers().get(256).alarm());

        fails(RequestRefusedException.class, "controller 512 has no alarm", () -> session.controllers().setAlarmEnabled(512, false));
        SimulatedEngine.fault("message=57 status=0x80000105");
        failsWith("INVALID_PARAMETER", () -> session.controllers().soundAlarm(256));
    }

    @Test
    void theAdvisorySettingSwitchesAndAFailedSettingsReadKeepsItsStatus() throws VrxException {
        session.controllers().setAdvisory(256, true);
        session.controllers().setAdvisory(256, false);
        // nSetAdvisoryOnOff answers a failed read with bit 31 kept, the write's status without it.
        SimulatedEngine.fault("message=125 tag=256 status=0x8000010A");
        failsWith("BUSY", () -> session.controllers().setAdvisory(256, true));
        SimulatedEngine.fault("message=126 tag=256 status=0x8000010A");
        failsWith("BUSY", () -> session.controllers().setAdvisory(256, true));
    }

    @Test
    void theRebuildRateIsSetWithinItsRange() throws VrxException {
        assertEquals(50, session.controllers().rebuildRate(256));
        session.controllers().setRebuildRate(256, 60);
        assertEquals(60, session.controllers().rebuildRate(256));
        fails(RequestRefusedException.class, "a rebuild rate is 0 to 65535; got 70000",
                () -> session.controllers().setRebuildRate(256, 70000));
        fails(NotFoundException.class, "384 is an array, not a controller", () -> session.controllers().rebuildRate(384));
        SimulatedEngine.fault("message=56 status=0x80000105");
        failsWith("INVALID_PARAMETER", () -> session.controllers().setRebuildRate(256, 10));
        SimulatedEngine.fault("message=70 tag=256 status=0x80000105");
        failsWith("NOT_REPORTED", () -> session.controllers().rebuildRate(256));
    }

    @Test
    void aBatteryCalibrationIsFollowedOrCancelled() throws Exception {
        Job calibration = session.controllers().calibrateBattery(256);
        assertEquals(TaskKind.BATTERY_CALIBRATION, calibration.kind());
        assertFalse(calibration.progress().hasPercent());
        failsWith("BUSY", () -> session.controllers().calibrateBattery(256));
        session.controllers().cancelBatteryCalibration(256);
        assertEquals(Controller.BatteryState.OK, session.controllers().get(256).battery().state());
        fails(RequestRefusedException.class, "no battery calibration runs on controller 256",
                () -> session.controllers().cancelBatteryCalibration(256));

        JobTimeoutException early = assertThrows(JobTimeoutException.class,
                () -> session.controllers().calibrateBattery(256).await(0));
        assertFalse(early.lastProgress().isDone());
        assertEquals("battery calibration of 256 has not ended after 0 ms (running)", early.getMessage());
        assertTrue(session.controllers().calibrationTask(256).await(60_000).isDone());
        assertTrue(session.controllers().calibrateBattery(256).await(Long.MAX_VALUE).isDone(), "no time limit");
        fails(RequestRefusedException.class, "controller 512 reports no battery",
                () -> session.controllers().calibrateBattery(512));
    }

    @Test
    void ioIsPausedAndResumed() throws VrxException {
        session.controllers().pauseIo(256);
        session.controllers().resumeIo(384);
        fails(NotFoundException.class, "no object has the tag 999", () -> session.controllers().pauseIo(999));
    }

    @Test
    void controllerCountersAreReadAndCleared() throws VrxException {
        SimulatedEngine.advanceClock(10_000);
        IoStatistics counters = session.controllers().statistics(256);
        assertTrue(counters.isController());
        assertEquals(IoStatistics.CONTROLLER_COUNTERS.length, counters.counters().size());
        assertEquals(65536, counters.counter("totalCacheBlks"));
        assertThrows(IllegalArgumentException.class, counters::readCommands);
        session.controllers().clearStatistics(256);
        fails(NotFoundException.class, "514 is a disk, not a controller", () -> session.controllers().statistics(514));
    }
}
