// The four statistics methods through the JVM and the simulator: every field from its counter
// without sign, the failure results, and a statistics class that lacks a field.
#include "captured_stderr.h"
#include "event_test.h"

namespace vrxtest {
namespace {

constexpr const char* kIoStats = "com/velmora/plovo/vrxpm/enjin/IoStats";
constexpr size_t kDeviceCounters = 73, kHbaCounters = 9;
// Differs from 0 and from the high counters, so a field the bridge never wrote can be told from
// one it set to zero.
constexpr jlong kUntouched = 7;

// A record of n counters, counter i being FFFFFFFFh - i: all of them above the signed range.
Bytes HighCounters(size_t n) {
    Bytes record;
    for (size_t i = 0; i < n; ++i) {
        // Counter 1 is FFFFFFFEh, stored as FE FF FF FF. Read with sign it would be -2 instead of
        // 4294967294, and since no two counters are equal, a swapped pair of fields shows up as
        // well.
        const Bytes counter = Le32(0xFFFFFFFFu - static_cast<uint32_t>(i));
        record.insert(record.end(), counter.begin(), counter.end());
    }
    return record;
}

// Gives the field values for a reply holding only the first `returned` counters. Expected(73, 2)
// is 4294967295, 4294967294 and then 71 zeros; the default means that none is missing.
std::vector<jlong> Expected(size_t n, size_t returned = SIZE_MAX) {
    std::vector<jlong> values(n, 0);
    for (size_t i = 0; i < n && i < returned; ++i) values[i] = 0xFFFFFFFFLL - static_cast<jlong>(i);
    return values;
}

class StatsTest : public EventTest {
protected:
    bool GetIoStats(jint tag, jobject stats) {
        return proc().Bool("nGetIoStats", "(IILjava/lang/Object;)Z", tag, 0, stats);
    }
    bool GetHbaIoStats(jint tag, jobject stats) {
        return proc().Bool("nGetHBAIoStats", "(IILjava/lang/Object;)Z", tag, 0, stats);
    }
    bool ClearIoStats(jint tag) { return proc().Bool("nClearIoStats", "(II)Z", tag, 0); }
    bool ClearHbaIoStats(jint tag) { return proc().Bool("nClearHBAIoStats", "(II)Z", tag, 0); }

