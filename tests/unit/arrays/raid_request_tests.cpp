// The records of RAID requests, the name field, the nested splits and the request checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_connection.h"
#include "raid_request.h"

namespace vrx {
namespace {

// Checks the byte layout of RAID requests, the cutting of names, the division of disks over
// sub-arrays and the refusal of requests that are too short or too large. The record tests share
// the connection `eng`: each resets it, inserts records and compares what stands in its to-engine
// buffer, which this helper copies up to writeIndex. The other tests pass plain values to the
// functions and compare the results. A record test that skipped the Reset would find earlier
// records in front of its own.
std::vector<uint8_t> ToEngineBytes() {
    const EngineBuffer* buffer = eng.toEngine();
    return {buffer->data, buffer->data + buffer->writeIndex};
}

TEST(RaidRecordTest, DefinitionAndComponentAreSixteenLittleEndianBytesEach) {
    eng.Reset();
    InsertRaidDefinition({5, 0x11223344, 0x00000100});
    InsertRaidComponent(0x80000102);
    // The 5 lands in byte 2, 0x11223344 in bytes 4 to 7 with the low byte first, and 0x100 in
    // bytes 8 to 11. The component keeps its value in its first four bytes and is zero after them.
    EXPECT_EQ(ToEngineBytes(),
              (std::vector<uint8_t>{0,    0,    5, 0,    0x44, 0x33, 0x22, 0x11, 0x00, 0x01, 0, 0, 0, 0, 0, 0,
                                    0x02, 0x01, 0, 0x80, 0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0}));
}

TEST(RaidRecordTest, SixtyThreeMembersFillTheBufferAfterTheDefinition) {
    eng.Reset();
    InsertRaidDefinition({0, 0, 0});
    for (uint32_t i = 0; i < raid::kMaxNewMembers; ++i) InsertRaidComponent(i);
    // One definition and 63 members are 64 records of 16 bytes, 1024 in all, which leaves no room
    // for another record.
    EXPECT_EQ(eng.toEngine()->writeIndex, eng.toEngine()->capacity);
}

TEST(NameFieldTest, KeepsFifteenBytesAndNeverSplitsACharacter) {
    struct Case {
        std::string name;
        std::string kept;
    } cases[] = {
        {"", ""},
        {"Data", "Data"},
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
        // Two-byte characters: the eighth would take bytes 14 and 15, so it goes.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        // A three-byte character at bytes 13 to 15.
        {"ABCDEFGHIJKLM\xE2\x82\xAC", "ABCDEFGHIJKLM"},
    };
    for (const Case& c : cases) {
        const auto field = NameField(c.name);
        std::vector<uint8_t> expected(c.kept.begin(), c.kept.end());
        // The zeros make the comparison cover the whole field, so stray bytes behind a short name
        // would fail the test.
        expected.resize(raid::kNameFieldSize, 0);
        EXPECT_EQ(std::vector<uint8_t>(field.begin(), field.end()), expected) << c.name;
    }
}

TEST(NameFieldTest, Utf8PrefixCutsBeforeAPartialCharacter) {
    EXPECT_EQ(Utf8Prefix("abc", 10), "abc");
    // The accented character takes bytes 3 and 4: a limit of 3 drops it whole, a limit of 4 keeps
    // it.
    EXPECT_EQ(Utf8Prefix("ab\xC3\xA9z", 3), "ab");
    EXPECT_EQ(Utf8Prefix("ab\xC3\xA9z", 4), "ab\xC3\xA9");
    EXPECT_EQ(Utf8Prefix("\xF0\x9F\x98\x80", 3), "");
}

// Turns a split into one list of disk positions for each sub-array. MembersOf counts from 0 and
// the lists count from 1, hence p + 1. The last position of a sub-array flagged extra is appended
// to `extras`, which is not emptied here: a caller that reuses the vector must clear it first.
std::vector<std::vector<uint32_t>> Positions(const NestedSplit& split, std::vector<uint32_t>* extras = nullptr) {
    std::vector<std::vector<uint32_t>> subArrays;
    for (uint32_t i = 0; i < split.count; ++i) {
        const SubArrayMembers members = MembersOf(split, i);
        std::vector<uint32_t> positions;
        for (uint32_t p = members.first; p < members.first + members.count; ++p) positions.push_back(p + 1);
        if (members.extra && extras != nullptr) extras->push_back(positions.back());
        subArrays.push_back(positions);
    }
    return subArrays;
}

TEST(NestedSplitTest, TheWorkedSplits) {
    using Groups = std::vector<std::vector<uint32_t>>;
    EXPECT_EQ(Positions(Raid10Split(6)), (Groups{{1, 2}, {3, 4}, {5, 6}}));
    // Five disks make two pairs and the fifth belongs to none; a single disk makes no pair, so the
    // split is empty.
    EXPECT_EQ(Positions(Raid10Split(5)), (Groups{{1, 2}, {3, 4}}));
    EXPECT_EQ(Positions(Raid10Split(1)), Groups{});
    std::vector<uint32_t> extras;
    EXPECT_EQ(Positions(Raid50Split(6, 2), &extras), (Groups{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_TRUE(extras.empty());
    // 7 disks over 2 sub-arrays give 3 each with 1 left over, which goes to the first sub-array as
    // its last member, position 4.
    EXPECT_EQ(Positions(Raid50Split(7, 2), &extras), (Groups{{1, 2, 3, 4}, {5, 6, 7}}));
    EXPECT_EQ(extras, std::vector<uint32_t>{4});
    extras.clear();
    // 11 over 3 gives 3 each and 2 left over, so the first two sub-arrays have four members and
    // positions 4 and 8 are the extras.
    EXPECT_EQ(Positions(Raid50Split(11, 3), &extras), (Groups{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11}}));
    EXPECT_EQ(extras, (std::vector<uint32_t>{4, 8}));
    // membersEach is the size before the leftover disks are handed out.
    EXPECT_EQ(Raid50Split(11, 3).membersEach, 3u);
}

// A check answers null for a request it accepts and a reason text otherwise. Its first argument is
// the length of params, the second the member count; the RAID 50 check also takes the number of
// sub-arrays. The sums show the fixed entries in front of the tags: 7 for a new array, 4 for an
// update, 1 for a tag list.
TEST(RequestCheckTest, RefusesWhatTheLayoutCannotHold) {
    struct Case {
        const char* what;
        const char* reason;
    } cases[] = {
        {"new array fits", CheckNewArrayRequest(7 + 3, 3)},
        {"new array of no disks", CheckNewArrayRequest(7, 0)},
        {"new array of 63 disks", CheckNewArrayRequest(7 + 63, 63)},
        {"params longer than needed", CheckNewArrayRequest(100, 2)},
        {"update of 62 disks", CheckUpdateRequest(4 + 62, 62)},
        {"tag list of 0", CheckTagListRequest(1, 0)},
        {"tag list of many", CheckTagListRequest(1 + 500, 500)},
        {"RAID 10 of 126 disks", CheckRaid10Request(7 + 127, 127)},
        {"RAID 50 of 63 x 63", CheckRaid50Request(7 + 3969, 3969, 63)},
        {"RAID 50 of one disk per sub-array", CheckRaid50Request(7 + 5, 5, 5)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.reason, nullptr) << c.what << ": " << c.reason;

    // Held as std::string so that the comparison below is by text and not by pointer.
    const std::string negative = "the member count is negative", shortParams = "params is shorter than its layout",
                      tooMany = "more members than one request carries",
                      noSubArrays = "the number of sub-arrays is not above 0",
                      tooManySubArrays = "more sub-arrays than one request carries",
                      subArraysWithoutDisks = "more sub-arrays than disks";
    // Some cases break two rules, which pins the order of the checks. An update with n =
    // 0x7FFFFFFF and 5 entries is both too short and over the member limit, and must be reported
    // as short. Adding the 4 fixed entries to that n would overflow a 32-bit int.
    struct Refused {
        const char* what;
        const char* reason;
        const std::string& expected;
    } refused[] = {
        {"new array, negative n", CheckNewArrayRequest(20, -1), negative},
        {"new array, header cut", CheckNewArrayRequest(6, 0), shortParams},
        {"new array, last disk missing", CheckNewArrayRequest(7 + 2, 3), shortParams},
        {"new array of 64 disks", CheckNewArrayRequest(7 + 64, 64), tooMany},
        {"update, header cut", CheckUpdateRequest(3, 0), shortParams},
        {"update of 63 disks", CheckUpdateRequest(4 + 63, 63), tooMany},
        {"update, n larger than the array", CheckUpdateRequest(5, 0x7FFFFFFF), shortParams},
        {"tag list, negative count", CheckTagListRequest(4, -3), negative},
        {"tag list, empty array", CheckTagListRequest(0, 0), shortParams},
        {"tag list, count beyond the tags", CheckTagListRequest(3, 3), shortParams},
        {"RAID 10, negative n", CheckRaid10Request(7, -2), negative},
        {"RAID 10 of 64 mirrors", CheckRaid10Request(7 + 128, 128), tooManySubArrays},
        {"RAID 50, k = 0", CheckRaid50Request(13, 6, 0), noSubArrays},
        {"RAID 50, k < 0", CheckRaid50Request(13, 6, -2), noSubArrays},
        {"RAID 50 of 64 sub-arrays", CheckRaid50Request(7 + 128, 128, 64), tooManySubArrays},
        {"RAID 50, 64 disks in one sub-array", CheckRaid50Request(7 + 64, 64, 1), tooMany},
        {"RAID 50, short", CheckRaid50Request(10, 6, 2), shortParams},
        {"RAID 50, k > n", CheckRaid50Request(7 + 3, 3, 5), subArraysWithoutDisks},
        {"RAID 50 of no disks", CheckRaid50Request(7, 0, 1), subArraysWithoutDisks},
    };
    for (const Refused& r : refused) {
        // Has to stop the test on null, because comparing a null char pointer with a std::string
        // is undefined.
        ASSERT_NE(r.reason, nullptr) << r.what;
        EXPECT_EQ(r.reason, r.expected) << r.what;
    }
}

}  // namespace
}  // namespace vrx
