// Every native with an array, string or object argument, called with what a careless Java caller
// passes: null, empty, one element short of the layout, counts negative, beyond the array or huge,
// names longer than every buffer, an object of the wrong class. Each call gives the method's
// failure result, leaves a Java exception pending only where the method's contract says so, and
// no engine message carries more than the Java data held.
#include <optional>
#include <string>
#include <vector>

#include "captured_stderr.h"
#include "sweep_test.h"

namespace vrxtest {
namespace {

constexpr jint kSystemDisk = 257, kHotSpare = 262, kOlderController = 512, kArray = 384;
constexpr jint kFree1 = 514, kFree2 = 515, kFree3 = 516;
constexpr const char* kNullPointer = "java/lang/NullPointerException";
constexpr const char* kOutOfBounds = "java/lang/ArrayIndexOutOfBoundsException";
constexpr const char* kCreateSignature = "([J[Ljava/lang/String;)[J";
constexpr const char* kIoStatsSignature = "(IILjava/lang/Object;)Z";
constexpr jlong kHuge = 0x7FFFFFFF;

const std::string kLongName(1000, 'N');

// The elements of a long[]: nullopt for a null array.
using Longs = std::optional<std::vector<jlong>>;
// The texts of a String[]: nullopt for a null array.
using Texts = std::optional<std::vector<std::string>>;

struct BadCall {
    std::string what;
    std::function<Result(Proc&, Locals&)> call;
    Result expected;                         // what Java sees: none when an exception is thrown
    const char* pendingException = nullptr;  // the class left pending, if any
    // The most RaidComponent entries (16 bytes each) any message may carry: a request never names
    // more members than the Java array holds.
    size_t mostMembers = 64;
};

jlongArray LongsOf(Locals& locals, const Longs& values) { return values ? locals.longs(*values) : nullptr; }
jobjectArray TextsOf(Locals& locals, const Texts& values) { return values ? locals.texts(*values) : nullptr; }

std::function<Result(Proc&, Locals&)> CreateWith(const char* method, Longs params, Texts names = Texts({"Bad"})) {
    return [=](Proc& proc, Locals& locals) -> Result {
        auto result = static_cast<jlongArray>(
            locals.keep(proc.Object(method, kCreateSignature, LongsOf(locals, params), TextsOf(locals, names))));
        if (result == nullptr) return std::nullopt;
        return vrxtest::Longs(result).at(0);
    };
}

std::function<Result(Proc&, Locals&)> IntWithLongs(const char* method, jint tag, Longs values) {
    return
        [=](Proc& proc, Locals& locals) -> Result { return proc.Int(method, "(I[J)I", tag, LongsOf(locals, values)); };
}

std::function<Result(Proc&, Locals&)> Expand(Longs params) {
    return [=](Proc& proc, Locals& locals) -> Result {
        return proc.Int("nExpandArray", "([J)I", LongsOf(locals, params));
    };
}

std::function<Result(Proc&, Locals&)> Smart(Longs result) {
    return [=](Proc& proc, Locals& locals) -> Result {
        return jlong{proc.Bool("nDeviceSmartInfo", "(I[J)Z", kSystemDisk, LongsOf(locals, result))};
    };
}

std::function<Result(Proc&, Locals&)> Rename(std::optional<std::string> name) {
    return [=](Proc& proc, Locals& locals) -> Result {
        return proc.Int("setVRXName", "(ILjava/lang/String;)I", kArray, name ? locals.text(*name) : nullptr);
    };
}

// The statistics methods with an object made from the class (nullptr: a null object).
std::function<Result(Proc&, Locals&)> Stats(const char* method, jint tag, const char* className) {
    return [=](Proc& proc, Locals& locals) -> Result {
        jobject stats = className != nullptr ? locals.object(className) : nullptr;
        return jlong{proc.Bool(method, kIoStatsSignature, tag, 0, stats)};
    };
}

// params of the creation methods: target, size, level, n, stripe, k, write-cache flag, disks.
std::vector<jlong> Params(jlong level, jlong n, std::vector<jlong> disks, jlong k = 0) {
    std::vector<jlong> params = {kOlderController, 0, level, n, 64, k, 0};
    params.insert(params.end(), disks.begin(), disks.end());
    return params;
}

std::vector<BadCall> BadCalls() {
    // A call that throws gives Java no result: `expected` is then not looked at.
    const Result kFalse = jlong{0}, kNull = std::nullopt, kThrown = std::nullopt;
    std::vector<BadCall> calls = {
        {"nDeviceSmartInfo, null", Smart(std::nullopt), kThrown, kNullPointer},
        {"nDeviceSmartInfo, empty", Smart(std::vector<jlong>{}), kThrown, kOutOfBounds},
        {"nDeviceSmartInfo, one short", Smart(std::vector<jlong>(7)), kThrown, kOutOfBounds},
        {"nSetCacheSettings, null", IntWithLongs("nSetCacheSettings", kSystemDisk, std::nullopt), kThrown,
         kNullPointer},
        {"nSetCacheSettings, empty", IntWithLongs("nSetCacheSettings", kSystemDisk, std::vector<jlong>{}), kThrown,
         kOutOfBounds},
        {"nSetCacheSettings, one short", IntWithLongs("nSetCacheSettings", kSystemDisk, std::vector<jlong>(4)), kThrown,
         kOutOfBounds},
        {"nExpandArray, null", Expand(std::nullopt), kThrown, kNullPointer},
        {"nExpandArray, empty", Expand(std::vector<jlong>{}), jlong{2}},
        {"nExpandArray, more disks than given", Expand(std::vector<jlong>{kArray, 0, 5, 3, kFree1}), jlong{2}},
        {"nExpandArray, negative count", Expand(std::vector<jlong>{kArray, 0, 5, -1, kFree1}), jlong{2}},
        {"nExpandArray, huge count", Expand(std::vector<jlong>{kArray, 0, 5, kHuge, kFree1}), jlong{2}},
        {"nAssignGlobalSpares, null", IntWithLongs("nAssignGlobalSpares", kOlderController, std::nullopt), kThrown,
         kNullPointer},
        {"nAssignGlobalSpares, empty", IntWithLongs("nAssignGlobalSpares", kOlderController, std::vector<jlong>{}),
         jlong{352}},
        {"nAssignGlobalSpares, more spares than given",
         IntWithLongs("nAssignGlobalSpares", kOlderController, std::vector<jlong>{3, kFree1}), jlong{352}},
        {"nAssignGlobalSpares, negative count",
         IntWithLongs("nAssignGlobalSpares", kOlderController, std::vector<jlong>{-1, kFree1}), jlong{352}},
        {"nAssignGlobalSpares, huge count",
         IntWithLongs("nAssignGlobalSpares", kOlderController, std::vector<jlong>{kHuge, kFree1}), jlong{352}},
        {"nRemoveGlobalSpares, null", IntWithLongs("nRemoveGlobalSpares", 0, std::nullopt), kThrown, kNullPointer},
        {"nRemoveGlobalSpares, empty", IntWithLongs("nRemoveGlobalSpares", 0, std::vector<jlong>{}), jlong{352}},
        {"nRemoveGlobalSpares, more spares than given",
         IntWithLongs("nRemoveGlobalSpares", 0, std::vector<jlong>{2, kHotSpare}), jlong{352}},
        {"nRemoveGlobalSpares, huge count", IntWithLongs("nRemoveGlobalSpares", 0, std::vector<jlong>{kHuge}),
         jlong{352}},
        {"nSetArrayCache, null", IntWithLongs("nSetArrayCache", kArray, std::nullopt), kThrown, kNullPointer},
        {"nSetArrayCache, empty", IntWithLongs("nSetArrayCache", kArray, std::vector<jlong>{}), jlong{INT32_MIN}},
        {"setVRXName, null", Rename(std::nullopt), kThrown, kNullPointer},
        {"nGetIoStats, null", Stats("nGetIoStats", kSystemDisk, nullptr), kThrown, kNullPointer},
        {"nGetIoStats, an object without the counters", Stats("nGetIoStats", kSystemDisk, "java/lang/Object"), kFalse},
        {"nGetHBAIoStats, null", Stats("nGetHBAIoStats", 256, nullptr), kThrown, kNullPointer},
        {"nGetHBAIoStats, an object of another class", Stats("nGetHBAIoStats", 256, "java/lang/StringBuilder"), kFalse},
    };
    for (const char* method : {"nCreateArray", "nCreateRaid10", "nCreateRaid50"}) {
        const jlong level = std::string(method) == "nCreateArray"    ? 1
                            : std::string(method) == "nCreateRaid10" ? 10
                                                                     : 50;
        const jlong k = level == 50 ? 1 : 0;
        const std::vector<BadCall> creations = {
            {"null params", CreateWith(method, std::nullopt), kThrown, kNullPointer},
            {"null names", CreateWith(method, Params(level, 2, {kFree1, kFree2}, k), std::nullopt), kThrown,
             kNullPointer},
            {"empty params", CreateWith(method, std::vector<jlong>{}), kNull},
            {"params one short of the layout",
             CreateWith(method, std::vector<jlong>{kOlderController, 0, level, 0, 64, k}), kNull},
            {"more disks than given", CreateWith(method, Params(level, 3, {kFree1, kFree2}, k)), kNull, nullptr, 2},
            {"negative disk count", CreateWith(method, Params(level, -1, {kFree1, kFree2}, k)), kNull},
            {"huge disk count", CreateWith(method, Params(level, kHuge, {kFree1, kFree2, kFree3}, k)), kNull, nullptr,
             3},
            {"empty names",
             CreateWith(method, Params(level, 2, {kFree1, kFree2}, k), Texts(std::vector<std::string>{})), kNull},
        };
        for (BadCall c : creations) {
            c.what = std::string(method) + ", " + c.what;
            calls.push_back(std::move(c));
        }
    }
    return calls;
}

class BadInputTest : public BridgeTest {};

// The members a message names, when it is a RAID request (a 16-byte definition, then 16 bytes per
// member).
size_t MembersIn(const EngineCall& call) {
    if (call.message == msg::kRaidNew) return call.input.size() < 16 ? 0 : (call.input.size() - 16) / 16;
    if (call.message == msg::kRaidUpdate) return call.input.size() < 21 ? 0 : (call.input.size() - 21) / 16;
    return 0;
}

TEST_F(BadInputTest, EachGetsItsFailureResultAndOnlyItsContractsException) {
    for (const BadCall& c : BadCalls()) {
        SCOPED_TRACE(c.what);
        sim().Reset();
        StartConnected();
        Result result;
        {
            const CapturedStderr lookupReports;  // a class without the counters is reported and cleared
            Locals locals;
            result = c.call(proc(), locals);
            if (c.pendingException != nullptr) {
                EXPECT_TRUE(TakeException(c.pendingException)) << "no " << c.pendingException << " pending";
            }
        }
        ExpectNoException();
        if (c.pendingException == nullptr) {
            EXPECT_EQ(result, c.expected);
        }
        for (const EngineCall& call : sim().Calls()) {
            EXPECT_LE(MembersIn(call), c.mostMembers) << "message " << call.message;
        }
    }
}

TEST_F(BadInputTest, NamesOfEveryLengthAndKindAreCutToTheEngineField) {
    for (const std::string& name : {std::string(), kLongName, std::string("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", 9)}) {
        SCOPED_TRACE(name.size());
        sim().Reset();
        StartConnected();
        Locals locals;
        EXPECT_EQ(Rename(name)(proc(), locals), jlong{0});
        for (const EngineCall& call : sim().CallsOf(74)) EXPECT_LE(call.input.size(), 16u);
        EXPECT_EQ(CreateWith("nCreateArray", Params(0, 2, {kFree1, kFree2}), Texts({name}))(proc(), locals), jlong{0});
        for (const EngineCall& call : sim().CallsOf(74)) EXPECT_LE(call.input.size(), 16u);
        ExpectNoException();
    }
}

}  // namespace
}  // namespace vrxtest
