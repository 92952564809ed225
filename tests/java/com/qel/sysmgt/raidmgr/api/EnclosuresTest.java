package com.qel.sysmgt.raidmgr.api;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Test;

/** The SES processor 264 (six slots, 257 to 260 in the first four) and the SAF-TE processor 265. */
class EnclosuresTest extends SimulatorTest {

    @Test
    void anSesEnclosureShowsItsSlotsWithTheirDisksAndItsParts() throws VrxException {
        Enclosure ses = session.enclosures().get(264);
        assertEquals(Enclosure.Kind.SES, ses.kind());
        assertEquals(Arrays.asList(257, 258, 259, 260, 0, 0), disks(ses));
        assertEquals(ElementState.NONCRITICAL, ses.fans().get(2).state());
        assertTrue(ses.fans().get(2).state().isFault());
        assertEquals(ElementState.OK, ses.powerSupplies().get(1).state());
        assertFalse(ses.powerSupplies().get(1).state().isFault());
        assertFalse(ses.slots().get(4).state().isFault(), "an empty slot is no fault");
        assertEquals(34, ses.temperatures().get(1).value());
        assertTrue(ses.temperatures().get(1).celsius());
        assertEquals(34.0, ses.temperatures().get(1).degreesCelsius());
        assertTrue(ses.locked());
        assertTrue(ses.alarmInstalled() && !ses.alarmOn());
        fails(NotFoundException.class, "257 is a disk, not an enclosure processor", () -> session.enclosures().get(257));
    }

    @Test
    void anSesTemperaturePastAThresholdSaysWhichOne() throws VrxException {
        assertEquals(Enclosure.TemperatureSensor.Limit.WITHIN, session.enclosures().get(264).temperatures().get(0).limit());
        assertEquals(Enclosure.TemperatureSensor.Limit.UNREPORTED,
                session.enclosures().get(265).temperatures().get(0).limit());
        SimulatedEngine.loadScenario(SimulatedEngine.defaultScenario()
                .replace("\"temperatures\": [ 27, 34 ]", "\"temperatures\": [ 72, 60, 3 ]"));
        List<Enclosure.TemperatureSensor.Limit> limits = new ArrayList<>();
        for (Enclosure.TemperatureSensor sensor : session.enclosures().get(264).temperatures()) {
            limits.add(sensor.limit());
        }
        assertEquals(Arrays.asList(Enclosure.TemperatureSensor.Limit.OVER_FAILURE,
                Enclosure.TemperatureSensor.Limit.OVER_WARNING, Enclosure.TemperatureSensor.Limit.UNDER_WARNING), limits);
    }

    @Test
    void aSafteEnclosureShowsItsSlotsAndUsage() throws VrxException {
        List<Enclosure> enclosures = session.enclosures().list();
        assertEquals(2, enclosures.size());
        Enclosure safte = enclosures.get(1);
        assertEquals(Enclosure.Kind.SAFTE, safte.kind());
        assertEquals(Arrays.asList(261, 262, 263), disks(safte));
        assertEquals(ElementState.OK, safte.slots().get(0).state());
        assertEquals(Arrays.asList(31, 36, 29), Arrays.asList(safte.temperatures().get(0).value(),
                safte.temperatures().get(1).value(), safte.temperatures().get(2).value()));
        assertEquals(525600, safte.powerOnMinutes());
        assertEquals(42, safte.powerCycles());
    }

    @Test
    void aSafteProcessorInFahrenheitIsReadInCelsiusToo() throws VrxException {
        String scenario = SimulatedEngine.defaultScenario().replace("\"celsius\": true", "\"celsius\": false")
                .replace("\"temperatures\": [ 31, 36, 29 ]", "\"temperatures\": [ 95, 32, 212 ]");
        assertEquals(null, SimulatedEngine.loadScenario(scenario));
        List<Double> celsius = new ArrayList<>();
        for (Enclosure.TemperatureSensor sensor : session.enclosures().get(265).temperatures()) {
            assertFalse(sensor.celsius());
            celsius.add(sensor.degreesCelsius());
        }
        assertEquals(Arrays.asList(35.0, 0.0, 100.0), celsius);
    }

    @Test
    void slotsAreIdentifiedAsFarAsTheProcessorAllows() throws VrxException {
        session.enclosures().identifySlot(264, 1, true);
        assertTrue(session.enclosures().get(264).slots().get(1).identifying());
        fails(RequestRefusedException.class, "the identify indicator of an SES slot can only be switched on; the processor"
                + " offers no way to switch it off", () -> session.enclosures().identifySlot(264, 1, false));
        fails(RequestRefusedException.class, "enclosure 264 has slots 0 to 5; got 6",
                () -> session.enclosures().identifySlot(264, 6, true));

        session.enclosures().identifySlot(265, 2, true);
        assertTrue(session.enclosures().get(265).slots().get(2).identifying());
        session.enclosures().identifySlot(265, 2, false);
        assertFalse(session.enclosures().get(265).slots().get(2).identifying());
    }

    @Test
    void theSafteCommandsChangeWhatTheProcessorReports() throws VrxException {
        session.enclosures().readySlot(265, 0, true);
        assertTrue(session.enclosures().get(265).slots().get(0).readyForRemoval());
        session.enclosures().setFanSpeed(265, 1, 0);
        assertEquals(ElementState.MALFUNCTIONING, session.enclosures().get(265).fans().get(1).state());
        assertTrue(session.enclosures().get(265).fans().get(1).state().isFault(), "a stopped fan is a fault");
        session.enclosures().switchPowerSupply(265, 0, false);
        assertFalse(session.enclosures().get(265).powerSupplies().get(0).on());
        session.enclosures().switchPowerSupply(265, 0, true);
        assertTrue(session.enclosures().get(265).powerSupplies().get(0).on());
        session.enclosures().clearGlobalFlags(265);

        fails(RequestRefusedException.class, "enclosure 264 has an SES processor: the command is SAF-TE's",
                () -> session.enclosures().readySlot(264, 0, false));
        fails(RequestRefusedException.class, "a fan speed is 0 to 255; got 256", () -> session.enclosures().setFanSpeed(265, 0, 256));
        fails(RequestRefusedException.class, "enclosure 265 has power supplies 0 to 1; got 2",
                () -> session.enclosures().switchPowerSupply(265, 2, true));
    }

    @Test
    void aCommandTheProcessorRefusesNamesTheStatus() throws VrxException {
        SimulatedEngine.clearLog();
        session.enclosures().get(265);
        int reads = SimulatedEngine.sent(SimulatedEngine.MSG_SCSI_PASS_THRU, 265);
        SimulatedEngine.fault("message=88 tag=265 skip=" + reads + " status=0x80000108");
        failsWith("CHECK_CONDITION", () -> session.enclosures().setFanSpeed(265, 0, 3));
    }

    private static List<Integer> disks(Enclosure enclosure) {
        List<Integer> disks = new ArrayList<>();
        for (Enclosure.Slot slot : enclosure.slots()) {
            disks.add(slot.diskTag());
        }
        return disks;
    }
}
