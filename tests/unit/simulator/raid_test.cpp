// RAID configuration: new arrays over disks and over sub-arrays, hot spares, delete, expand,
// names, builds, and the refusals a real engine gives.
#include "sim_fixture.h"

namespace simtest {
namespace {

// Checks the messages that configure arrays against what the simulator reports afterwards. Most
// tests create arrays over free disks with create(), then read device records and the component,
// logical and physical lists to see that both ends of each parent link agree. Requests that must
// be refused are sent directly, so that their status can be compared. Disks stay taken until their
// array is deleted, so the order of requests within a test matters. The two values here are bits
// of the attribute word in a record.
constexpr uint32_t kHasParent = 0x4000, kGoesWithArray = 0x0020;
// Byte offsets in a device record. Attributes and RAID type are read as 16-bit numbers, the last
// block, stripe size and parent tag as 32-bit ones.
constexpr size_t kAttributes = 6, kLastBlock = 94, kRaidType = 126, kStripeSize = 132, kParentTag = 144, kName = 104;

// The head holds the type at byte 2, the size at byte 4 and the stripe at byte 8, low byte first,
// and each member adds 16 bytes that begin with its tag. Size 0 takes all the space the members
// offer, as the first test's last block shows.
Bytes raidRequest(uint16_t raidType, uint32_t size, uint32_t stripe, const std::vector<uint32_t>& members) {
    Bytes request(16 + 16 * members.size(), 0);
    request[2] = static_cast<uint8_t>(raidType);
    request[3] = static_cast<uint8_t>(raidType >> 8);
    for (int i = 0; i < 4; ++i) {
        request[4 + i] = static_cast<uint8_t>(size >> (8 * i));
        request[8 + i] = static_cast<uint8_t>(stripe >> (8 * i));
    }
    for (size_t m = 0; m < members.size(); ++m)
        for (int i = 0; i < 4; ++i) request[16 + 16 * m + i] = static_cast<uint8_t>(members[m] >> (8 * i));
    return request;
}

class SimRaidTest : public SimTest {
protected:
    // Returns 0 after a refusal, which is recorded without stopping the test; callers that cannot
    // go on without the array assert that the tag is not 0.
    uint32_t create(uint32_t target, uint16_t raidType, uint32_t stripe, const std::vector<uint32_t>& members) {
        Reply r = send(MSG_RAID_NEW, target, raidRequest(raidType, 0, stripe, members));
        EXPECT_EQ(r.status, 0u) << "RAID " << raidType;
        return r.bytes.size() == 4 ? u32(r.bytes, 0) : 0;
    }
    int taskPercent(uint32_t tag) {
        // Starts at a value the tests never expect, so a call that leaves it alone is not mistaken
        // for -1, the answer for an array without a task.
        int percent = -2;
        EXPECT_EQ(vrxsim_task_percent(tag, &percent), 1);
        return percent;
    }
};

// The last block is an address and so one less than the capacity. 138931 stripes of 128 make
// 17783168 blocks a member, and two members' worth is 35566336, so the last block is 35566335. The
// 82 blocks left over on each disk go unused.
TEST_F(SimRaidTest, NewParityArrayOverFreeDisksBecomesALogicalDevice) {
    const uint32_t tag = create(CONTROLLER_1, 5, 128, {FREE_1, FREE_2, FREE_3});
    ASSERT_NE(tag, 0u);
    const Bytes record = deviceRecord(tag);
    EXPECT_EQ(u16(record, kRaidType), 5u);
    EXPECT_EQ(u32(record, kStripeSize), 128u);
    // 17783250 blocks a member: 138931 whole stripes, two of three members hold data.
    EXPECT_EQ(u32(record, kLastBlock), 2u * 138931 * 128 - 1);
    // The link has to hold from below as well: each disk carries the parent bit and the tag of the
    // new array.
    for (const uint32_t member : {FREE_1, FREE_2, FREE_3}) {
        const Bytes m = deviceRecord(member);
        EXPECT_EQ(u16(m, kAttributes) & kHasParent, kHasParent);
        EXPECT_EQ(u32(m, kParentTag), tag);
    }
    // Components come back in the order of the request.
    EXPECT_EQ(tagsOf(send(MSG_ID_COMPONENTS, tag).bytes), (std::vector<uint32_t>{FREE_1, FREE_2, FREE_3}));
    EXPECT_EQ(tagsOf(send(MSG_ID_LOGICALS, CONTROLLER_1).bytes), std::vector<uint32_t>{tag});
    EXPECT_EQ(tagsOf(send(MSG_ID_PHYSICALS, CONTROLLER_1).bytes),
              (std::vector<uint32_t>{DISK_ARCHIVE, FREE_4, FREE_5, FREE_6}));
    EXPECT_EQ(send(MSG_RAID_COMMIT, 0).status, 0u);
}

TEST_F(SimRaidTest, RefusesWhatARealEngineRefuses) {
    struct Case {
        const char* what;
        uint32_t message, tag;
        Bytes input;
        uint32_t status;
    };
    // Each entry has one thing wrong, and the status tells which kind: busy for a device in use,
    // wrong object for a tag of the wrong sort, invalid parameter for a definition that cannot
    // work. The cut definition has 15 bytes, one less than the head alone needs.
    const Case cases[] = {
        {"a disk already in use", MSG_RAID_NEW, 0, raidRequest(1, 0, 128, {FREE_1, MEMBER_1}), VRXSIM_ERR_BUSY},
        {"a hot spare as member", MSG_RAID_NEW, 0, raidRequest(1, 0, 128, {FREE_1, HOT_SPARE}), VRXSIM_ERR_BUSY},
        {"too few members for RAID 5", MSG_RAID_NEW, 0, raidRequest(5, 0, 128, {FREE_1, FREE_2}),
         VRXSIM_ERR_INVALID_PARAMETER},
        {"no members", MSG_RAID_NEW, 0, raidRequest(0, 0, 128, {}), VRXSIM_ERR_INVALID_PARAMETER},
        {"an unknown member", MSG_RAID_NEW, 0, raidRequest(0, 0, 128, {FREE_1, 0xDEAD}), VRXSIM_ERR_UNKNOWN_TAG},
        {"an unknown level", MSG_RAID_NEW, 0, raidRequest(3, 0, 128, {FREE_1, FREE_2, FREE_3}),
         VRXSIM_ERR_INVALID_PARAMETER},
        {"a member twice", MSG_RAID_NEW, 0, raidRequest(0, 0, 128, {FREE_1, FREE_1}), VRXSIM_ERR_INVALID_PARAMETER},
        {"members on two controllers", MSG_RAID_NEW, 0, raidRequest(0, 0, 128, {FREE_1, DISK_SCRATCH}),
         VRXSIM_ERR_INVALID_PARAMETER},
        {"another controller's disks", MSG_RAID_NEW, CONTROLLER_0, raidRequest(0, 0, 128, {FREE_1, FREE_2}),
         VRXSIM_ERR_INVALID_PARAMETER},
        {"stripe 0 for RAID 0", MSG_RAID_NEW, 0, raidRequest(0, 0, 0, {FREE_1, FREE_2}), VRXSIM_ERR_INVALID_PARAMETER},
        {"more space than the disks hold", MSG_RAID_NEW, 0, raidRequest(0, 100000, 128, {FREE_1, FREE_2}),
         VRXSIM_ERR_INVALID_PARAMETER},
        {"an enclosure as member", MSG_RAID_NEW, 0, raidRequest(0, 0, 128, {SES_PROCESSOR, DISK_2GB}),
         VRXSIM_ERR_WRONG_OBJECT},
        {"sent to a disk", MSG_RAID_NEW, FREE_3, raidRequest(0, 0, 128, {FREE_1, FREE_2}), VRXSIM_ERR_WRONG_OBJECT},
        {"a cut definition", MSG_RAID_NEW, 0, Bytes(15, 0), VRXSIM_ERR_INPUT_TOO_SHORT},
        {"delete a plain disk", MSG_RAID_DELETE, FREE_1, {}, VRXSIM_ERR_WRONG_OBJECT},
        {"delete an unknown tag", MSG_RAID_DELETE, 0xDEAD, {}, VRXSIM_ERR_UNKNOWN_TAG},
        {"build a disk", MSG_RAID_BUILD, FREE_1, {}, VRXSIM_ERR_WRONG_OBJECT},
        {"name a disk", MSG_SET_NAME, FREE_1, Bytes(16, 'a'), VRXSIM_ERR_WRONG_OBJECT},
        {"a cut name field", MSG_SET_NAME, ARRAY_RAID5, Bytes(15, 'a'), VRXSIM_ERR_INPUT_TOO_SHORT},
        {"mirror target outside a mirror", MSG_SET_MIRROR_TARGET, MEMBER_1, {}, VRXSIM_ERR_WRONG_OBJECT},
    };
    // The cases share one state and use FREE_1 again and again, which works only as long as a
    // refused request takes no disk.
    for (const Case& c : cases) EXPECT_EQ(send(c.message, c.tag, c.input).status, c.status) << c.what;
    // No refused request may leave an array behind, so the default array is still the only logical
    // device.
    EXPECT_EQ(tagsOf(send(MSG_ID_LOGICALS, 0).bytes), std::vector<uint32_t>{ARRAY_RAID5});
}

TEST_F(SimRaidTest, NestedArrayMarksItsSubArraysToGoWithIt) {
    const uint32_t mirror1 = create(CONTROLLER_1, 1, 0, {FREE_1, FREE_2});
    const uint32_t mirror2 = create(CONTROLLER_1, 1, 0, {FREE_3, FREE_4});
    // Accepted because FREE_4 is in a mirror; the same message for a member of the RAID 5 array is
    // refused.
    EXPECT_EQ(send(MSG_SET_MIRROR_TARGET, FREE_4).status, 0u);
    // Striped arrays are not nested again.
    const uint32_t striped = create(CONTROLLER_1, 0, 128, {FREE_5, FREE_6});
    // The first mirror is a valid member, so the refusal is due to the striped array. It must also
    // leave the mirror free, since the next request uses it.
    EXPECT_EQ(send(MSG_RAID_NEW, 0, raidRequest(0, 0, 128, {mirror1, striped})).status, VRXSIM_ERR_WRONG_OBJECT);
    const uint32_t top = create(0, 0, 128, {mirror1, mirror2});
    ASSERT_NE(top, 0u);
    // The whole word is compared, so no other attribute bit may be set.
    EXPECT_EQ(u16(deviceRecord(mirror1), kAttributes), kHasParent | kGoesWithArray);
    EXPECT_EQ(u32(deviceRecord(mirror2), kParentTag), top);
    EXPECT_EQ(tagsOf(send(MSG_ID_COMPONENTS, top).bytes), (std::vector<uint32_t>{mirror1, mirror2}));
    // A sub-array cannot go before its array, nor join another one.
    EXPECT_EQ(send(MSG_RAID_DELETE, mirror1).status, VRXSIM_ERR_BUSY);
    EXPECT_EQ(send(MSG_RAID_NEW, 0, raidRequest(0, 0, 128, {mirror1, mirror2})).status, VRXSIM_ERR_BUSY);

    // Arrays are taken apart from the top down: once the top level is gone, the mirror that was
    // busy before can be deleted.
    ASSERT_EQ(send(MSG_RAID_DELETE, top).status, 0u);
    // Deleting the top level clears the parent bit of the mirror, while the other bit stays set.
    EXPECT_EQ(u16(deviceRecord(mirror1), kAttributes), kGoesWithArray);
    ASSERT_EQ(send(MSG_RAID_DELETE, mirror1).status, 0u);
    // With its mirror gone the disk is plain again: no attribute bits and no parent.
    EXPECT_EQ(u16(deviceRecord(FREE_1), kAttributes), 0u);
    EXPECT_EQ(u32(deviceRecord(FREE_1), kParentTag), 0u);
    EXPECT_EQ(send(MSG_GET_INFO, mirror1).status, VRXSIM_ERR_UNKNOWN_TAG);
}

TEST_F(SimRaidTest, HotSpareIsALevel254ObjectOfOneDisk) {
    // A spare is one disk, so the same request with two is refused before the valid one is sent.
    EXPECT_EQ(send(MSG_RAID_NEW, CONTROLLER_1, raidRequest(254, 0, 0, {FREE_1, FREE_2})).status,
              VRXSIM_ERR_INVALID_PARAMETER);
    const uint32_t spare = create(CONTROLLER_1, 254, 0, {FREE_1});
    // New objects take the next tag after the highest array, here 385.
    ASSERT_EQ(spare, 0x180u + 1);  // 384 is array "Data"
    EXPECT_EQ(u16(deviceRecord(spare), kRaidType), 0xFEu);
    const Bytes disk = deviceRecord(FREE_1);
    // Only the spare object has the type 254. The disk keeps the value of a device that is no
    // array and is tied to the object through its parent tag.
    EXPECT_EQ(u16(disk, kRaidType), 0xFFFFu);
    EXPECT_EQ(u16(disk, kAttributes) & kHasParent, kHasParent);
    EXPECT_EQ(u32(disk, kParentTag), spare);
    // A spare disk is listed with the physicals; its object only among the controller's components.
    EXPECT_EQ(tagsOf(send(MSG_ID_PHYSICALS, CONTROLLER_1).bytes)[1], uint32_t{FREE_1});
    EXPECT_EQ(tagsOf(send(MSG_ID_LOGICALS, CONTROLLER_1).bytes), std::vector<uint32_t>{});
    EXPECT_EQ(tagsOf(send(MSG_ID_COMPONENTS, CONTROLLER_1).bytes).back(), spare);
    // Being a spare counts as being in use, so its disk cannot join an array.
    EXPECT_EQ(send(MSG_RAID_NEW, CONTROLLER_1, raidRequest(5, 0, 128, {FREE_1, FREE_2, FREE_3})).status,
              VRXSIM_ERR_BUSY);

    // Deleting the disk's tag removes its spare, as deleting the spare's own tag does.
    ASSERT_EQ(send(MSG_RAID_DELETE, FREE_1).status, 0u);
    EXPECT_EQ(u16(deviceRecord(FREE_1), kAttributes) & kHasParent, 0u);
    EXPECT_EQ(send(MSG_GET_INFO, spare).status, VRXSIM_ERR_UNKNOWN_TAG);
    ASSERT_EQ(send(MSG_RAID_DELETE, HOT_SPARE_OBJECT).status, 0u);
    EXPECT_EQ(u32(deviceRecord(HOT_SPARE), kParentTag), 0u);
    // The disk was a spare until the line before. Now its tag leads to no spare, and it is refused
    // like any plain disk.
    EXPECT_EQ(send(MSG_RAID_DELETE, HOT_SPARE).status, VRXSIM_ERR_WRONG_OBJECT);
}

TEST_F(SimRaidTest, BuildRunsWithTheClockAndStriping0OverDisksHasNone) {
    const uint32_t mirror = create(CONTROLLER_1, 1, 128, {FREE_1, FREE_2});
    // Creating a mirror starts no build; -1 says that there is no task.
    EXPECT_EQ(taskPercent(mirror), -1);
    ASSERT_EQ(send(MSG_RAID_BUILD, mirror).status, 0u);
    // One build at a time: the second request is refused while the first runs.
    EXPECT_EQ(send(MSG_RAID_BUILD, mirror).status, VRXSIM_ERR_BUSY);
    // The build moves only with the simulated clock. After 10000 ms it has to be under way but not
    // done, and another 20000 ms must complete it; the exact share in between is left open.
    vrxsim_advance_clock(10000);
    const int halfway = taskPercent(mirror);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 100);
    vrxsim_advance_clock(20000);
    EXPECT_EQ(taskPercent(mirror), 100);

