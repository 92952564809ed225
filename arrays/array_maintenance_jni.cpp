// Array maintenance: expansion, deletion with the components that go with an array, global hot
// spares, write cache, names, the mirror check, and the component and validity queries.
#include <array>

#include "array_arguments.h"
#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "device_record.h"
#include "engine_connection.h"
#include "engine_status.h"
#include "jni_support.h"
#include "native_call_lock.h"
#include "raid_request.h"
#include "trace.h"

using namespace vrx;

namespace {

// What a method answers when its long array cannot be copied (or is refused).
constexpr jint kExpandUnreadable = 2;
constexpr jint kSparesUnreadable = 352;
constexpr jint kCacheFlagsUnreadable = static_cast<jint>(kBridgeFailure);
// setVRXName given no name answers as the spare methods do for an unreadable argument.
constexpr jint kNameUnreadable = 352;

// A commit that answers this status has nothing left to do: it counts as success.
constexpr EngineStatus kCommitNothingToDo = 0x80000180u;

// nCheckRaid1Components results.
constexpr jint kMirrorUsable = 0, kTargetTooSmall = 1, kTargetPartitioned = 2, kInformationMissing = 3;

constexpr uint32_t kMaxComponents = 1000;

bool Refused(JNIEnv* env, jobject self, const char* method, const char* reason) {
    if (reason == nullptr) return false;
    TraceRefusal(env, self, method, reason);
    return true;
}

// The argument of both spare methods: element 0 the count c, then c tags, read one at a time.
class SpareList {
public:
    SpareList(JNIEnv* env, jobject self, jlongArray spares, const char* method, const char* copyFailure)
        : env_(env), self_(self), spares_(spares), method_(method), copyFailure_(copyFailure) {}

    // False (traced) when the list is missing, cannot be read or holds fewer tags than its count.
    bool Take() {
        if (!head_.Read(env_, self_, spares_, method_, "spares", copyFailure_)) return false;
        return !Refused(env_, self_, method_, CheckTagListRequest(head_.length, count()));
    }
    int32_t count() const { return head_.Signed(0); }
    // Element 1 + i; false (exception described, copy failure traced) when it cannot be copied.
    bool Tag(int32_t i, EngineTag& tag) const {
        jlong value = 0;
        if (!ReadLongs(env_, self_, spares_, 1 + i, std::span<jlong>(&value, 1), copyFailure_)) return false;
        tag = Low32(value);
        return true;
    }

private:
    JNIEnv* env_;
    jobject self_;
    jlongArray spares_;
    const char* method_;
    const char* copyFailure_;
    RequestHead<1> head_;
};

}  // namespace

// params: 0 the array, 1 a value sent first, 2 the RAID level, 3 n, then the n disk tags.
JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nExpandArray(JNIEnv* env, jobject self,
                                                                                       jlongArray params) noexcept {
    const NativeCallLock lock;
    constexpr const char* kMethod = "JNI.nExpandArray()";
    constexpr const char* kCopyFailure = "JNI.nExpandArray(): Caught exception...GetLongArrayRegion.";
    RequestHead<4> head;
    if (!head.Read(env, self, params, kMethod, "params", kCopyFailure)) return kExpandUnreadable;
    if (Refused(env, self, kMethod, CheckUpdateRequest(head.length, head.Signed(3)))) return kExpandUnreadable;
    std::array<jlong, raid::kMaxUpdateMembers> disks{};
    const auto members = std::span<jlong>(disks.data(), static_cast<size_t>(head.Signed(3)));
    if (!ReadLongs(env, self, params, 4, members, kCopyFailure)) return kExpandUnreadable;

    eng.Reset();
    eng.Insert32(head.Unsigned(1));
    eng.Insert8(0);
    InsertRaidDefinition({static_cast<uint16_t>(head.Unsigned(2)), 0, 0});
    for (const jlong disk : members) {
        TraceFormat(env, self, "JNI.nExpandArray(): adding disk %d to array", SignedLow32(disk));
        InsertRaidComponent(Low32(disk));
    }
    TraceFormat(env, self, "JNI.nExpandArray(): calling MSG_RAID_UPDATE. Raid type is %d", head.Signed(2));
    EngineStatus status = eng.Send(MSG_RAID_UPDATE, head.Unsigned(0));
    if (status == 0) status = eng.Send(MSG_RAID_COMMIT, 0);
    TraceFormat(env, self, "JNI.nExpandArray(): create array status is 0x%x", status);
    return StatusResult(status);
}

