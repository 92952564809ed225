/*
 * Builds the table of native method calls for the sweep tests: each entry pairs a method with a
 * lambda that calls it on the default scenario's objects and with the answer expected when the
 * engine fails a message. The lambdas turn bool, int, long, array and object answers into one
 * Result, a 64-bit number or no value, so that one kind of comparison serves them all. Small
 * factories make the lambdas for the common signatures, and a few helpers first bring the engine
 * into the state a method needs. The table is built at first use and then shared, so its entries
 * hold plain values and create their Java objects only when called.
 */
#include "sweep_test.h"

namespace vrxtest {

// Each string is wrapped in an optional that holds a value, so an empty string stays an element
// and is not taken for an absent one.
jobjectArray Locals::texts(const std::vector<std::string>& values) {
    return keep(NewStrings(std::vector<std::optional<std::string>>(values.begin(), values.end())));
}

jobject Locals::object(const char* className) { return keep(NewObjectOf(className)); }

namespace {

// The default scenario's objects.
constexpr jint kController = 256, kOlderController = 512, kSystemDisk = 257, kScratchDisk = 258, kMember = 259,
               kHotSpare = 262, kRemovable = 513, kSes = 264, kSafte = 265, kArray = 384;
// The creation cases take their disks from the front of this list, so a case can ask for six at
// most; the RAID 50 one uses all six.
constexpr jint kFree[] = {514, 515, 516, 517, 518, 519};
constexpr jint kIgnored = 0;
constexpr const char* kIoStats = "com/velmora/plovo/vrxpm/enjin/IoStats";
// The three creation methods share this signature: an array of longs and an array of strings in,
// an array of longs out.
constexpr const char* kCreateSignature = "([J[Ljava/lang/String;)[J";

using namespace msg;

// True becomes 1 and false 0, the same numbers that F::Value entries such as nIsAlarmEnabled's 1
// are compared with.
Result Flag(bool value) { return jlong{value}; }
// A null array gives no value, which keeps it apart from an empty one, whose length is 0. The
// local reference is deleted here, so the caller must not use the array afterwards.
Result Length(jobject array) {
    if (array == nullptr) return std::nullopt;
    const jlong length = Env()->GetArrayLength(static_cast<jarray>(array));
    Env()->DeleteLocalRef(array);
    return length;
}
// The sign survives the widening: the -1 that nGetRate answers on failure is still -1 as a 64-bit
// number.
Result Status(jint value) { return jlong{value}; }

// params of the creation methods: target, size, level, n, stripe, k, write-cache flag, disks.
std::vector<jlong> CreateParams(jint level, jint k, int disks) {
    // `disks` is both the n element and the number of tags copied to the end. Level 10 with k 0
    // and 4 disks gives 512, 0, 10, 4, 64, 0, 1, 514, 515, 516, 517.
    std::vector<jlong> params = {kOlderController, 0, level, disks, 64, k, 1};
    params.insert(params.end(), kFree, kFree + disks);
    return params;
}

// The creation methods answer {status, new tag}: the status element tells success.
Result Create(Proc& proc, Locals& locals, const char* method, jint level, jint k, int disks) {
    auto result = static_cast<jlongArray>(locals.keep(
        proc.Object(method, kCreateSignature, locals.longs(CreateParams(level, k, disks)), locals.texts({"Swept"}))));
    // With no array there is no status to read. Returning no value keeps this from passing for
    // status 0, which means success.
    if (result == nullptr) return std::nullopt;
    // The bounds-checked access throws on an empty array, so a missing status element cannot go
    // unnoticed.
    return Longs(result).at(0);
}

// A bool method of (int tag, int ignored).
std::function<Result(Proc&, Locals&)> TagFlag(const char* method, jint tag, jint second = kIgnored) {
    // The capture copies the pointer to the method name, not its characters. The table lives as
    // long as the program, so the name has to be a string literal or something else that lasts as
    // long. The same holds for the factories below.
    return [=](Proc& proc, Locals&) { return Flag(proc.Bool(method, "(II)Z", tag, second)); };
}
// `second` has no default here because for most of these methods it is a real setting, such as the
// 50 given to nSetRate; nFormatDrive passes kIgnored explicitly.
std::function<Result(Proc&, Locals&)> TagInt(const char* method, jint tag, jint second) {
    return [=](Proc& proc, Locals&) { return Status(proc.Int(method, "(II)I", tag, second)); };
}
// The signature is part of the JNI method lookup, so a method of one int cannot go through TagFlag
// with a spare argument.
std::function<Result(Proc&, Locals&)> TagOnlyFlag(const char* method, jint tag) {
    return [=](Proc& proc, Locals&) { return Flag(proc.Bool(method, "(I)Z", tag)); };
}
std::function<Result(Proc&, Locals&)> TagOnlyInt(const char* method, jint tag) {
    return [=](Proc& proc, Locals&) { return Status(proc.Int(method, "(I)I", tag)); };
}
// The first argument need not be a device: nCheckRaid1Components gets 0 there and the two disks to
// compare in the other places.
std::function<Result(Proc&, Locals&)> ThreeInts(const char* method, jint a, jint b, jint c) {
    return [=](Proc& proc, Locals&) { return Status(proc.Int(method, "(III)I", a, b, c)); };
}
std::function<Result(Proc&, Locals&)> TagLongs(const char* method, jint tag, std::vector<jlong> values) {
    // The numbers are captured and the Java array is made anew in each call, because a local
    // reference kept in the table would be invalid by the time the call runs.
    return [=](Proc& proc, Locals& locals) { return Status(proc.Int(method, "(I[J)I", tag, locals.longs(values))); };
}

// Without the default hot spare, which would take the failed member's place.
void FailMember(Proc& proc, Locals& locals) {
    // The array is a count followed by that many tags. This call has to come before the disk is
    // failed, while the spare is still unused.
    proc.Int("nRemoveGlobalSpares", "(I[J)I", kIgnored, locals.longs({1, kHotSpare}));
    proc.Bool("nFailDrive", "(II)Z", kMember, kIgnored);
}
// nAbortTask and nTerminateRaidVerify report failure when no task is running, so their cases need
// this verify under way first.
void StartVerify(Proc& proc, Locals&) { proc.Int("nVerify", "(IZ)I", kArray, JNI_FALSE); }
// Gives nResumeIO a paused controller to resume, with the same arguments as the nPauseIO case.
void PauseIo(Proc& proc, Locals&) { proc.Bool("nPauseIO", "(II)Z", kController, 7); }

// F::Value is followed by the number the method answers on failure, for example -1 for nGetRate
// and 3 for nCheckRaid1Components. The pairs of a message and a number tell how many calls of that
// message the result depends on: nGetHbaInfo needs its one kGetInfo, while the messages marked 0
// may fail without changing the answer. When a method gains or loses an engine call, its pairs
// have to follow.
std::vector<NativeCase> MakeCases() {
    using F = Failure;
    // The two texts that end some entries are a piece of the scenario and its replacement. They
    // make the normal answer differ from the failure answer: with the alarm sounding,
    // nGetAlarmStatus normally gives true, so its false on failure can be told apart. The first
    // text must match the scenario's spelling exactly.
    return {
        // Start-up.
        {"nInit", [](Proc& proc, Locals&) { return Status(proc.Init(true)); }, F::NonZero, 0, {}, {}, Start::Fresh},
        {"nConnect",
         [](Proc& proc, Locals&) { return Flag(proc.Connect()); },
         F::False,
         0,
         {},
         {kDisconnect},
         Start::Initialized},
        // Ends the connection whatever the engine answers; the Java side relies on no result.
        {"nDisconnect", [](Proc& proc, Locals&) { return Status(proc.Disconnect()); }, F::Any},
        // Enumeration and system information.
        {"nIdPhysicals",
         [](Proc& proc, Locals&) {
             return Flag(proc.Bool("nIdPhysicals", "(IZZ)Z", kController, JNI_TRUE, JNI_FALSE));
         },
         F::False},
        {"nIdLogicals", TagOnlyFlag("nIdLogicals", kController), F::False},
        {"nIdComponents", TagOnlyFlag("nIdComponents", kArray), F::False},
        {"nGetSysInfo", [](Proc& proc, Locals&) { return Flag(proc.Bool("nGetSysInfo", "()Z")); }, F::False},
        // Devices.
        {"nGetDevInfo",
         TagOnlyFlag("nGetDevInfo", kSystemDisk),
         F::False,
         0,
         {{kScsiPassThru, 0}, {kUpdateStatus, 0}, {kReadModePage, 0}}},
        {"nBlinkDrive", TagFlag("nBlinkDrive", kSystemDisk), F::False},
        {"nFormatDrive", TagInt("nFormatDrive", kScratchDisk, kIgnored)},
        {"nFormatProgress",
         [](Proc& proc, Locals&) { return Result(proc.Long("nFormatProgress", "(I)J", kSystemDisk)); }, F::Value, -1},
        {"nOptimizeDrive", TagFlag("nOptimizeDrive", kSystemDisk), F::False},
        {"nFailDrive", TagFlag("nFailDrive", kScratchDisk), F::False},
        {"nEjectMedia", TagFlag("nEjectMedia", kRemovable), F::False},
        {"nTestUnitReady", TagOnlyInt("nTestUnitReady", kSystemDisk)},
        {"nDeviceSmartInfo",
         [](Proc& proc, Locals& locals) {
             // Parentheses make eight zero elements; braces would make a single element of value
             // 8.
             return Flag(proc.Bool("nDeviceSmartInfo", "(I[J)Z", kSystemDisk, locals.longs(std::vector<jlong>(8))));
         },
         F::False},
        {"nGetDevCapacity", TagOnlyInt("nGetDevCapacity", kSystemDisk), F::Value, 0},
        {"nSetCacheSettings", TagLongs("nSetCacheSettings", kSystemDisk, {1, 0, 0, 0, 0})},
        // Controllers.
        // Only the information record is needed; every other value has its fallback.
        {"nGetHbaInfo",
         TagOnlyFlag("nGetHbaInfo", kController),
         F::False,
         0,
         {{kGetMemoryBanks, 0},
          {kGetNvInfo, 0},
          {kUpdateStatus, 0},
          {kGetInfo, 1},
          {kGetHbaTemperature, 0},
          {kGetBatteryInfo, 0}}},
        {"nAlarmOnOff", TagInt("nAlarmOnOff", kController, 1)},
        {"nGetAlarmStatus",
         TagOnlyFlag("nGetAlarmStatus", kController),
         F::False,
         0,
         {},
         {},
         Start::Connected,
         {},
         {"\"rebuildRate\": 50,", "\"rebuildRate\": 50, \"alarmSounding\": true,"}},
        // Settings that cannot be read leave the alarm reported as enabled.
        {"nIsAlarmEnabled",
         TagOnlyFlag("nIsAlarmEnabled", kController),
         F::Value,
         1,
         {},
         {},
         Start::Connected,
         {},
         {"\"settings\": { \"termination\": [ \"0x10\"",
          "\"settings\": { \"alarmDisabled\": true, \"termination\": [ \"0x10\""}},
        {"nAlarmEnableDisable", TagInt("nAlarmEnableDisable", kController, 1)},
        {"nIsForcedWriteThruCacheEnabled",
         TagOnlyFlag("nIsForcedWriteThruCacheEnabled", kController),
         F::False,
         0,
         {},
         {},
         Start::Connected,
         {},
         {"\"thresholdEnable\": 1,", "\"thresholdEnable\": 1, \"flags\": 1,"}},
        {"nSetAdvisoryOnOff", TagInt("nSetAdvisoryOnOff", kController, 0)},
        {"nSetRate", TagInt("nSetRate", kController, 50)},
        {"nGetRate", TagOnlyInt("nGetRate", kController), F::Value, -1},
        {"nCalibrateBattery", TagInt("nCalibrateBattery", kController, 1)},
        {"nPauseIO", TagFlag("nPauseIO", kController, 7), F::False},
        {"nResumeIO", TagFlag("nResumeIO", kController), F::False, 0, {}, {}, Start::Connected, PauseIo},
        {"nSaveConfiguration", TagOnlyFlag("nSaveConfiguration", kController), F::Any},
        {"nRestoreConfiguration", TagOnlyFlag("nRestoreConfiguration", kController), F::Any},
        // Enclosures.
        // The configuration and status pages are needed (a header read, then the page, each); the
        // pages after them only add element texts.
        {"nGetEncInfo SES",
         [](Proc& proc, Locals&) { return Flag(proc.Bool("nGetEncInfo", "(IZ)Z", kSes, JNI_FALSE)); },
         F::False,
         0,
         {{kScsiPassThru, 4}}},
        // A SAF-TE query that fails leaves the identification texts alone, reported as success.
        {"nGetEncInfo SAF-TE",
         [](Proc& proc, Locals&) { return Flag(proc.Bool("nGetEncInfo", "(IZ)Z", kSafte, JNI_TRUE)); },
         F::False,
         0,
         {{kScsiPassThru, 0}}},
        {"nSESIdentifySlot",
         [](Proc& proc, Locals&) {
             // A void method leaves nothing to compare, so the lambda gives no value and the entry
             // accepts any outcome. The same goes for nSAFTEIdentifySlot.
             proc.Void("nSESIdentifySlot", "(III)V", kSes, jint{1}, jint{0});
             return Result();
         },
         F::Any,
         0,
         {{kScsiPassThru, 4}}},
        {"nSAFTEIdentifySlot",
         [](Proc& proc, Locals&) {
             proc.Void("nSAFTEIdentifySlot", "(IIZ)V", kSafte, jint{1}, JNI_TRUE);
             return Result();
         },
         F::Any},
        {"nSAFTEChangeSlotStatus",
         [](Proc& proc, Locals&) { return Status(proc.Int("nSAFTEChangeSlotStatus", "(IIZ)I", kSafte, 2, JNI_TRUE)); },
         F::Any},
        {"nActivatePowerSupply", ThreeInts("nActivatePowerSupply", kSafte, 0, 1)},
        {"nSetSafteFanSpeed", ThreeInts("nSetSafteFanSpeed", kSafte, 0, 1)},
        {"nSetSafteAlarmState", TagInt("nSetSafteAlarmState", kSafte, 1)},
        // Arrays.
        // Once the array is committed, its mirror target, name, write cache and build are extras.
        {"nCreateArray",
         [](Proc& p, Locals& l) { return Create(p, l, "nCreateArray", 1, 0, 2); },
         F::NonZero,
         0,
         {{kSetMirrorTarget, 0}, {kSetName, 0}, {kRaidCommit, 1}, {kReadModePage, 0}, {kWriteModePage, 0}}},
        {"nCreateRaid10",
         [](Proc& p, Locals& l) { return Create(p, l, "nCreateRaid10", 10, 0, 4); },
         F::NonZero,
         0,
         {{kSetName, 0}, {kRaidCommit, 1}, {kReadModePage, 0}, {kWriteModePage, 0}},
         {kRaidDelete, kRaidCommit}},
        {"nCreateRaid50",
         [](Proc& p, Locals& l) { return Create(p, l, "nCreateRaid50", 50, 2, 6); },
         F::NonZero,
         0,
         {{kSetName, 0}, {kRaidCommit, 1}, {kReadModePage, 0}, {kWriteModePage, 0}},
         {kRaidDelete, kRaidCommit}},
        {"nExpandArray",
         [](Proc& proc, Locals& locals) {
             return Status(proc.Int("nExpandArray", "([J)I", locals.longs({kArray, 0, 5, 1, kScratchDisk})));
         }},
        // A component whose information cannot be read is passed over.
        {"nDeleteArray", TagOnlyInt("nDeleteArray", kArray), F::NonZero, 0, {{kGetInfo, 0}}},
        {"nAssignGlobalSpares", TagLongs("nAssignGlobalSpares", kOlderController, {2, kFree[0], kFree[1]})},
        {"nRemoveGlobalSpares", TagLongs("nRemoveGlobalSpares", 0, {1, kHotSpare})},
        {"nSetArrayCache", TagLongs("nSetArrayCache", kArray, {0})},
        {"setVRXName",
         [](Proc& proc, Locals& locals) {
             return Status(proc.Int("setVRXName", "(ILjava/lang/String;)I", kArray, locals.text("Renamed")));
         }},
        {"nCheckRaid1Components", ThreeInts("nCheckRaid1Components", 0, kMember, kMember + 1), F::Value, 3},
        {"nValidateContainer", TagOnlyFlag("nValidateContainer", kArray), F::False},
        {"nGetRAIDComponents",
         [](Proc& proc, Locals&) { return Length(proc.Object("nGetRAIDComponents", "(I)[J", kArray)); },
         F::Null,
         0,
         {{kGetInfo, 0}}},
        {"nGetOSNameForArray",
         [](Proc& proc, Locals& locals) {
             // The name itself is not compared: the result is 1 if a string came back and 0 for
             // null. The reference passes through `locals` because the comparison would otherwise
             // drop the only copy of it.
             return Result(locals.keep(proc.Object("nGetOSNameForArray", "(IIII)Ljava/lang/String;", kArray, 0, 0,
                                                   0)) != nullptr);
         },
         F::Any},
        // Events, tasks and the log.
        // A device whose record or task cannot be read is passed over.
        {"nPollEngine", TagOnlyInt("nPollEngine", kController), F::Any, 0, {{kGetInfo, 0}, {kGetTaskStatus, 0}}},
        {"nVerify", [](Proc& proc, Locals&) { return Status(proc.Int("nVerify", "(IZ)I", kArray, JNI_FALSE)); }},
        {"nRaidRebuild", TagOnlyInt("nRaidRebuild", kArray), F::NonZero, 0, {}, {}, Start::Connected, FailMember},
        {"nAbortTask", TagOnlyFlag("nAbortTask", kArray), F::False, 0, {}, {}, Start::Connected, StartVerify},
        {"nTerminateRaidVerify",
         TagOnlyInt("nTerminateRaidVerify", kArray),
         F::NonZero,
         0,
         {},
         {},
         Start::Connected,
         StartVerify},
        {"nReadLog",
         [](Proc& proc, Locals&) { return Result(proc.Long("nReadLog", "(IJII)J", kController, jlong{0}, 0, 0)); },
         F::Any},
        // Statistics.
        {"nGetIoStats",
         [](Proc& proc, Locals& locals) {
             // The signature declares a plain Object, so the lookup does not check the class; the
             // object has to be made from kIoStats here. Each call gets a new one, so no counters
             // carry over from another case.
             return Flag(proc.Bool("nGetIoStats", "(IILjava/lang/Object;)Z", kSystemDisk, 0, locals.object(kIoStats)));
         },
         F::False},
        {"nGetHBAIoStats",
         [](Proc& proc, Locals& locals) {
             return Flag(
                 proc.Bool("nGetHBAIoStats", "(IILjava/lang/Object;)Z", kController, 0, locals.object(kIoStats)));
         },
         F::False},
        {"nClearIoStats", TagFlag("nClearIoStats", kSystemDisk), F::False},
        {"nClearHBAIoStats", TagFlag("nClearHBAIoStats", kController), F::False},
    };
}

}  // namespace

const std::vector<NativeCase>& NativeCases() {
    // Building the table only stores lambdas and constants and makes no JNI call, so it can happen
    // before a JVM exists, for instance while parameterised tests are being listed.
    static const std::vector<NativeCase> cases = MakeCases();
    return cases;
}

}  // namespace vrxtest
