// The controller settings methods through the JVM and the simulator: each one's message, input bytes
// and result, and the read-modify-write of the settings record.
#include <string>

#include "controller_test.h"

namespace vrxtest {
namespace {

// Drives the settings methods through the real JVM and reads two things back: the value Java gets
// and the messages the simulator logged. The simulator's state and log are shared by all steps of
// a test, so a step clears the log before it counts messages, and injected faults or raw replies
// have to be in place before the call they are meant for.
class ControllerSettingsTest : public ControllerTest {
protected:
    jint IntCall(const char* method, jint tag, jint argument) { return proc().Int(method, "(II)I", tag, argument); }

    // The settings record as the engine holds it now, read through the alarm query.
    Bytes Settings(jint tag) {
        // The first clear keeps older reads out of the search, the second keeps this query out of
        // the caller's later checks. Whatever the caller had logged before is lost, so its own
        // messages must be checked first.
        sim().ClearLog();
        proc().Bool("nIsAlarmEnabled", "(I)Z", tag);
        const std::vector<EngineCall> calls = sim().CallsOf(msg::kGetNvInfo);
        sim().ClearLog();
        // Without a logged read the result is empty, so a test that indexes into the record needs
        // a size check.
        return calls.empty() ? Bytes{} : calls.back().reply;
    }
};

TEST_F(ControllerSettingsTest, EachMethodSendsItsMessageAndInput) {
    struct Case {
        const char* method;
        jint argument;
        uint32_t message;
        // Arguments are cut to the width the engine takes: the rate keeps its low 16 bits, so
        // 0x12345 becomes 0x2345, sent little-endian as 45 23 and padded with two zero bytes. The
        // battery argument keeps its low byte, 0x201 giving 01.
        Bytes input;
    } cases[] = {
        {"nAlarmOnOff", 1, msg::kSetAlarmOn, {}},
        {"nAlarmOnOff", 0x101, msg::kSetAlarmOn, {}},  // low byte 1
        {"nAlarmOnOff", 2, msg::kSetAlarmOff, {}},     // only exactly 1 sounds it
        {"nAlarmOnOff", 0, msg::kSetAlarmOff, {}},
        {"nSetRate", 0x12345, msg::kSetRebuildRate, {0x45, 0x23, 0, 0}},
        {"nCalibrateBattery", 0x201, msg::kCalibrateBattery, {0x01}},
    };
    for (const Case& c : cases) {
        sim().ClearLog();
        EXPECT_EQ(IntCall(c.method, kPciX, c.argument), 0) << c.method << " " << c.argument;
        EXPECT_EQ(SentCalls(c.message), (std::vector<Sent>{{c.message, kPciX, c.input}}))
            << c.method << " " << c.argument;
        // The check above filters by message; this one proves that no other message went out
        // beside it.
        EXPECT_EQ(sim().Calls().size(), 1u) << c.method;
    }
    sim().ClearLog();
    EXPECT_TRUE(proc().Bool("nPauseIO", "(II)Z", kPciX, 7));
    EXPECT_TRUE(proc().Bool("nResumeIO", "(II)Z", 257, 7));
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{msg::kPauseIo, msg::kResumeIo}));
    // The log was cleared before the pause, so index 1 is the resume. Its tag 257 differs from the
    // controller's 256 and has to arrive as given.
    EXPECT_EQ(sim().Calls()[1].tag, 257u);
}