// The array goes first, then each of its components marked to go with it; the component list is
// taken before the array is deleted.
JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nDeleteArray(JNIEnv*, jobject,
                                                                                       jint tag) noexcept {
    const NativeCallLock lock;
    eng.Reset();
    EngineStatus status = eng.SendForTags(MSG_ID_COMPONENTS, static_cast<EngineTag>(tag));
    if (status != 0) return StatusResult(status);
    status = eng.Send(MSG_RAID_DELETE, static_cast<EngineTag>(tag));
    if (status != 0) return StatusResult(status);
    TagList& components = eng.tags();
    for (const TagEntry* entry = components.Current(); entry != nullptr; entry = components.Next()) {
        DeviceRecord record;
        if (!GetDeviceRecord(entry->tag, record)) continue;
        if ((record.view().U16(device::kAttributes) & raid::kDeletedWithArray) == 0) continue;
        status = eng.Send(MSG_RAID_DELETE, entry->tag);
        if (status != 0) return StatusResult(status);
    }
    status = eng.Send(MSG_RAID_COMMIT, 0);
    return status == kCommitNothingToDo ? 0 : StatusResult(status);
}

// spares: 0 the count c, then c disk tags; each becomes a hot spare object of its own.
JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nAssignGlobalSpares(
    JNIEnv* env, jobject self, jint tag, jlongArray spares) noexcept {
    const NativeCallLock lock;
    SpareList list(env, self, spares, "JNI.nAssignGlobalSpares()",
                   "JNI.nAssignGlobalSpares(): Caught exception...GetLongArrayRegion.");
    if (!list.Take()) return kSparesUnreadable;
    const int32_t count = list.count();

    EngineStatus status = 0;
    for (int32_t i = 0; i < count && status == 0; ++i) {
        EngineTag disk = 0;
        if (!list.Tag(i, disk)) return kSparesUnreadable;
        eng.Reset();
        InsertRaidDefinition({raid::kHotSpare, 0, 0});
        TraceFormat(env, self, "JNI.nAssignGlobalSpares(): adding disk %d as spare", static_cast<int32_t>(disk));
        InsertRaidComponent(disk);
        TraceFormat(env, self, "Assigning %d spares\n", count);
        status = eng.Send(MSG_RAID_NEW, static_cast<EngineTag>(tag));
    }
    if (status == 0) status = eng.Send(MSG_RAID_COMMIT, 0);
    return StatusResult(status);
}

// Every delete is tried; the last failing status wins, and then no commit is sent.
JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nRemoveGlobalSpares(
    JNIEnv* env, jobject self, jint, jlongArray spares) noexcept {
    const NativeCallLock lock;
    SpareList list(env, self, spares, "JNI.nRemoveGlobalSpares()",
                   "JNI.nRemoveGlobalSpares(): Caught exception...GetLongArrayRegion.");
    if (!list.Take()) return kSparesUnreadable;

    EngineStatus failure = 0;
    for (int32_t i = 0; i < list.count(); ++i) {
        EngineTag spare = 0;
        if (!list.Tag(i, spare)) return kSparesUnreadable;
        eng.Reset();
        if (const EngineStatus status = eng.Send(MSG_RAID_DELETE, spare); status != 0) failure = status;
    }
    return StatusResult(failure != 0 ? failure : eng.Send(MSG_RAID_COMMIT, 0));
}

