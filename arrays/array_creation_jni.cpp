// Creation of arrays: nCreateArray (one RAID level over disks) and nCreateRaid10 / nCreateRaid50
// (a striped array over mirrors or parity arrays, made in two stages), each answering with the
// task event array { final status, tag of the new array }.
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "array_arguments.h"
#include "com_qel_sysmgt_raidmgr_dataproc_MarloDataProc.h"
#include "engine_connection.h"
#include "engine_status.h"
#include "jni_support.h"
#include "native_call_lock.h"
#include "raid_request.h"
#include "trace.h"

using namespace vrx;

namespace {

// params: 0 target tag, 1 size, 2 RAID level, 3 n, 4 stripe size, 5 k (RAID 50), 6 write-cache
// flag, then the n disk tags.
enum Element : size_t { kTarget, kSize, kLevel, kDisks, kStripe, kSubArrays, kWriteCache, kHeadSize };
constexpr jsize kFirstDisk = kHeadSize;

// The texts of one creation method, its own spellings kept.
struct CreationTexts {
    const char* method;
    const char* copyFailure;
    const char* callingNew;
    const char* settingName;  // the name follows the text
    const char* status;
    const char* noResultArray;
    const char* resultRegionFailure;
};

constexpr CreationTexts kArrayTexts = {
    "JNI.nCreateArray()",
    "JNI.nCreateArray(): Caught exception...GetLongArrayRegion.",
    "JNI.nCreateArray(): calling MSG_RAID_NEW. Raid type is %d",
    "JNI.nCreatArray(): setting array name to ",
    "JNI.nCreatArray(): create array status is 0x%x",
    "JNI.nCreatArray(): Error getting task event array",
    "JNI.nCreatArray(): Caught exception from SetLongArrayRegion",
};

// The checked request: its leading elements, and the name text held for the call.
class CreateRequest {
public:
    RequestHead<kHeadSize> head;

