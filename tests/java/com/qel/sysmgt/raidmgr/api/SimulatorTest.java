package com.qel.sysmgt.raidmgr.api;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.function.Executable;

/**
 * A session on the simulated engine, shared by the tests of a class; the engine is reset to its
 * default scenario before each test.
 */
abstract class SimulatorTest {
    static Session session;

    @BeforeAll
    static void openSession() throws VrxException {
        System.load(System.getProperty("vrx.bridge"));
        SimulatedEngine.reset();
        session = Session.open();
    }

    @AfterAll
    static void closeSession() {
        session.close();
    }

    @BeforeEach
    void resetEngine() {
        SimulatedEngine.reset();
    }

    /** The exception a call throws, whose message is the one given. */
    static <T extends VrxException> T fails(Class<T> type, String message, Executable call) {
        T failure = assertThrows(type, call);
        assertEquals(message, failure.getMessage());
        return failure;
    }

    /** An engine failure with the status named. */
    static EngineException failsWith(String statusName, Executable call) {
        EngineException failure = assertThrows(EngineException.class, call);
        assertEquals(statusName, failure.status().name(), failure.getMessage());
        return failure;
    }
}
