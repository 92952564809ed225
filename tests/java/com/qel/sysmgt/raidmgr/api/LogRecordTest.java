package com.qel.sysmgt.raidmgr.api;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.nio.charset.StandardCharsets;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Log records as the bridge hands them over, decoded whatever their length. */
class LogRecordTest {
    private static final int CONFIGURATION = 29;

    @ParameterizedTest(name = "{0} payload bytes give \"{1}\"")
    @CsvSource({"58, VRXSIM VRX-4100 RAID 3.7A-1022", "30, VRXSIM VRX-4100 RAID 3.7A", "12, VRXSIM VRX", "0, ''"})
    void aConfigurationRecordCutShortGivesTheTextsItHolds(int length, String text) {
        byte[] fields = new byte[58];
        put(fields, 0, "VRXSIM");
        put(fields, 9, "VRX-4100 RAID");
        put(fields, 26, "3.7A-1022");
        byte[] raw = new byte[LogRecord.HEADER_BYTES + length];
        raw[1] = CONFIGURATION;
        raw[4] = (byte) length;
        System.arraycopy(fields, 0, raw, LogRecord.HEADER_BYTES, length);

        LogRecord record = new LogRecord(256, raw);
        assertEquals(LogEventType.CONFIGURATION, record.eventType());
        assertEquals(text, record.text());
    }

    private static void put(byte[] fields, int offset, String text) {
        byte[] bytes = text.getBytes(StandardCharsets.US_ASCII);
        System.arraycopy(bytes, 0, fields, offset, bytes.length);
    }
}
