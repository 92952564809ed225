// The records of a RAID request (RaidDefinition, RaidComponent, the name field, the new array's tag
// in the reply), the splitting of a nested array into sub-arrays, the checks a request from Java
// passes before any engine message, and the two routines the array operations share: SetArrayName
// and SetArrayWriteCache.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine_contract.h"

namespace vrx {

namespace raid {
inline constexpr uint16_t kStriped = 0;
inline constexpr uint16_t kMirror = 1;
inline constexpr uint16_t kParity = 5;
inline constexpr uint16_t kHotSpare = 254;

// A mirror made by nCreateArray always has a stripe of 128 engine units, whatever the caller gives.
inline constexpr uint32_t kMirrorStripeSize = 128;

inline constexpr uint32_t kDefinitionSize = 16;
inline constexpr uint32_t kComponentSize = 16;
inline constexpr uint32_t kNameFieldSize = 16;
// The to-engine buffer holds 1024 bytes: a new array carries 63 members after its definition, an
// update 62 after its 21 leading bytes.
inline constexpr uint32_t kMaxNewMembers = 63;
inline constexpr uint32_t kMaxUpdateMembers = 62;
// The created-sub-array list of a nested array: 100 entries, of which the last stays the closing 0.
inline constexpr uint32_t kSubArrayListSize = 100;

// Attribute flag of the device record: the component goes with its array when the array is deleted.
inline constexpr uint16_t kDeletedWithArray = 0x0020;
}  // namespace raid

// The 16-byte head of MSG_RAID_NEW and MSG_RAID_UPDATE parameters; the reserved fields are 0.
struct RaidDefinition {
    uint16_t raidType = 0;
    uint32_t size = 0;
    uint32_t stripeSize = 0;
};

// Appends the definition, or one component naming `tag`, to the to-engine buffer.
void InsertRaidDefinition(const RaidDefinition& definition);
void InsertRaidComponent(EngineTag tag);

// The tag in the reply of MSG_RAID_NEW; none when the reply does not hold a whole one.
std::optional<EngineTag> ExtractNewTag();

// The engine's stripe unit is half the Java side's: the caller's value doubled, in 32 bits.
constexpr uint32_t EngineStripeSize(uint32_t javaStripeSize) { return javaStripeSize * 2u; }

// The longest prefix of `text` of at most `room` bytes that does not end inside a multi-byte
// character, so that a cut text is still valid (modified) UTF-8.
std::string_view Utf8Prefix(std::string_view text, size_t room);

// The name field of MSG_SET_NAME: the name's first 15 bytes (cut before a partial character),
// then zero bytes; byte 15 is always 0.
std::array<uint8_t, raid::kNameFieldSize> NameField(std::string_view name);

// MSG_SET_NAME for the array, then a commit when it succeeded. The engine status as it came.
EngineStatus SetArrayName(EngineTag tag, std::string_view name);
// Reads the array's caching page and writes it back with the write cache bit set or cleared. The
// engine status with bit 31 cleared (StatusResult: never 0 for a failure).
EngineStatus SetArrayWriteCache(EngineTag tag, bool enable);

// The sub-arrays of a nested array: `count` of them; sub-array i takes `membersEach` disks, and the
// first `extras` sub-arrays one disk more, all consumed in list order.
struct NestedSplit {
    uint32_t count = 0;
    uint32_t membersEach = 0;
    uint32_t extras = 0;
};

// The disks of one sub-array: positions first .. first + count - 1 of the disk list. When `extra`
// is set the last of them is the extra disk of an uneven split.
struct SubArrayMembers {
    uint32_t first = 0;
    uint32_t count = 0;
    bool extra = false;
};

// RAID 10: mirrors of disks 2i and 2i+1; an odd last disk is left out.
NestedSplit Raid10Split(uint32_t disks);
// RAID 50: k parity sub-arrays of n / k disks, the first n mod k with one more. k must be above 0.
NestedSplit Raid50Split(uint32_t disks, uint32_t subArrays);
SubArrayMembers MembersOf(const NestedSplit& split, uint32_t subArray);

// Checks of a request's layout before any engine message. Each answers null when the request can
// be sent, otherwise the reason, worded for a trace text.
// nCreateArray: `length` elements of params, n member disks from element 7 on.
const char* CheckNewArrayRequest(int64_t length, int32_t disks);
// nCreateRaid10 and nCreateRaid50 (k sub-arrays, RAID 50 only).
const char* CheckRaid10Request(int64_t length, int32_t disks);
const char* CheckRaid50Request(int64_t length, int32_t disks, int32_t subArrays);
// nExpandArray: n disks from element 4 on.
const char* CheckUpdateRequest(int64_t length, int32_t disks);
// The spare methods: a count c, then c tags from element 1 on.
const char* CheckTagListRequest(int64_t length, int32_t count);

}  // namespace vrx