TEST_F(ControllerSettingsTest, IntResultsClearBitThirtyOne) {
    struct Case {
        const char* method;
        // For nAlarmEnableDisable this is the write, message 126; its read, message 125, still
        // succeeds first.
        int failingMessage;
    } cases[] = {{"nAlarmOnOff", 57}, {"nSetRate", 56}, {"nCalibrateBattery", 228}, {"nAlarmEnableDisable", 126}};
    for (const Case& c : cases) {
        // 0x80000042 with bit 31 cleared is 0x42. The count of 1 uses the rule up in this call, so
        // it cannot disturb the refusals checked after the loop.
        sim().AddFault("message=" + std::to_string(c.failingMessage) + " count=1 status=0x80000042");
        EXPECT_EQ(IntCall(c.method, kPciX, 1), 0x42) << c.method;
    }
    // The simulator's own refusals come back the same way.
    EXPECT_EQ(IntCall("nAlarmOnOff", kOlder, 1), 0x107);
    EXPECT_EQ(IntCall("nCalibrateBattery", kPciX, 9), 0x105);
}

TEST_F(ControllerSettingsTest, BooleanResults) {
    EXPECT_FALSE(proc().Bool("nIsForcedWriteThruCacheEnabled", "(I)Z", kPciX));
    // A required step: the same query answers false before this call and true after it.
    ASSERT_EQ(IntCall("nCalibrateBattery", kPciX, 1), 0);
    EXPECT_TRUE(proc().Bool("nIsForcedWriteThruCacheEnabled", "(I)Z", kPciX));
    EXPECT_FALSE(proc().Bool("nIsForcedWriteThruCacheEnabled", "(I)Z", kOlder));  // no battery

    sim().AddFault("message=63 count=1");
    EXPECT_FALSE(proc().Bool("nPauseIO", "(II)Z", kPciX, 0));
    // Status 1 has bit 31 clear and still gives false, so success means a status of exactly 0.
    sim().AddFault("message=64 count=1 status=1");  // a warning is not success either
    EXPECT_FALSE(proc().Bool("nResumeIO", "(II)Z", kPciX, 0));
}

TEST_F(ControllerSettingsTest, SaveAndRestoreAnswerTrueWithoutAnEngine) {
    // With the engine disconnected a true result can't come from it, and the empty log confirms
    // that neither method tried to send, not even for tag 0.
    ASSERT_EQ(proc().Disconnect(), 0);
    sim().ClearLog();
    EXPECT_TRUE(proc().Bool("nSaveConfiguration", "(I)Z", kPciX));
    EXPECT_TRUE(proc().Bool("nRestoreConfiguration", "(I)Z", 0));
    EXPECT_TRUE(sim().Calls().empty());
}

TEST_F(ControllerSettingsTest, RateIsSetTracedAndReadBack) {
    EXPECT_EQ(proc().Int("nGetRate", "(I)I", kPciX), 50);
    // 0x10007 is 65543. The trace below shows the whole argument, while the engine receives the
    // low 16 bits, 7, which is what the next read returns.
    EXPECT_EQ(IntCall("nSetRate", kPciX, 0x10007), 0);
    EXPECT_EQ(proc().Int("nGetRate", "(I)I", kPciX), 7);
    EXPECT_EQ(proc().Traces(), (std::vector<std::string>{"nSetRate(): Inserting rblsFrequency of: 65543, rbldAmount: 0",
                                                         "nSetRate(): returned status of 0"}));
    proc().ClearRecords();
    sim().AddFault("message=56 count=1 status=0x8000ABCD");
    // Java gets the status without bit 31, 0xABCD; the trace keeps all of it, in hexadecimal.
    EXPECT_EQ(IntCall("nSetRate", kPciX, -1), 0xABCD);
    EXPECT_EQ(proc().Traces().back(), "nSetRate(): returned status of 8000abcd");

    sim().AddFault("message=70 count=1");
    EXPECT_EQ(proc().Int("nGetRate", "(I)I", kPciX), -1);
    // A record that ends before the rate gives no rate.
    sim().AddFault("message=70 count=1 status=0 reply=short:91");
    EXPECT_EQ(proc().Int("nGetRate", "(I)I", kPciX), -1);
    // The rate takes bytes 90 and 91, so 92 bytes is the shortest usable record and the 91 above
    // miss its high byte. 0xFFFF must come back as 65535, distinct from the failure value -1.
    sim().RawReply(msg::kGetInfo, kPciX, RecordBytes(92).U16(90, 0xFFFF).bytes());
    EXPECT_EQ(proc().Int("nGetRate", "(I)I", kPciX), 0xFFFF);
}

