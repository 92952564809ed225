// The ten device operations through the JVM and the simulator: each one's messages, tags and
// input bytes, its result, its failure results, and what it changes in the simulated host.
#include <functional>

#include "device_test.h"

namespace vrxtest {
namespace {

using namespace device_layout;

constexpr jint kIgnored = 99;  // the second argument the operations do not read
// Marks array elements that the native code must leave alone. It equals no byte of the raw replies
// used here, nor the 0 and 1 the methods write, so a stray write shows.
constexpr jlong kUntouched = 77;

// Byte 4 of a six-byte SCSI command is the allocation length; FFh there matches the 255 passed
// beside it, here and in the next constant.
const Bytes kRequestSense = PassThru(0x0080, 255, {0x03, 0x00, 0x00, 0x00, 0xFF});
const Bytes kSmartSense = PassThru(0x0080, 255, {0x1A, 0x00, 0x5C, 0x00, 0xFF});

// A Java long array held as a local reference for a scope.
class LongArray {
public:
    explicit LongArray(const std::vector<jlong>& values) : array_(NewLongs(values)) {}
    // Local references otherwise live until the native frame returns or the thread detaches. JNI
    // permits this call with an exception pending, which matters when the array was passed to a
    // method that threw.
    ~LongArray() { Env()->DeleteLocalRef(array_); }
    // A copy would delete the same reference twice.
    LongArray(const LongArray&) = delete;
    LongArray& operator=(const LongArray&) = delete;

    jlongArray get() const { return array_; }
    std::vector<jlong> values() const { return Longs(array_); }

private:
    jlongArray array_;
};

// Gives each operation a wrapper that fixes its Java name and JNI signature, so the tests speak in
// tags and values. A call goes from the wrapper through the JVM into the bridge and on to the
// simulator, whose log SentCalls turns into comparable message, tag and input triples. Messages
// for the Java side's trace are collected separately by proc(), so a test that checks both has to
// clear both.
class DeviceOperationTest : public DeviceTest {
protected:
    bool Blink(jint tag) { return proc().Bool("nBlinkDrive", "(II)Z", tag, kIgnored); }
    jint Format(jint tag) { return proc().Int("nFormatDrive", "(II)I", tag, kIgnored); }
    jlong Progress(jint tag) { return proc().Long("nFormatProgress", "(I)J", tag); }
    bool Optimize(jint tag) { return proc().Bool("nOptimizeDrive", "(II)Z", tag, kIgnored); }
    bool Fail(jint tag) { return proc().Bool("nFailDrive", "(II)Z", tag, kIgnored); }
    bool Eject(jint tag) { return proc().Bool("nEjectMedia", "(II)Z", tag, kIgnored); }
    jint TestUnitReady(jint tag) { return proc().Int("nTestUnitReady", "(I)I", tag); }
    bool Smart(jint tag, jlongArray result) { return proc().Bool("nDeviceSmartInfo", "(I[J)Z", tag, result); }
    jint Capacity(jint tag) { return proc().Int("nGetDevCapacity", "(I)I", tag); }
    jint SetCache(jint tag, jlongArray settings) { return proc().Int("nSetCacheSettings", "(I[J)I", tag, settings); }
    // The temporary array lives until the end of the full expression, that is until the native
    // call has returned. A braced list of values selects this overload, while nullptr converts to
    // jlongArray and selects the one above.
    jint SetCache(jint tag, const std::vector<jlong>& settings) { return SetCache(tag, LongArray(settings).get()); }