    std::string_view name() const { return chars_ ? std::string_view(chars_->c_str()) : std::string_view(); }
    bool TakeName(JNIEnv* env, jobject self, const char* method, jobjectArray names);

private:
    std::optional<ScopedLocalRef<jstring>> element_;
    std::optional<ScopedUtfChars> chars_;
};

bool CreateRequest::TakeName(JNIEnv* env, jobject self, const char* method, jobjectArray names) {
    if (names == nullptr) {
        RefuseNullArgument(env, self, method, "names");
        return false;
    }
    if (env->GetArrayLength(names) == 0) {
        TraceRefusal(env, self, method, "names holds no element");
        return false;
    }
    element_.emplace(env, static_cast<jstring>(env->GetObjectArrayElement(names, 0)));
    if (!*element_) {
        RefuseNullArgument(env, self, method, "names[0]");
        return false;
    }
    chars_.emplace(env, element_->get());
    return static_cast<bool>(*chars_);
}

// The reason a request is refused, or null. Elements a short params lacks read as 0.
using LayoutCheck = const char* (*)(const RequestHead<kHeadSize>& head);

// Reads and checks params, then takes the name. False (traced) when the request is refused or
// cannot be read; the result is then null.
bool TakeRequest(JNIEnv* env, jobject self, jlongArray params, jobjectArray names, const CreationTexts& texts,
                 LayoutCheck check, CreateRequest& request) {
    if (!request.head.Read(env, self, params, texts.method, "params", texts.copyFailure)) return false;
    if (const char* reason = check(request.head)) {
        TraceRefusal(env, self, texts.method, reason);
        return false;
    }
    return request.TakeName(env, self, texts.method, names);
}

// The name trace; a long name is cut, before a partial character, to what the 256-byte text holds.
void TraceName(JNIEnv* env, jobject self, const char* text, std::string_view name) {
    const std::string_view kept = Utf8Prefix(name, kTextRoom - 1 - std::strlen(text));
    TraceFormat(env, self, "%s%.*s", text, static_cast<int>(kept.size()), kept.data());
}

// The status trace, then the task event array: the status with bit 31 cleared and the tag as a
// signed 32-bit value.
jlongArray TaskEventArray(JNIEnv* env, jobject self, const CreationTexts& texts, EngineStatus status, EngineTag tag) {
    TraceFormat(env, self, texts.status, status);
    const std::array<jlong, 2> values = {jlong{StatusResult(status)}, jlong{static_cast<int32_t>(tag)}};
    return NewLongArrayOf(env, self, values, texts.noResultArray, texts.resultRegionFailure);
}

bool IsRedundant(int32_t level) { return level == raid::kMirror || level == raid::kParity; }

// --- nCreateArray ---

const char* CheckNewArray(const RequestHead<kHeadSize>& head) {
    return CheckNewArrayRequest(head.length, head.Signed(kDisks));
}

// Name, write cache and build of a new array; the status of the build, or of the name when only
// the name failed.
EngineStatus FinishNewArray(JNIEnv* env, jobject self, const CreateRequest& request, EngineTag tag) {
    EngineStatus nameStatus = 0;
    if (!request.name().empty()) {
        TraceName(env, self, kArrayTexts.settingName, request.name());
        nameStatus = SetArrayName(tag, request.name());
    }
    SetArrayWriteCache(tag, request.head.Unsigned(kWriteCache) != 0);
    EngineStatus status = 0;
    if (IsRedundant(request.head.Signed(kLevel))) status = eng.Send(MSG_RAID_BUILD, tag);
    return status == 0 ? nameStatus : status;
}

jlongArray CreateArray(JNIEnv* env, jobject self, jlongArray params, jobjectArray names) {
    CreateRequest request;
    if (!TakeRequest(env, self, params, names, kArrayTexts, CheckNewArray, request)) return nullptr;
    const auto& head = request.head;
    std::array<jlong, raid::kMaxNewMembers> disks{};
    const auto members = std::span<jlong>(disks.data(), static_cast<size_t>(head.Signed(kDisks)));
    if (!ReadLongs(env, self, params, kFirstDisk, members, kArrayTexts.copyFailure)) return nullptr;

    const int32_t level = head.Signed(kLevel);
    eng.Reset();
    InsertRaidDefinition({static_cast<uint16_t>(head.Unsigned(kLevel)), head.Unsigned(kSize),
                          level == raid::kMirror ? raid::kMirrorStripeSize : EngineStripeSize(head.Unsigned(kStripe))});
    for (const jlong disk : members) {
        TraceFormat(env, self, "JNI.nCreateArray(): adding disk %d to array", SignedLow32(disk));
        InsertRaidComponent(Low32(disk));
    }
    TraceFormat(env, self, kArrayTexts.callingNew, level);
    EngineStatus status = eng.Send(MSG_RAID_NEW, head.Unsigned(kTarget));
    EngineTag tag = 0;
    if (status == 0) {
        tag = ExtractNewTag().value_or(0);
        // The last disk is the mirror's target; what the engine answers is not looked at.
        if (level == raid::kMirror && !members.empty()) eng.Send(MSG_SET_MIRROR_TARGET, Low32(members.back()));
        status = eng.Send(MSG_RAID_COMMIT, 0);
    }
    if (status == 0) status = FinishNewArray(env, self, request, tag);
    return TaskEventArray(env, self, kArrayTexts, status, tag);
}

// --- nCreateRaid10 and nCreateRaid50 ---

const char* CheckRaid10(const RequestHead<kHeadSize>& head) {
    return CheckRaid10Request(head.length, head.Signed(kDisks));
}

const char* CheckRaid50(const RequestHead<kHeadSize>& head) {
    // A cut head is refused as such, before its missing k is looked at.
    if (head.length < kFirstDisk) return CheckRaid10(head);
    return CheckRaid50Request(head.length, head.Signed(kDisks), head.Signed(kSubArrays));
}

// The checked request's disk count.
uint32_t Disks(const RequestHead<kHeadSize>& head) { return static_cast<uint32_t>(head.Signed(kDisks)); }

// The stripe sizes of a nested array's two stages.
struct NestedStripes {
    uint32_t subArray;
    uint32_t topLevel;
};

// What sets one nested kind apart: its check, its split into sub-arrays and their RAID level, its
// stripe rule (from the request's stripe in engine units), and its texts.
struct NestedKind {
    CreationTexts texts;
    LayoutCheck check;
    NestedSplit (*split)(const RequestHead<kHeadSize>& head);
    uint16_t subArrayLevel;
    NestedStripes (*stripes)(uint32_t engineStripe, const NestedSplit& split);
    // Whether the disk at `position` of a sub-array is traced with otherMemberText.
    bool (*isOtherMember)(const SubArrayMembers& members, uint32_t position);
    const char* memberText;
    const char* otherMemberText;
    const char* subArrayCreated;
    const char* addingSubArray;
    const char* topCreated;
};

constexpr NestedKind kRaid10 = {
    {"JNI.nCreateRAID10()", "JNI.nCreateRAID10(): Caught exception...GetLongArrayRegion.",
     "JNI.nCreateRAID10(): calling MSG_RAID_NEW. Raid type is %d", "JNI.nCreateRAID10(): setting array name to ",
     "JNI.nCreateRAID10(): create array status is 0x%x", "JNI.nCreateRAID10(): Error getting task event array",
     "JNI.nCreateRAID10(): Caught exception from SetLongArrayRegion"},
    CheckRaid10,
    [](const RequestHead<kHeadSize>& head) { return Raid10Split(Disks(head)); },
    raid::kMirror,
    // The mirrors carry no stripe; the top level stripes over them with the request's stripe.
    [](uint32_t engineStripe, const NestedSplit&) {
        return NestedStripes{0, engineStripe};
    },
    // The second disk of each mirror.
    [](const SubArrayMembers&, uint32_t position) { return position == 1; },
    "JNI.nCreateRAID10(): adding disk %d to array",
    "JNI.nCreateRADI10(): adding disk %d to array",
    "JNI.nCreateRAID10(): Mirror create successful. Array tag is %d",
    "JNI.nCreateRAID10(): adding array %d to RAID10",
    "JNI.nCreateRAID10(): RAID10 create successful. Array tag is %d",
};

constexpr NestedKind kRaid50 = {
    {"JNI.nCreateRAID50()", "JNI.nCreateRAID50(): Caught exception...GetLongArrayRegion.",
     "JNI.nCreateRAID50(): calling MSG_RAID_NEW. Raid type is %d", "JNI.nCreateRAID50(): setting array name to ",
     "JNI.nCreateRAID50(): create array status is 0x%x", "JNI.nCreateRAID50(): Error getting task event array",
     "JNI.nCreateRAID50(): Caught exception from SetLongArrayRegion"},
    CheckRaid50,
    [](const RequestHead<kHeadSize>& head) { return Raid50Split(Disks(head), head.Unsigned(kSubArrays)); },
    raid::kParity,
    // The top level's stripe spans the data disks of one sub-array.
    [](uint32_t engineStripe, const NestedSplit& split) {
        return NestedStripes{engineStripe, (split.membersEach - 1) * engineStripe};
    },
    // The extra disk of an uneven split, the last of its sub-array.
    [](const SubArrayMembers& members, uint32_t position) { return members.extra && position == members.count - 1; },
    "JNI.nCreateRAID50(): adding disk %d to array",
    "JNI.nCreateRAID50(): adding disk %d to (non-symmetrical) array",
    "JNI.nCreateRAID50(): RAID5 sub-array create successful. Array tag is %d",
    "JNI.nCreateRAID50(): adding array %d to RAID50",
    "JNI.nCreateRAID50(): RAID50 create successful. Array tag is %d",
};

NestedStripes StripesOf(const NestedKind& kind, const RequestHead<kHeadSize>& head, const NestedSplit& split) {
    return kind.stripes(EngineStripeSize(head.Unsigned(kStripe)), split);
}

// The sub-arrays made so far, ending at the first 0 entry.
using SubArrayList = std::array<EngineTag, raid::kSubArrayListSize>;

// Deletes the sub-arrays of the list, without a commit. The first failing status, else 0.
EngineStatus DeleteArrays(const SubArrayList& list) {
    for (const EngineTag tag : list) {
        if (tag == 0) break;
        eng.Reset();
        if (const EngineStatus status = eng.Send(MSG_RAID_DELETE, tag); status != 0) return status;
    }
    return 0;
}

// MSG_RAID_NEW of one sub-array: its definition and its disks `tags`, sent for params' target tag.
EngineStatus SendSubArray(JNIEnv* env, jobject self, const NestedKind& kind, const RequestHead<kHeadSize>& head,
                          const NestedSplit& split, const SubArrayMembers& members, std::span<const jlong> tags) {
    eng.Reset();
    InsertRaidDefinition({kind.subArrayLevel, head.Unsigned(kSize), StripesOf(kind, head, split).subArray});
    for (uint32_t position = 0; position < members.count; ++position) {
        const char* text = kind.isOtherMember(members, position) ? kind.otherMemberText : kind.memberText;
        TraceFormat(env, self, text, SignedLow32(tags[position]));
        InsertRaidComponent(Low32(tags[position]));
    }
    TraceFormat(env, self, kind.texts.callingNew, head.Signed(kLevel));
    return eng.Send(MSG_RAID_NEW, head.Unsigned(kTarget));
}

// The top level: a striped array over the sub-arrays, sent for tag 0.
EngineStatus SendTopLevel(JNIEnv* env, jobject self, const NestedKind& kind, const RequestHead<kHeadSize>& head,
                          const NestedSplit& split, const SubArrayList& list) {
    eng.Reset();
    InsertRaidDefinition({raid::kStriped, 0, StripesOf(kind, head, split).topLevel});
    for (uint32_t i = 0; i < split.count; ++i) {
        TraceFormat(env, self, kind.addingSubArray, static_cast<int32_t>(list[i]));
        InsertRaidComponent(list[i]);
    }
    return eng.Send(MSG_RAID_NEW, 0);
}

// Write cache, name and build of the top level. Here the write cache comes before the name.
EngineStatus FinishNested(JNIEnv* env, jobject self, const NestedKind& kind, const CreateRequest& request,
                          EngineTag tag) {
    SetArrayWriteCache(tag, request.head.Unsigned(kWriteCache) != 0);
    EngineStatus nameStatus = 0;
    if (!request.name().empty()) {
        TraceName(env, self, kind.texts.settingName, request.name());
        nameStatus = SetArrayName(tag, request.name());
    }
    const EngineStatus status = eng.Send(MSG_RAID_BUILD, tag);
    return status == 0 ? nameStatus : status;
}

// The status of a MSG_RAID_NEW of a nested array, and on success the new tag into `tag`. A success
// whose reply holds no tag made an array the request cannot name or delete: a failed creation.
EngineStatus TakeNewTag(EngineStatus status, EngineTag& tag) {
    if (status != 0) return status;
    const std::optional<EngineTag> made = ExtractNewTag();
    if (!made) return kBridgeFailure;
    tag = *made;
    return 0;
}

// The sub-arrays, made in list order into `list`. The status of the first that fails (the ones
// made before it are deleted again), else 0; none when params cannot be read (nothing is kept).
std::optional<EngineStatus> CreateSubArrays(JNIEnv* env, jobject self, jlongArray params, const NestedKind& kind,
                                            const RequestHead<kHeadSize>& head, const NestedSplit& split,
                                            SubArrayList& list, EngineTag& lastTag) {
    for (uint32_t i = 0; i < split.count; ++i) {
        const SubArrayMembers members = MembersOf(split, i);
        std::array<jlong, raid::kMaxNewMembers> disks{};
        const auto tags = std::span<jlong>(disks.data(), members.count);
        if (!ReadLongs(env, self, params, kFirstDisk + static_cast<jsize>(members.first), tags,
                       kind.texts.copyFailure)) {
            DeleteArrays(list);
            return std::nullopt;
        }
        const EngineStatus status = TakeNewTag(SendSubArray(env, self, kind, head, split, members, tags), lastTag);
        if (status != 0) {
            DeleteArrays(list);
            return status;
        }
        TraceFormat(env, self, kind.subArrayCreated, static_cast<int32_t>(lastTag));
        list[i] = lastTag;
    }
    return 0;
}

// The top level over the sub-arrays (which go again when it fails), its commit, then write cache,
// name and build.
EngineStatus CreateTopLevel(JNIEnv* env, jobject self, const NestedKind& kind, const CreateRequest& request,
                            const NestedSplit& split, const SubArrayList& list, EngineTag& lastTag) {
    EngineStatus status = TakeNewTag(SendTopLevel(env, self, kind, request.head, split, list), lastTag);
    if (status != 0) {
        DeleteArrays(list);
        return status;
    }
    TraceFormat(env, self, kind.topCreated, static_cast<int32_t>(lastTag));
    status = eng.Send(MSG_RAID_COMMIT, 0);
    return status == 0 ? FinishNested(env, self, kind, request, lastTag) : status;
}

jlongArray CreateNested(JNIEnv* env, jobject self, jlongArray params, jobjectArray names, const NestedKind& kind) {
    CreateRequest request;
    if (!TakeRequest(env, self, params, names, kind.texts, kind.check, request)) return nullptr;
    const NestedSplit split = kind.split(request.head);
    SubArrayList list{};
    EngineTag lastTag = 0;
    const std::optional<EngineStatus> subArrays =
        CreateSubArrays(env, self, params, kind, request.head, split, list, lastTag);
    if (!subArrays) return nullptr;
    const EngineStatus status =
        *subArrays != 0 ? *subArrays : CreateTopLevel(env, self, kind, request, split, list, lastTag);
    return TaskEventArray(env, self, kind.texts, status, lastTag);
}

}  // namespace

JNIEXPORT jlongArray JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nCreateArray(
    JNIEnv* env, jobject self, jlongArray params, jobjectArray names) noexcept {
    const NativeCallLock lock;
    return CreateArray(env, self, params, names);
}

JNIEXPORT jlongArray JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nCreateRaid10(
    JNIEnv* env, jobject self, jlongArray params, jobjectArray names) noexcept {
    const NativeCallLock lock;
    return CreateNested(env, self, params, names, kRaid10);
}

JNIEXPORT jlongArray JNICALL Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nCreateRaid50(
    JNIEnv* env, jobject self, jlongArray params, jobjectArray names) noexcept {
    const NativeCallLock lock;
    return CreateNested(env, self, params, names, kRaid50);
}