TEST_F(ControllerSettingsTest, AlarmEnableDisableWritesBackTheRecordWithBitOneChanged) {
    const Bytes original = Settings(kPciX);
    // Guards the access to byte 49 below, since Settings returns an empty record if it saw no
    // read.
    ASSERT_EQ(original.size(), 128u);
    struct Case {
        jint enable;
        bool disabled;
    } cases[] = {{0, true}, {1, false}, {256, true}, {0x102, false}};
    // Just the low byte of the argument counts, and any nonzero value in these rows enables: 256
    // has low byte 0 and disables, 0x102 has low byte 2 and enables. nAlarmOnOff differs, as it
    // accepts exactly 1.
    for (const Case& c : cases) {
        sim().ClearLog();
        EXPECT_EQ(IntCall("nAlarmEnableDisable", kPciX, c.enable), 0);
        Bytes expected = original;
        // A set bit 1 means disabled. A byte of 0x01 would become 0x03 when disabling and stay
        // 0x01 when enabling. Building on the original record works for all rows because nothing
        // but this bit changes between them.
        expected[49] = c.disabled ? (original[49] | 0x02) : (original[49] & ~0x02);
        EXPECT_EQ(SentCalls(msg::kSetNvInfo), (std::vector<Sent>{{msg::kSetNvInfo, kPciX, expected}})) << c.enable;
        EXPECT_EQ(proc().Bool("nIsAlarmEnabled", "(I)Z", kPciX), !c.disabled) << c.enable;
    }
}

TEST_F(ControllerSettingsTest, AlarmEnableDisableWritesBackExactlyTheReplysLength) {
    sim().RawReply(msg::kGetNvInfo, kPciX, RecordBytes(60).U8(49, 0xFF).U8(59, 0x5A).bytes());
    EXPECT_EQ(IntCall("nAlarmEnableDisable", kPciX, 1), 0x104);  // the engine wants 128 bytes
    // Enabling clears bit 1, so FF becomes FD. The marker in byte 59, the last of the 60, shows
    // that the tail is neither cut nor padded, although the engine then refuses the write.
    Bytes expected = RecordBytes(60).U8(49, 0xFD).U8(59, 0x5A).bytes();
    EXPECT_EQ(SentCalls(msg::kSetNvInfo), (std::vector<Sent>{{msg::kSetNvInfo, kPciX, expected}}));
}

TEST_F(ControllerSettingsTest, AdvisoryWritesBackExactly128Bytes) {
    const Bytes original = Settings(kPciX);
    EXPECT_EQ(IntCall("nSetAdvisoryOnOff", kPciX, 0x100), 0);  // low byte 0: off
    Bytes off = original;
    // The advisory switch is bits 3 and 4 of byte 51 together; the other bits of that byte must
    // survive.
    off[51] &= ~0x18;
    EXPECT_EQ(SentCalls(msg::kSetNvInfo), (std::vector<Sent>{{msg::kSetNvInfo, kPciX, off}}));

    sim().ClearLog();
    EXPECT_EQ(IntCall("nSetAdvisoryOnOff", kPciX, 2), 0);
    Bytes on = original;
    on[51] |= 0x18;
    EXPECT_EQ(SentCalls(msg::kSetNvInfo), (std::vector<Sent>{{msg::kSetNvInfo, kPciX, on}}));
    EXPECT_EQ(Settings(kPciX), on);

    // A longer reply: its first 128 bytes go back.
    sim().ClearLog();
    sim().RawReply(msg::kGetNvInfo, kPciX, RecordBytes(130).U8(0, 0x11).U8(129, 0x22).bytes());
    EXPECT_EQ(IntCall("nSetAdvisoryOnOff", kPciX, 1), 0);
    // Byte 0 survives, byte 51 goes from 0 to 18h, and the 22h at byte 129 is dropped with the
    // rest beyond 128.
    EXPECT_EQ(SentCalls(msg::kSetNvInfo),
              (std::vector<Sent>{{msg::kSetNvInfo, kPciX, RecordBytes(128).U8(0, 0x11).U8(51, 0x18).bytes()}}));
}