// flags: element 0, nonzero to enable the write cache.
JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nSetArrayCache(JNIEnv* env, jobject self,
                                                                                         jint tag,
                                                                                         jlongArray flags) noexcept {
    const NativeCallLock lock;
    constexpr const char* kMethod = "JNI.nSetArrayCache()";
    RequestHead<1> head;
    if (!head.Read(env, self, flags, kMethod, "flags", "JNI.nSetArrayCache(): Caught exception...GetLongArrayRegion."))
        return kCacheFlagsUnreadable;
    if (head.length < 1) {
        TraceRefusal(env, self, kMethod, "flags holds no element");
        return kCacheFlagsUnreadable;
    }
    return static_cast<jint>(SetArrayWriteCache(static_cast<EngineTag>(tag), head.Unsigned(0) != 0));
}

JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_setVRXName(JNIEnv* env, jobject self,
                                                                                     jint tag, jstring name) noexcept {
    const NativeCallLock lock;
    if (name == nullptr) {
        RefuseNullArgument(env, self, "JNI.setVRXName()", "name");
        return kNameUnreadable;
    }
    const ScopedUtfChars text(env, name);
    if (!text) return kNameUnreadable;
    return StatusResult(SetArrayName(static_cast<EngineTag>(tag), text.c_str()));
}

// Whether the target can mirror the source: large enough, and without a partition.
JNIEXPORT jint JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nCheckRaid1Components(JNIEnv* env,
                                                                                                jobject self, jint,
                                                                                                jint source,
                                                                                                jint target) noexcept {
    const NativeCallLock lock;
    DeviceRecord sourceRecord, targetRecord;
    if (!GetDeviceRecord(static_cast<EngineTag>(source), sourceRecord)) {
        Trace(env, self, "JNI.nCheckRaid1Components(): Call to get source drive info failed");
        return kInformationMissing;
    }
    if (!GetDeviceRecord(static_cast<EngineTag>(target), targetRecord)) {
        Trace(env, self, "JNI.nCheckRaid1Components(): Call to get target drive info failed");
        return kInformationMissing;
    }
    if (sourceRecord.view().U32(device::kHostLastBlock) > targetRecord.view().U32(device::kHostLastBlock)) {
        Trace(env, self, "JNI.nCheckRaid1Components(): Target device is too small");
        return kTargetTooSmall;
    }
    if (targetRecord.view().U32(device::kPartition) != 0) {
        Trace(env, self, "JNI.nCheckRaid1Components(): Target device has existing partition");
        return kTargetPartitioned;
    }
    return kMirrorUsable;
}

JNIEXPORT jboolean JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nValidateContainer(JNIEnv*, jobject,
                                                                                                 jint tag) noexcept {
    const NativeCallLock lock;
    eng.Reset();
    return eng.Send(MSG_GET_INFO, static_cast<EngineTag>(tag)) == 0 ? JNI_TRUE : JNI_FALSE;
}

// The components whose information the engine gives, at most 1000; null when there is none.
JNIEXPORT jlongArray JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nGetRAIDComponents(JNIEnv* env,
                                                                                                   jobject self,
                                                                                                   jint tag) noexcept {
    const NativeCallLock lock;
    std::array<jlong, kMaxComponents> components{};
    jsize count = 0;
    eng.Reset();
    if (eng.SendForTags(MSG_ID_COMPONENTS, static_cast<EngineTag>(tag)) == 0) {
        TagList& list = eng.tags();
        for (const TagEntry* entry = list.Current(); entry != nullptr; entry = list.Next()) {
            eng.Reset();
            if (eng.Send(MSG_GET_INFO, entry->tag) == 0 && count < static_cast<jsize>(kMaxComponents))
                components[static_cast<size_t>(count++)] = jlong{entry->tag};
        }
    }
    if (count == 0) return nullptr;
    return NewLongArrayOf(env, self, std::span<const jlong>(components.data(), static_cast<size_t>(count)),
                          "JNI.nGetRAIDComponents(): Error getting return array",
                          "JNI.nGetRAIDComponents(): Caught exception from SetLongArrayRegion");
}

JNIEXPORT jstring JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nGetOSNameForArray(JNIEnv* env, jobject,
                                                                                                jint, jint, jint,
                                                                                                jint) noexcept {
    const NativeCallLock lock;
    return env->NewStringUTF("<Unknown>");
}
