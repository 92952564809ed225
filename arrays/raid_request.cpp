/*
 * Builds the byte records of RAID requests in the buffer behind eng, reads the new array's tag
 * from a reply, and tests whether a request's counts fit its params and the size limits. The
 * Insert functions append at the current position, so the order of calls is the layout of the
 * message. A nested array is described by a NestedSplit: the checks measure it against the limits,
 * and MembersOf turns it into ranges of the disk list. SetArrayName and SetArrayWriteCache run
 * whole exchanges, whose second step is taken when the first returned status 0.
 */
#include "raid_request.h"

#include <algorithm>

#include "caching_page.h"
#include "engine_connection.h"
#include "engine_status.h"

namespace vrx {

namespace {

// Elements of params before the disk tags: 7 for a new array, 4 for an update, 1 for a tag list.
constexpr int64_t kNewArrayHeader = 7;
constexpr int64_t kUpdateHeader = 4;
constexpr int64_t kTagListHeader = 1;

constexpr const char* kNegativeCount = "the member count is negative";
constexpr const char* kShortParams = "params is shorter than its layout";
constexpr const char* kTooManyMembers = "more members than one request carries";
constexpr const char* kNoSubArrays = "the number of sub-arrays is not above 0";
constexpr const char* kTooManySubArrays = "more sub-arrays than one request carries";
constexpr const char* kSubArraysWithoutDisks = "more sub-arrays than disks";

constexpr bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

const char* CheckMembers(int64_t length, int64_t header, int32_t disks, uint32_t maxMembers) {
    // This test has to come first: the cast below would turn -1 into 4294967295. The sum in the
    // length test is 64 bits wide and cannot wrap; 3 disks behind a header of 7 need 10 elements.
    if (disks < 0) return kNegativeCount;
    if (length < header + disks) return kShortParams;
    if (static_cast<uint32_t>(disks) > maxMembers) return kTooManyMembers;
    return nullptr;
}

const char* CheckNested(int64_t length, int32_t disks, const NestedSplit& split) {
    if (disks < 0) return kNegativeCount;
    if (length < kNewArrayHeader + disks) return kShortParams;
    // 126 disks in mirrors make 63 sub-arrays and pass, 128 make 64 and are refused.
    if (split.count > raid::kMaxNewMembers) return kTooManySubArrays;
    // An uneven split is judged by its larger sub-arrays: 127 disks in 2 parts count as 64
    // members, not 63.
    const uint32_t largest = split.membersEach + (split.extras > 0 ? 1 : 0);
    if (largest > raid::kMaxNewMembers) return kTooManyMembers;
    return nullptr;
}

}  // namespace

void InsertRaidDefinition(const RaidDefinition& definition) {
    eng.Insert16(0);
    eng.Insert16(definition.raidType);
    eng.Insert32(definition.size);
    eng.Insert32(definition.stripeSize);
    eng.Insert32(0);
}

void InsertRaidComponent(EngineTag tag) {
    // The 4 bytes of the tag and these 12 zero bytes fill the 16 of a component.
    const std::array<uint8_t, raid::kComponentSize - 4> reserved{};
    eng.Insert32(tag);
    eng.Insert(reserved.data(), static_cast<uint32_t>(reserved.size()));
}

std::optional<EngineTag> ExtractNewTag() {
    EngineTag tag = 0;
    if (eng.ReplyLength() < sizeof tag) return std::nullopt;
    eng.Extract32(tag);
    return tag;
}

std::string_view Utf8Prefix(std::string_view text, size_t room) {
    if (text.size() <= room) return text;
    // With room 15 and a three-byte character at bytes 14 to 16, text[15] is a continuation byte,
    // so the cut moves to 14 and the character is dropped whole.
    size_t end = room;
    // Step back over the continuation bytes and the lead byte of a character the cut would split.
    while (end > 0 && IsContinuationByte(text[end])) --end;
    return text.substr(0, end);
}

std::array<uint8_t, raid::kNameFieldSize> NameField(std::string_view name) {
    std::array<uint8_t, raid::kNameFieldSize> field{};
    // The name ends at its first zero byte; without one, find gives npos and substr keeps
    // everything.
    const std::string_view kept = Utf8Prefix(name.substr(0, name.find('\0')), field.size() - 1);
    std::copy(kept.begin(), kept.end(), field.begin());
    return field;
}

EngineStatus SetArrayName(EngineTag tag, std::string_view name) {
    const auto field = NameField(name);
    eng.Reset();
    eng.Insert(field.data(), static_cast<uint32_t>(field.size()));
    EngineStatus status = eng.Send(MSG_SET_NAME, tag);
    // The commit follows without input of its own: the buffer still holds the name field.
    if (status == 0) status = eng.Send(MSG_RAID_COMMIT, 0);
    return status;
}

EngineStatus SetArrayWriteCache(EngineTag tag, bool enable) {
    EngineStatus status = ReadCachingPage(tag);
    if (status == 0) {
        CachingParameters parameters{};
        eng.Skip(kModePageHeaderSize);
        eng.Extract(parameters.data(), static_cast<uint32_t>(parameters.size()));
        // The other bits of this byte and the remaining parameters go back as they were read.
        parameters[0] = enable ? parameters[0] | kWriteCacheEnabled : parameters[0] & ~kWriteCacheEnabled;
        status = WriteCachingPage(tag, parameters);
    }
    return static_cast<EngineStatus>(StatusResult(status));
}

NestedSplit Raid10Split(uint32_t disks) { return {disks / 2, 2, 0}; }

NestedSplit Raid50Split(uint32_t disks, uint32_t subArrays) {
    return {subArrays, disks / subArrays, disks % subArrays};
}

SubArrayMembers MembersOf(const NestedSplit& split, uint32_t subArray) {
    const bool extra = subArray < split.extras;
    // Each earlier sub-array with an extra disk shifts the start by one. For 10 disks in 3 parts
    // the split is {3, 3, 1}, and the ranges start at 0, 4 and 7 with 4, 3 and 3 disks.
    const uint32_t first = subArray * split.membersEach + std::min(subArray, split.extras);
    return {first, split.membersEach + (extra ? 1u : 0u), extra};
}

const char* CheckNewArrayRequest(int64_t length, int32_t disks) {
    return CheckMembers(length, kNewArrayHeader, disks, raid::kMaxNewMembers);
}

const char* CheckRaid10Request(int64_t length, int32_t disks) {
    return CheckNested(length, disks, Raid10Split(disks < 0 ? 0 : static_cast<uint32_t>(disks)));
}

const char* CheckRaid50Request(int64_t length, int32_t disks, int32_t subArrays) {
    // Raid50Split divides by this number, so it is tested before the split is made.
    if (subArrays <= 0) return kNoSubArrays;
    const char* reason =
        CheckNested(length, disks, Raid50Split(disks < 0 ? 0 : static_cast<uint32_t>(disks), subArrays));
    // Each sub-array takes n / k disks: with more sub-arrays than disks some would have none, and the
    // top level's stripe, (n / k - 1) x 2s, would wrap.
    if (reason == nullptr && subArrays > disks) return kSubArraysWithoutDisks;
    return reason;
}

const char* CheckUpdateRequest(int64_t length, int32_t disks) {
    return CheckMembers(length, kUpdateHeader, disks, raid::kMaxUpdateMembers);
}

const char* CheckTagListRequest(int64_t length, int32_t count) {
    // An int32_t cannot exceed UINT32_MAX, so the list is bounded by the length of params alone.
    return CheckMembers(length, kTagListHeader, count, UINT32_MAX);
}

}  // namespace vrx
