package com.qel.sysmgt.raidmgr.api;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.List;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The table of statuses, read as the natives answer them, and the statuses the bridge traces. */
class EngineStatusTest {

    @ParameterizedTest(name = "{0} is {2}")
    @CsvSource({
        "0x00000000, 0x00000000, OK",
        "0x0000010A, 0x8000010A, BUSY",
        "0x8000010A, 0x8000010A, BUSY",
        "0x00000102, 0x80000102, UNKNOWN_TAG",
        "0x7FFFFFFF, 0x7FFFFFFF, BRIDGE_FAILURE_RESULT",
        "0x80000000, 0x80000000, BRIDGE_FAILURE",
        "0x00000001, 0x80000001, FAULT",
        "0x00012345, 0x00012345, UNKNOWN",
    })
    void aNativesResultStandsForTheFailureTheTableNames(String result, String code, String name) {
        EngineStatus status = EngineStatus.fromResult(Integer.parseUnsignedInt(result.substring(2), 16));
        assertEquals(Long.parseLong(code.substring(2), 16), status.code());
        assertEquals(name, status.name());
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "JNI.nIdLogicals(): MSG_ID_LOGICALS for tag 5 failed, error = 0x80000102.|UNKNOWN_TAG",
        "JNI.nGetDevInfo(): DISK INQUIRY failed, error 80000108|CHECK_CONDITION",
        "Cannot connect to Engine: eng.Connect failed, rtn = 0x8000010d|NO_SCENARIO",
        "nIsAlarmEnabled(): MSG_GET_NV_INFO failed...status is: -2147483382, HBA Tag is: 256|BUSY",
        "Device capacity: 2048|NOT_REPORTED",
    })
    void theStatusOfAFailureIsReadFromTheBridgesTrace(String trace, String name) {
        assertEquals(name, TraceStatus.in(List.of("an earlier text", trace)).name());
    }

    @ParameterizedTest(name = "\"{0}\" takes {1} bytes")
    @CsvSource({"Archive, 7", "\u00e9t\u00e9, 5", "\u20ac, 3", "\ud83d\ude00, 6"})
    void aNameIsCountedInTheBytesTheBridgeStores(String name, int bytes) {
        assertEquals(bytes, ArrayRules.storedBytes(name));
    }
}