    // Caching page parameters as nSetCacheSettings writes them.
    static Bytes CachePageInput(uint8_t firstParameter) {
        // Four leading bytes, the last of them 0Ah, then ten parameter bytes: 14 in all. Just the
        // first parameter varies; the resize fills the other nine with zero.
        Bytes input = {0xC0, 0x00, 0x08, 0x0A, firstParameter};
        input.resize(14, 0);
        return input;
    }
};

TEST_F(DeviceOperationTest, EachOperationSendsItsMessageAndInput) {
    // In this order each case follows one whose message had input of its own.
    struct Case {
        const char* what;
        // A deferred call, so that it runs after the log is cleared. Booleans and ints are widened
        // to jlong, which lets one result column serve all methods.
        std::function<jlong()> call;
        jlong result;
        std::vector<Sent> sent;
    } cases[] = {
        {"nOptimizeDrive", [&] { return jlong{Optimize(257)}; }, 1, {{msg::kSetDeviceState, 257, {0x00}}}},
        {"nFailDrive", [&] { return jlong{Fail(263)}; }, 1, {{msg::kSetDeviceState, 263, {0x03}}}},
        {"nEjectMedia",
         [&] { return jlong{Eject(513)}; },
         1,
         {{msg::kScsiPassThru, 513, PassThru(0x0040, 0, {0x1B, 0x01, 0x00, 0x00, 0x02})}}},
        {"nTestUnitReady",
         [&] { return jlong{TestUnitReady(257)}; },
         0,
         {{msg::kScsiPassThru, 257, PassThru(0x0080, 0, {})}}},
        {"nFormatProgress", [&] { return Progress(257); }, 100, {{msg::kScsiPassThru, 257, kRequestSense}}},
        {"nDeviceSmartInfo",
         [&] { return jlong{Smart(257, LongArray(std::vector<jlong>(8)).get())}; },
         1,
         {{msg::kScsiPassThru, 257, kSmartSense}}},
        {"nGetDevCapacity",
         [&] { return jlong{Capacity(257)}; },
         2048,
         {{msg::kUpdateStatus, 257, {}}, {msg::kGetInfo, 257, {}}}},
        {"nSetCacheSettings",
         [&] {
             return jlong{SetCache(257, {0, 1, 0, 0, 0})};
         },
         0,
         {{msg::kWriteModePage, 257, CachePageInput(0x04)}}},
        {"nBlinkDrive", [&] { return jlong{Blink(257)}; }, 1, {{msg::kUpdateStatus, 257, {}}}},
        {"nFormatDrive", [&] { return jlong{Format(258)}; }, 0, {{msg::kFormatDevice, 258, {0x00, 0x02}}}},
    };
    // A bridge that failed to reset the input length would then send this leftover with
    // nOptimizeDrive, whose expected input is a single byte.
    ASSERT_EQ(TestUnitReady(257), 0);  // leaves input in the to-engine buffer for the first case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim().ClearLog();
        EXPECT_EQ(c.call(), c.result);
        // Compares the whole log, so an additional message or a changed order fails the case too.
        EXPECT_EQ(SentCalls(), c.sent);
    }
}

TEST_F(DeviceOperationTest, EngineFailuresReachTheResults) {
    constexpr jint kStatusBit31 = static_cast<jint>(0x80000005u);
    struct Case {
        const char* what;
        std::string rule;
        std::function<jlong()> call;
        // Three conventions meet in this column: booleans give 0, nFormatDrive and
        // nSetCacheSettings clear bit 31 (80000105h becomes 105h), and nTestUnitReady hands the
        // status on unchanged. Status 80000000h would become 0, which reads as success, hence
        // 7FFFFFFFh for nFormatDrive.
        jlong result;
        std::vector<std::string> traces;
    } cases[] = {
        {"nBlinkDrive", "message=86", [&] { return jlong{Blink(257)}; }, 0, {}},
        {"nOptimizeDrive", "message=82", [&] { return jlong{Optimize(257)}; }, 0, {}},
        {"nFailDrive", "message=82", [&] { return jlong{Fail(257)}; }, 0, {}},
        {"nEjectMedia", "message=88", [&] { return jlong{Eject(257)}; }, 0, {}},
        // Status with bit 31 cleared.
        {"nFormatDrive", "message=91", [&] { return jlong{Format(257)}; }, 5, {}},
        {"nFormatDrive, a warning status", "message=91 status=3", [&] { return jlong{Format(257)}; }, 3, {}},
        // The bridge's own failure status keeps a nonzero result.
        {"nFormatDrive, 80000000h", "message=91 status=0x80000000", [&] { return jlong{Format(257)}; }, 0x7FFFFFFF, {}},
        // The status unchanged: bit 31 makes the int negative.
        {"nTestUnitReady", "message=88", [&] { return jlong{TestUnitReady(257)}; }, kStatusBit31, {}},
        {"nFormatProgress",
         "message=88",
         [&] { return Progress(257); },
         -1,
         {"JNI.nFormatProgress(): Get Progress of format failed, error 80000005"}},
        {"nGetDevCapacity, status refresh", "message=86", [&] { return jlong{Capacity(257)}; }, 0, {}},
        {"nGetDevCapacity, device record", "message=70", [&] { return jlong{Capacity(257)}; }, 0, {}},
        {"nSetCacheSettings",
         "message=123 status=0x80000105",
         [&] {
             return jlong{SetCache(257, {0, 1, 0, 0, 0})};
         },
         0x105,
         {"JNI.nSetCacheSettings(): CACHING_PAGE setting failed, error 80000105"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        proc().ClearRecords();
        // A rule that names no status gets 80000005h, so "message=86" becomes "message=86
        // status=0x80000005"; a rule with its own status stays as written.
        sim().AddFault(c.rule + (c.rule.find("status=") == std::string::npos ? " status=0x80000005" : ""));
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(proc().Traces(), c.traces);
    }
    // A failing status refresh stops nGetDevCapacity before the record is asked for.
    sim().ClearLog();
    // Repeats a fault from the table, this time to look at the log: the result 0 alone would not
    // tell which of the two messages failed.
    sim().AddFault("message=86 status=0x80000005");
    EXPECT_EQ(Capacity(257), 0);
    EXPECT_TRUE(SentCalls(msg::kGetInfo).empty());
}

TEST_F(DeviceOperationTest, FailAndOptimizeChangeTheDriveAndItsArray) {
    // The degraded state checked below assumes that no spare stands by, so the default one goes
    // first.
    RemoveDefaultSpare();
    ASSERT_TRUE(Fail(259));
    // Not ready: the engine status is returned as it is, bit 31 and all.
    EXPECT_EQ(static_cast<uint32_t>(TestUnitReady(259)), 0x80000109u);
    // The same status seen from Java: with bit 31 set, the int is negative.
    EXPECT_LT(TestUnitReady(259), 0);
    ASSERT_TRUE(GetDevInfo(259));
    {
        // The block ends this reference before the next GetDevInfo stores another object in the
        // same field.
        const ObjectRef member = Stored();
        EXPECT_EQ(member.Int("devMainStatus"), 4);
        EXPECT_EQ(member.Int("devStatus"), 3);
        EXPECT_FALSE(member.Bool("isOptimal"));
    }
    // The RAID 5 array over it is degraded now: still working.
    ASSERT_TRUE(GetDevInfo(384));
    EXPECT_EQ(Stored().Int("devStatus"), 1);
    EXPECT_FALSE(Stored().Bool("isOptimal"));

    ASSERT_TRUE(Optimize(259));
    EXPECT_EQ(TestUnitReady(259), 0);
    // Stored() shows the last object stored, so the array has to be queried again to see the
    // effect of the repair.
    ASSERT_TRUE(GetDevInfo(384));
    EXPECT_TRUE(Stored().Bool("isOptimal"));
    // The log still holds the whole test. Filtering by message leaves the two state changes, in
    // order: 03 to fail the drive, 00 to make it optimal.
    EXPECT_EQ(SentCalls(msg::kSetDeviceState),
              (std::vector<Sent>{{msg::kSetDeviceState, 259, {0x03}}, {msg::kSetDeviceState, 259, {0x00}}}));
}

TEST_F(DeviceOperationTest, FormatProgressFollowsTheRunningFormat) {
    ASSERT_EQ(Format(258), 0);
    EXPECT_EQ(Progress(258), -1);
    // The drive answered not ready (sense key 2) while formatting.
    const std::vector<EngineCall> sense = sim().CallsOf(msg::kScsiPassThru);
    // The last pass-through call is the one Progress just made. It must be picked up before
    // TestUnitReady below, which sends the same message.
    ASSERT_FALSE(sense.empty());
    ASSERT_GE(sense.back().reply.size(), 3u);
    EXPECT_EQ(sense.back().reply[2], 0x02);
    EXPECT_NE(TestUnitReady(258), 0);

    // Moves the simulator's clock instead of waiting, which lets the format finish at once.
    sim().AdvanceClock(60000);
    EXPECT_EQ(Progress(258), 100);
    EXPECT_EQ(TestUnitReady(258), 0);
    // The -1 of a running format leaves no trace, unlike the -1 of a failed engine call, which
    // does.
    EXPECT_TRUE(proc().Traces().empty());
}

TEST_F(DeviceOperationTest, FormatProgressReadsSenseByte2) {
    struct Case {
        const char* what;
        // 100 needs a byte 2 that is present and wholly zero. Two bytes are too few, and 80h gives
        // -1 although its low four bits, the sense key, are 0, so the byte is not masked before
        // the test.
        Bytes sense;
        jlong result;
    } cases[] = {
        {"no sense data", {}, -1},
        {"two bytes", {0x70, 0x00}, -1},
        {"three bytes, nothing pending", {0x70, 0x00, 0x00}, 100},
        {"not ready", {0x70, 0x00, 0x02, 0x00}, -1},
        {"a flag without sense key", {0x70, 0x00, 0x80, 0x00}, -1},
        {"full sense, nothing pending",
         {0x70, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim().RawReply(msg::kScsiPassThru, 257, c.sense);
        EXPECT_EQ(Progress(257), c.result);
    }
    EXPECT_TRUE(proc().Traces().empty());
}

TEST_F(DeviceOperationTest, SmartInfoWritesExactlyEightValues) {
    // Two elements more than the method fills, so that a write past the eighth would show.
    const LongArray result(std::vector<jlong>(10, kUntouched));
    sim().RawReply(msg::kScsiPassThru, 257, {0x11, 0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9});
    ASSERT_TRUE(Smart(257, result.get()));
    // Element 0 is 1 and elements 1 to 7 take the first seven reply bytes; E8h and F9h are left
    // out. Bytes from 80h up must arrive as positive values, 82h as 130.
    EXPECT_EQ(result.values(),
              (std::vector<jlong>{1, 0x11, 0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, kUntouched, kUntouched}));

    // A short reply leaves the rest of the values zero.
    sim().RawReply(msg::kScsiPassThru, 257, {0x21, 0x22, 0x23});
    ASSERT_TRUE(Smart(257, result.get()));
    // The same array is reused on purpose: elements 4 to 7 held A4h to D7h from the first call and
    // must now be 0, not stale.
    EXPECT_EQ(result.values(), (std::vector<jlong>{1, 0x21, 0x22, 0x23, 0, 0, 0, 0, kUntouched, kUntouched}));

    // The simulated disk's own mode data.
    ASSERT_TRUE(Smart(263, result.get()));
    const Bytes reply = sim().CallsOf(msg::kScsiPassThru).back().reply;
    // The loop reads reply bytes 0 to 6, so at least seven are needed.
    ASSERT_GE(reply.size(), 7u);
    const std::vector<jlong> values = result.values();
    EXPECT_EQ(values[0], 1);
    for (size_t i = 1; i < 8; ++i) EXPECT_EQ(values[i], reply[i - 1]) << i;
}

TEST_F(DeviceOperationTest, SmartInfoFailures) {
    // The engine fails: the array is not touched.
    const LongArray result(std::vector<jlong>(8, kUntouched));
    sim().AddFault("message=88 status=0x80000108");
    EXPECT_FALSE(Smart(257, result.get()));
    // Even element 0 keeps its old value, so a failure is told by the boolean alone.
    EXPECT_EQ(result.values(), std::vector<jlong>(8, kUntouched));
    // A disk without the page answers a check condition.
    EXPECT_FALSE(Smart(258, result.get()));
    EXPECT_EQ(result.values(), std::vector<jlong>(8, kUntouched));

    // With an exception leaving the native method, Java sees the exception, not the result.
    const LongArray shortArray(std::vector<jlong>(7, kUntouched));
    // Seven elements are one too few for the eight values.
    Smart(257, shortArray.get());
    // Taken before the next call, because JNI allows very few functions while an exception is
    // pending.
    EXPECT_TRUE(TakeException("java/lang/ArrayIndexOutOfBoundsException"));
    Smart(257, nullptr);
    EXPECT_TRUE(TakeException("java/lang/NullPointerException"));
}

TEST_F(DeviceOperationTest, CapacityCountsTheHostSpace) {
    EXPECT_EQ(Capacity(257), 2048);
    EXPECT_EQ(proc().Traces(), std::vector<std::string>{"Device capacity: 2048"});

    struct Case {
        const char* what;
        // Sets up the device's record just before the query; rows with an empty function use the
        // scenario's own disk.
        std::function<void()> prepare;
        jint tag, capacity;
    } cases[] = {
        // The host end at 90 lies below the last block at 94.
        {"host end below the last block",
         [&] {
             // 4194304 blocks of 512 bytes are 2048 MB. Counting up to the last block instead
             // would give 4096.
             Serve(msg::kGetInfo, 257,
                   DeviceRecordBuilder::Disk(257).U32(kHostLastBlock, 4194303).U32(kLastBlock, 8388607));
         },
         257, 2048},
        {"the alternative host end is not used",
         [&] { Serve(msg::kGetInfo, 257, DeviceRecordBuilder::Disk(257).U32(kAltHostLastBlock, 2097151)); }, 257, 2048},
        {"4096-byte blocks", [] {}, 263, 2048},
        {"scenario disk with a host end of its own", [] {}, 258, 8682},
        {"2 TiB of 512-byte blocks",
         [&] { Serve(msg::kGetInfo, 257, DeviceRecordBuilder::Disk(257).U32(kHostLastBlock, 0xFFFFFFFF)); }, 257,
         2097152},
        {"more megabytes than a Java int holds",
         [&] {
             // 2^32 blocks of almost 2^32 bytes come to about 2^44 MB, so the result is capped at
             // the largest Java int. The row above needs a block count of 2^32, which would wrap
             // to 0 in 32 bits.
             Serve(msg::kGetInfo, 257,
                   DeviceRecordBuilder::Disk(257).U32(kHostLastBlock, 0xFFFFFFFF).U32(kBlockSize, 0xFFFFFFFF));
         },
         257, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        proc().ClearRecords();
        c.prepare();
        EXPECT_EQ(Capacity(c.tag), c.capacity);
        // The trace shows the value after the cap, the same one Java receives.
        EXPECT_EQ(proc().Traces(), std::vector<std::string>{"Device capacity: " + std::to_string(c.capacity)});
    }
}

TEST_F(DeviceOperationTest, CacheSettingsWriteTheWholeCachingPage) {
    struct Case {
        std::vector<jlong> settings;
        // The parameter is 04h when element 1 equals 1 and 00h for the other values tried, 2 and
        // -1 included, so this is not a test for nonzero. 0x100000001 would pass as 1 if cut to 32
        // bits.
        uint8_t firstParameter;
    } cases[] = {
        {{0, 1, 0, 0, 0}, 0x04},
        {{99, 1, 99, 99, 99}, 0x04},  // only element 1 is used
        {{0, 2, 0, 0, 0}, 0x00},
        {{0, 0, 0, 0, 0}, 0x00},
        {{0, 0x100000001LL, 0, 0, 0}, 0x00},  // compared as a 64-bit value
        {{0, -1, 0, 0, 0}, 0x00},
        {{0, 1, 0, 0, 0, 5, 6}, 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "element 1 = " << c.settings[1]);
        sim().ClearLog();
        EXPECT_EQ(SetCache(257, c.settings), 0);
        EXPECT_EQ(SentCalls(), (std::vector<Sent>{{msg::kWriteModePage, 257, CachePageInput(c.firstParameter)}}));
    }
    EXPECT_TRUE(proc().Traces().empty());

    // The simulated disk keeps the switch.
    ASSERT_EQ(SetCache(257, {0, 0, 0, 0, 0}), 0);
    // Switched off first and then on, so that both directions are observed, whatever state the
    // disk had after the loop.
    ASSERT_TRUE(GetDevInfo(257));
    EXPECT_FALSE(Stored().Bool("writeCache"));
    ASSERT_EQ(SetCache(257, {0, 1, 0, 0, 0}), 0);
    ASSERT_TRUE(GetDevInfo(257));
    EXPECT_TRUE(Stored().Bool("writeCache"));
}

TEST_F(DeviceOperationTest, CacheSettingsWithoutFiveElementsSendNothing) {
    // The exception reaches the Java caller in place of the result.
    SetCache(257, {0, 1, 0, 0});
    EXPECT_TRUE(TakeException("java/lang/ArrayIndexOutOfBoundsException"));
    SetCache(257, nullptr);
    EXPECT_TRUE(TakeException("java/lang/NullPointerException"));
    // Neither a short array nor a null one gets as far as the engine: the settings are read before
    // the message goes out.
    EXPECT_TRUE(SentCalls().empty());
    EXPECT_TRUE(proc().Traces().empty());
}

}  // namespace
}  // namespace vrxtest