// A reply that lacks the bytes a change must make or write back is not written back, and the caller
// is told the change failed, with the bridge's own failure (0x7FFFFFFF: never 0, whatever bit 31).
TEST_F(ControllerSettingsTest, AReplyTooShortForTheChangeWritesNothing) {
    const Bytes before = Settings(kPciX);
    struct Case {
        const char* method;
        // The alarm change needs byte 49, so 49 bytes (0 to 48) fall one short. The advisory
        // change needs the full 128, so 127 fail although byte 51 is there.
        size_t length;
        std::vector<std::string> traces;
    } cases[] = {
        {"nAlarmEnableDisable", 0, {}},
        {"nAlarmEnableDisable", 49, {}},  // ends before the alarm byte
        {"nSetAdvisoryOnOff",
         20,
         {"nSetAdvisoryOnOff(): MSG_GET_NV_INFO reply too short...length is: 20, HBA Tag is: 256"}},
        {"nSetAdvisoryOnOff",
         127,
         {"nSetAdvisoryOnOff(): MSG_GET_NV_INFO reply too short...length is: 127, HBA Tag is: 256"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.length));
        proc().ClearRecords();
        sim().ClearLog();
        sim().RawReply(msg::kGetNvInfo, kPciX, RecordBytes(c.length).bytes());
        EXPECT_EQ(IntCall(c.method, kPciX, 1), 0x7FFFFFFF);
        // The read is the sole message: the length is checked before anything is written.
        EXPECT_EQ(Messages(), (std::vector<uint32_t>{msg::kGetNvInfo}));
        EXPECT_EQ(proc().Traces(), c.traces);
    }
    EXPECT_EQ(Settings(kPciX), before);
    // The alarm byte is all the alarm change needs.
    sim().RawReply(msg::kGetNvInfo, kPciX, RecordBytes(50).bytes());
    // The result is ignored, because the engine refuses a record shorter than 128 bytes; what
    // matters is that the 50 bytes were sent with bit 1 set.
    IntCall("nAlarmEnableDisable", kPciX, 0);
    EXPECT_EQ(SentCalls(msg::kSetNvInfo),
              (std::vector<Sent>{{msg::kSetNvInfo, kPciX, RecordBytes(50).U8(49, 0x02).bytes()}}));
}

TEST_F(ControllerSettingsTest, AFailedSettingsReadWritesNothing) {
    const Bytes before = Settings(kPciX);
    // Two uses, one for the read made by each of the two calls below.
    sim().AddFault("message=125 count=2 status=0x80000042");
    EXPECT_EQ(IntCall("nAlarmEnableDisable", kPciX, 0), 0x42);
    // The advisory change answers the failed read's status whole, bit 31 kept.
    EXPECT_EQ(IntCall("nSetAdvisoryOnOff", kPciX, 1), static_cast<jint>(0x80000042));
    EXPECT_TRUE(SentCalls(msg::kSetNvInfo).empty());
    // -2147483582 is 0x80000042 printed as a signed integer. The single entry also shows that the
    // alarm change fails without a trace.
    EXPECT_EQ(proc().Traces(),
              (std::vector<std::string>{
                  "nSetAdvisoryOnOff(): MSG_GET_NV_INFO failed...status is: -2147483582, HBA Tag is: 256"}));
    EXPECT_EQ(Settings(kPciX), before);
}

}  // namespace
}  // namespace vrxtest
