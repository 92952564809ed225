package com.qel.sysmgt.raidmgr.api;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/** Opening, sharing and closing the one session of a process. */
class SessionTest extends SimulatorTest {

    @Test
    void theSystemIsDescribed() throws VrxException {
        SystemInfo system = session.system();
        assertEquals("3.7A", system.engineVersion());
        assertEquals("Linux", system.operatingSystem());
        assertEquals(5, system.osMajorVersion());
    }

    @Test
    void eachTagIsOfTheKindItsListAndRecordSay() throws VrxException {
        int[] tags = {256, 257, 262, 266, 264, 384, 999};
        ObjectKind[] kinds = {ObjectKind.CONTROLLER, ObjectKind.DISK, ObjectKind.HOT_SPARE, ObjectKind.HOT_SPARE,
            ObjectKind.ENCLOSURE, ObjectKind.ARRAY, ObjectKind.NONE};
        for (int i = 0; i < tags.length; i++) {
            assertEquals(kinds[i], session.kindOf(tags[i]), "tag " + tags[i]);
        }
    }

    @Test
    void oneSessionAtATimeIsOpenAndAClosedOneRefusesCalls() throws VrxException {
        assertThrows(IllegalStateException.class, Session::open);
        session.close();
        session.close();
        assertThrows(IllegalStateException.class, () -> session.devices().get(257));

        List<String> traces = new ArrayList<>();
        session = Session.open(traces::add);
        assertTrue(traces.contains("Engine version is valid"), traces.toString());
        assertEquals(257, session.devices().get(257).tag());
    }

    @Test
    void startUpLinesReachTheListenerApartFromTheTracesAndFailuresAreMarked() throws VrxException {
        List<String> traces = new ArrayList<>();
        List<String> startup = new ArrayList<>();
        TraceListener listener = new TraceListener() {
            @Override
            public void trace(String text) {
                traces.add(text);
            }

            @Override
            public void startupLine(String text, boolean failure) {
                startup.add((failure ? "failure: " : "") + text);
            }
        };
        session.close();
        session = Session.open(listener);
        assertTrue(startup.contains("Engine Ver: 3.7A - 6/14/2024"), startup.toString());
        assertFalse(traces.contains("Engine Ver: 3.7A - 6/14/2024"), traces.toString());
        assertTrue(traces.contains("Engine version is valid"), traces.toString());

        session.close();
        SimulatedEngine.loadScenario("{}");
        startup.clear();
        assertThrows(StartupException.class, () -> Session.open(listener));
        assertTrue(startup.stream().anyMatch(line -> line.startsWith("failure: Cannot connect to Engine")),
                startup.toString());
        SimulatedEngine.reset();
        session = Session.open();
    }

    @Test
    void aListenerThatThrowsFailsItsCallNotTheBridgeNorTheNextCall() throws VrxException {
        session.close();
        session = Session.open(text -> {
            if (text.startsWith("Device capacity") || text.contains("create array status")) {
                throw new IllegalArgumentException("listener: " + text);
            }
        });
        IllegalArgumentException thrown = assertThrows(IllegalArgumentException.class,
                () -> session.devices().usableBytes(257));
        assertEquals("listener: Device capacity: 2048", thrown.getMessage());
        assertEquals(257, session.devices().get(257).tag(), "the next call works");

        SimulatedEngine.fault("message=38 status=0x8000010A");
        thrown = assertThrows(IllegalArgumentException.class,
                () -> session.arrays().create(ArraySpec.of(RaidLevel.RAID1, 514, 515)));
        assertEquals("listener: JNI.nCreatArray(): create array status is 0x8000010a", thrown.getMessage());
        assertEquals(EngineStatus.BUSY, ((EngineException) thrown.getSuppressed()[0]).status(),
                "the call's own failure goes with the listener's");
        assertEquals(257, session.devices().get(257).tag(), "the next call after a failed one works too");

        session.close();
        SimulatedEngine.clearLog();
        thrown = assertThrows(IllegalArgumentException.class, () -> Session.open(text -> {
            throw new IllegalArgumentException("listener: " + text);
        }));
        assertEquals("listener: Engine Ver: 3.7A - 6/14/2024", thrown.getMessage());
        assertEquals(1, SimulatedEngine.sent(SimulatedEngine.MSG_DISCONNECT), "the open that failed left no connection behind");
        session = Session.open();
    }

    @Test
    void aRefusedConnectionNamesTheStatusTheBridgeLogged() throws VrxException {
        session.close();
        assertNotNull(SimulatedEngine.loadScenario("{}"));
        StartupException refused = assertThrows(StartupException.class, Session::open);
        assertEquals(StartupException.Reason.CONNECTION_REFUSED, refused.reason());
        assertEquals("NO_SCENARIO", refused.status().name());
        assertTrue(refused.getMessage().startsWith("the engine refused the connection (Cannot connect to Engine"),
                refused.getMessage());
        SimulatedEngine.reset();
        session = Session.open();
    }
}