    // The device counters are IoStats' first 73 fields, the controller counters its last 9.
    static std::vector<jlong> DeviceFields(jobject stats) {
        const std::vector<jlong> all = LongFieldValues(stats);
        // Needs an object with at least 73 long fields, listed in the order of the counters; the
        // partial class at the end has 8 and is compared as a whole instead.
        return {all.begin(), all.begin() + kDeviceCounters};
    }
    static std::vector<jlong> HbaFields(jobject stats) {
        const std::vector<jlong> all = LongFieldValues(stats);
        return {all.end() - kHbaCounters, all.end()};
    }
};

TEST_F(StatsTest, EveryCounterGoesToItsFieldWithoutSign) {
    LocalObject stats(kIoStats);
    sim().RawReply(msg::kGetDeviceIoStats, 384, HighCounters(kDeviceCounters));
    EXPECT_TRUE(GetIoStats(kArray, stats.get()));
    EXPECT_EQ(DeviceFields(stats.get()), Expected(kDeviceCounters));
    // The device call must leave the controller fields alone: they still hold the zeros of a new
    // object.
    EXPECT_EQ(HbaFields(stats.get()), std::vector<jlong>(kHbaCounters, 0));

    sim().RawReply(msg::kGetHbaIoStats, 256, HighCounters(kHbaCounters));
    EXPECT_TRUE(GetHbaIoStats(kController0, stats.get()));
    EXPECT_EQ(HbaFields(stats.get()), Expected(kHbaCounters));
    EXPECT_EQ(SentCalls(), (std::vector<Sent>{{msg::kGetDeviceIoStats, 384, {}}, {msg::kGetHbaIoStats, 256, {}}}));
}

TEST_F(StatsTest, AShortReplyGivesZerosForTheCountersItLacks) {
    LocalObject stats(kIoStats);
    // Without this the missing counters would read 0 even if the bridge skipped them; starting
    // from 7 proves that the zeros are written.
    FillLongFields(stats.get(), kUntouched);
    sim().RawReply(msg::kGetDeviceIoStats, 384, HighCounters(2));
    EXPECT_TRUE(GetIoStats(kArray, stats.get()));
    EXPECT_EQ(DeviceFields(stats.get()), Expected(kDeviceCounters, 2));
}

TEST_F(StatsTest, ClearedCountersReadAsTheEnginesZeros) {
    // Lets the simulator count some traffic first, since clearing counters that are already zero
    // would prove nothing.
    sim().AdvanceClock(5000);
    LocalObject stats(kIoStats);
    ASSERT_TRUE(GetIoStats(kArray, stats.get()));
    EXPECT_GT(DeviceFields(stats.get())[0], 0);  // read_cmds
    ASSERT_TRUE(GetHbaIoStats(kController0, stats.get()));
    EXPECT_GT(HbaFields(stats.get())[8], 0);  // cmdCount

    EXPECT_TRUE(ClearIoStats(kArray));
    EXPECT_TRUE(ClearHbaIoStats(kController0));
    // Empties the call log so that the two reads below are its entries 0 and 1.
    sim().ClearLog();
    ASSERT_TRUE(GetIoStats(kArray, stats.get()));
    ASSERT_TRUE(GetHbaIoStats(kController0, stats.get()));
    const auto calls = sim().Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The engine's counters start again from zero; the bridge answers exactly what it sent.
    const Bytes& reply = calls[0].reply;
    // Assembles the first counter low byte first. The top byte is widened before its shift, so a
    // value from 80000000h up would stay positive.
    EXPECT_EQ(DeviceFields(stats.get())[0], jlong{reply[0] | reply[1] << 8 | reply[2] << 16} | jlong{reply[3]} << 24);
    // The counter may already have moved on since the clear, so it is checked for being small and
    // not for being exactly 0.
    EXPECT_LT(DeviceFields(stats.get())[0], 1000);
    EXPECT_EQ(HbaFields(stats.get())[0], 0);  // scsiResets
}

TEST_F(StatsTest, FailuresLeaveEveryFieldAsItWas) {
    struct Case {
        const char* what;
        std::function<bool(jobject)> call;
    } cases[] = {
        {"device counters", [&](jobject s) { return GetIoStats(kArray, s); }},
        {"controller counters", [&](jobject s) { return GetHbaIoStats(kController0, s); }},
        {"device counters of a controller", [&](jobject s) { return GetIoStats(kController0, s); }},
    };
    // Each fault is bound to one message and one tag and is used up by a single call, so the first
    // two cases consume one each.
    sim().AddFault("message=78 tag=384 count=1");
    sim().AddFault("message=80 tag=256 count=1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalObject stats(kIoStats);
        FillLongFields(stats.get(), kUntouched);
        EXPECT_FALSE(c.call(stats.get()));
        // All 73 + 9 = 82 fields must still hold 7, so a failed call may not store even part of
        // its result.
        EXPECT_EQ(LongFieldValues(stats.get()), std::vector<jlong>(kDeviceCounters + kHbaCounters, kUntouched));
    }
    EXPECT_FALSE(ClearIoStats(kController0));
    EXPECT_FALSE(ClearHbaIoStats(kArray));
}

TEST_F(StatsTest, ANullObjectGetsANullPointerExceptionAndNoMessage) {
    EXPECT_FALSE(GetIoStats(kArray, nullptr));
    // Takes the pending exception away before the next call enters the JVM.
    EXPECT_TRUE(TakeException("java/lang/NullPointerException"));
    EXPECT_FALSE(GetHbaIoStats(kController0, nullptr));
    EXPECT_TRUE(TakeException("java/lang/NullPointerException"));
    // The null check has to come before the engine is asked, or a message would be in the log.
    EXPECT_TRUE(sim().Calls().empty());
}

// The class lacks only the last of the nine controller counters. A bridge that looked up and set
// the fields one by one would have changed the other eight before noticing, so all lookups must
// come before the first store.
TEST_F(StatsTest, AClassLackingAFieldGetsNoFieldSet) {
    LocalObject stats("vrxtest/PartialIoStats");
    // Must exist before the call, since the error is expected as text on stderr and not as an
    // exception in the caller.
    const CapturedStderr stderrText;
    EXPECT_FALSE(GetHbaIoStats(kController0, stats.get()));
    ExpectNoException();
    EXPECT_NE(stderrText.Text().find("NoSuchFieldError: vrxtest.PartialIoStats.cmdCount"), std::string::npos);
    // The test fills nothing in beforehand, so the class itself has to start its 8 fields at 7.
    EXPECT_EQ(LongFieldValues(stats.get()), std::vector<jlong>(8, kUntouched));
}

}  // namespace
}  // namespace vrxtest
