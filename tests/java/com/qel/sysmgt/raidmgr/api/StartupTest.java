package com.qel.sysmgt.raidmgr.api;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.MethodOrderer;
import org.junit.jupiter.api.Order;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestMethodOrder;

/**
 * A session that cannot start, in a JVM of its own: first without the bridge loaded, then with a
 * registry file (VRX_REGISTRY_FILE, set by the test) that does not exist.
 */
@TestMethodOrder(MethodOrderer.OrderAnnotation.class)
class StartupTest {

    @Test
    @Order(1)
    void withoutTheBridgeTheSessionSaysToLoadIt() {
        StartupException failure = assertThrows(StartupException.class, Session::open);
        assertEquals(StartupException.Reason.BRIDGE_NOT_LOADED, failure.reason());
        assertEquals(true, failure.getMessage().startsWith("the bridge is not loaded: call System.load(path) or"
                + " System.loadLibrary(\"vrxbridge\") before Session.open"), failure.getMessage());
    }

    @Test
    @Order(2)
    void anEngineThatIsNotFoundIsTracedToTheRegistryFile() {
        System.load(System.getProperty("vrx.bridge"));
        StartupException failure = assertThrows(StartupException.class, Session::open);
        assertEquals(StartupException.Reason.ENGINE_NOT_STARTED, failure.reason());
        assertEquals(2, failure.initResult());
        assertEquals("engine not loaded, and the controller driver is not installed: the registry file "
                + System.getenv("VRX_REGISTRY_FILE") + " (VRX_REGISTRY_FILE) does not exist", failure.getMessage());
    }
}