    const uint32_t striped = create(CONTROLLER_1, 0, 128, {FREE_3, FREE_4});
    // A stripe over plain disks has no redundancy to build, so the message is refused even though
    // the tag is a valid array.
    EXPECT_EQ(send(MSG_RAID_BUILD, striped).status, VRXSIM_ERR_WRONG_OBJECT);
}

TEST_F(SimRaidTest, UpdateAddsDisksOfTheSameLevel) {
    const uint32_t tag = create(CONTROLLER_1, 0, 128, {FREE_1, FREE_2});
    const uint32_t before = u32(deviceRecord(tag), kLastBlock);
    // An update is five bytes followed by an ordinary array definition, so one added disk makes 5
    // + 32 = 37 bytes.
    Bytes update = {0, 0, 0, 0, 0};
    const Bytes wrongLevel = raidRequest(5, 0, 0, {FREE_3});
    Bytes refused = update;
    refused.insert(refused.end(), wrongLevel.begin(), wrongLevel.end());
    // The level in the definition must be the array's own. The refusal must also leave FREE_3
    // free, because the next request adds it.
    EXPECT_EQ(send(MSG_RAID_UPDATE, tag, refused).status, VRXSIM_ERR_INVALID_PARAMETER);
    const Bytes sameLevel = raidRequest(0, 0, 0, {FREE_3});
    update.insert(update.end(), sameLevel.begin(), sameLevel.end());
    ASSERT_EQ(send(MSG_RAID_UPDATE, tag, update).status, 0u);
    EXPECT_EQ(tagsOf(send(MSG_ID_COMPONENTS, tag).bytes), (std::vector<uint32_t>{FREE_1, FREE_2, FREE_3}));
    // Capacity is the last block plus one, and each disk adds an equal share. If two disks gave
    // 1000 blocks, the last block was 999, a share is 500, and three disks must give 1500.
    EXPECT_EQ(u32(deviceRecord(tag), kLastBlock) + 1, (before + 1) / 2 * 3);
    EXPECT_EQ(send(MSG_RAID_UPDATE, tag, update).status, VRXSIM_ERR_BUSY);  // FREE_3 is a member now
}

TEST_F(SimRaidTest, NameComesBackInTheRecord) {
    // The name travels in a fixed field of 16 bytes filled up with zeros; a field of 15 is
    // refused.
    Bytes field(16, 0);
    const std::string name = "Archive";
    std::copy(name.begin(), name.end(), field.begin());
    ASSERT_EQ(send(MSG_SET_NAME, ARRAY_RAID5, field).status, 0u);
    const Bytes record = deviceRecord(ARRAY_RAID5);
    // The length 8 is given so that the zero after the seven letters is compared too; without it
    // the string would end before that zero.
    EXPECT_EQ(std::string(record.begin() + kName, record.begin() + kName + 8), std::string("Archive\0", 8));
}

}  // namespace
}  // namespace simtest
