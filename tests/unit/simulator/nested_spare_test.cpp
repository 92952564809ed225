// What sub-arrays mean for the top level of a RAID 10 or 50, and global hot spares that take the
// place of a lost member: through the status bytes, task status and lists the bridge reads.
#include "sim_fixture.h"

#include <algorithm>
#include <string>

namespace simtest {
namespace {

// Checks how the loss of a disk shows in the arrays above it and when a hot spare steps in. The
// tests create arrays by message or load them from scenario text, then change disk states with
// setState() and read back status bytes, task status, component lists and device records. The
// simulator holds the one state they work on, so the order of calls matters: a takeover shows at
// the call after the failure, and a rebuild ends only when the clock is advanced. The offset here
// is that of the parent's tag in a device record, which reads 0 for a device without a parent.
constexpr size_t kParentTag = 144;
// One advance by this many milliseconds is enough to finish a rebuild in these tests.
constexpr uint32_t kTaskMs = 20000;

// Rebuilding and degraded share the first byte, 3, and differ only in the last two, so the tests
// compare all four bytes to tell a running rebuild from an array that merely lost a member.
const Bytes kOptimal{0, 0x20, 0, 0}, kDegraded{3, 0x20, 4, 4}, kRebuilding{3, 0x20, 1, 0}, kFailed{2, 0x20, 4, 2};
// Disks carry 0x40 in the second byte where arrays carry 0x20.
const Bytes kDiskOptimal{0, 0x40, 0, 0}, kDiskFailed{2, 0x40, 4, 3};

// Lays out a 16-byte head and 16 bytes a member, numbers low byte first. Type 254 gives FE 00 at
// bytes 2 and 3, stripe 128 gives 80 00 00 00 from byte 8, and two members make 48 bytes. Bytes
// not set here stay 0.
Bytes raidRequest(uint16_t raidType, uint32_t stripe, const std::vector<uint32_t>& members) {
    Bytes request(16 + 16 * members.size(), 0);
    request[2] = static_cast<uint8_t>(raidType);
    request[3] = static_cast<uint8_t>(raidType >> 8);
    for (int i = 0; i < 4; ++i) request[8 + i] = static_cast<uint8_t>(stripe >> (8 * i));
    // The tag takes the first four bytes of a member's entry: member 0 starts at byte 16, member 1
    // at byte 32.
    for (size_t m = 0; m < members.size(); ++m)
        for (int i = 0; i < 4; ++i) request[16 + 16 * m + i] = static_cast<uint8_t>(members[m] >> (8 * i));
    return request;
}

class SimNestedTest : public SimTest {
protected:
    // A refusal is recorded without ending the test, and the caller then gets 0. The tag is read
    // only from a reply of exactly four bytes.
    uint32_t create(uint16_t raidType, uint32_t stripe, const std::vector<uint32_t>& members) {
        Reply r = send(MSG_RAID_NEW, CONTROLLER_1, raidRequest(raidType, stripe, members));
        EXPECT_EQ(r.status, 0u) << "RAID " << raidType;
        return r.bytes.size() == 4 ? u32(r.bytes, 0) : 0;
    }
    // A striped array over sub-arrays of `level`, each of `width` disks from 514 on.
    uint32_t nested(uint16_t level, size_t subArrays, size_t width) {
        std::vector<uint32_t> subs;
        for (size_t s = 0; s < subArrays; ++s) {
            std::vector<uint32_t> disks;
            // Relies on the free disks having consecutive tags: with a width of 3, the first disk
            // of the second sub-array is FREE_1 + 3, which is FREE_4.
            for (size_t d = 0; d < width; ++d) disks.push_back(FREE_1 + static_cast<uint32_t>(s * width + d));
            // A mirror is accepted with stripe 0, while the RAID 5 sub-arrays get a real stripe
            // size.
            subs.push_back(create(level, level == 1 ? 0 : 128, disks));
        }
        // The sub-arrays must exist by now, since the top level names them by the tags their
        // creation returned.
        return create(0, 128, subs);
    }
    // State 3 fails a disk and state 0 makes it good again. A failed assertion leaves only this
    // helper, so the test that called it goes on.
    void setState(uint32_t disk, uint8_t state) {
        ASSERT_EQ(send(MSG_SET_DEVICE_STATE, disk, {state}).status, 0u) << disk;
    }
    Bytes status(uint32_t tag) { return send(MSG_UPDATE_STATUS, tag).bytes; }
    // Byte 10 is the third of the status bytes, which start at byte 8 of this reply. It reads 3
    // while a rebuild runs, although the array's own status holds 1 in that place. A reply that is
    // too short throws instead of being read past its end.
    uint8_t taskMain(uint32_t tag) { return send(MSG_GET_TASK_STATUS, tag).bytes.at(10); }
    std::vector<uint32_t> members(uint32_t tag) { return tagsOf(send(MSG_ID_COMPONENTS, tag).bytes); }
    // Takes the event count noted before an action, so that only the events the action caused are
    // returned.
    std::vector<std::string> eventTexts(size_t from) {
        std::vector<std::string> texts;
        for (size_t i = from; i < vrxsim_event_count(); ++i) {
            VrxSimEvent event{};
            EXPECT_EQ(vrxsim_event_at(i, &event), 1);
            texts.emplace_back(event.text);
        }
        return texts;
    }
};

TEST_F(SimNestedTest, TopLevelReportsWhatItsSubArraysMeanForIt) {
    struct Case {
        const char* what;
        uint16_t level;
        size_t subArrays, width;
        std::vector<uint32_t> failed;
        Bytes top;
    };
    // A mirror and a RAID 5 each survive one lost disk. Two losses in different sub-arrays
    // therefore leave the top level degraded, while two in the same sub-array fail that one, and
    // the stripe over it as well. Degraded rather than rebuilding is expected because the default
    // hot spare is on the other controller.
    const Case cases[] = {
        {"RAID 10, one disk", 1, 2, 2, {FREE_1}, kDegraded},
        {"RAID 10, one disk of each mirror", 1, 2, 2, {FREE_1, FREE_3}, kDegraded},
        {"RAID 10, a whole mirror", 1, 2, 2, {FREE_1, FREE_2}, kFailed},
        {"RAID 50, one disk", 5, 2, 3, {FREE_1}, kDegraded},
        {"RAID 50, one disk of each sub-array", 5, 2, 3, {FREE_1, FREE_4}, kDegraded},
        {"RAID 50, two disks of one sub-array", 5, 2, 3, {FREE_1, FREE_2}, kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Frees the disks that the arrays of the case before took; creating the next ones over the
        // same tags would be refused as busy.
        vrxsim_reset();
        engineId_ = connect();
        const uint32_t top = nested(c.level, c.subArrays, c.width);
        ASSERT_EQ(status(top), kOptimal);
        for (const uint32_t disk : c.failed) setState(disk, 3);
        EXPECT_EQ(status(top), c.top);
        EXPECT_EQ(deviceRecord(top).at(10), c.top[2]);  // the record the bridge maps
        const Bytes task = send(MSG_GET_TASK_STATUS, top).bytes;
        // Comparing up to the end of the reply also fixes its length at 12 bytes, 8 before the
        // status and 4 of it.
        EXPECT_EQ(Bytes(task.begin() + 8, task.end()), c.top);  // what the poll reports
        // Putting the disks back to good restores the top level at once, with no rebuild in
        // between.
        for (const uint32_t disk : c.failed) setState(disk, 0);
        EXPECT_EQ(status(top), kOptimal);
    }
}

TEST_F(SimNestedTest, RebuildOfTheTopLevelRebuildsItsDegradedSubArrays) {
    const uint32_t top = nested(1, 2, 2);
    // With nothing degraded there is nothing to rebuild, so the request is refused.
    EXPECT_EQ(send(MSG_RAID_REBUILD, top).status, VRXSIM_ERR_WRONG_STATE);
    // FREE_3 is the first disk of the second mirror, so the request to the top level has to find
    // the sub-array that needs the work.
    setState(FREE_3, 3);
    ASSERT_EQ(send(MSG_RAID_REBUILD, top).status, 0u);
    EXPECT_EQ(status(top), kRebuilding);
    EXPECT_EQ(taskMain(top), 3);  // the sub-array's rebuild, which the poll does not visit itself
    // A second request is refused while the first rebuild still runs.
    EXPECT_EQ(send(MSG_RAID_REBUILD, top).status, VRXSIM_ERR_WRONG_STATE);
    vrxsim_advance_clock(kTaskMs);
    EXPECT_EQ(status(top), kOptimal);
    EXPECT_EQ(taskMain(top), 0);
    // No spare is involved here: the rebuild brings back the failed disk itself.
    EXPECT_EQ(status(FREE_3), kDiskOptimal);
}

TEST_F(SimNestedTest, HotSpareTakesThePlaceOfAFailedMemberAndRebuilds) {
    const size_t before = vrxsim_event_count();
    setState(MEMBER_2, 3);
    // The takeover follows at the next call, at the time of the failure.
    EXPECT_EQ(status(ARRAY_RAID5), kRebuilding);
    EXPECT_EQ(taskMain(ARRAY_RAID5), 3);
    // The spare takes the position of the lost member and is not appended, so the order of the
    // members is kept.
    EXPECT_EQ(members(ARRAY_RAID5), (std::vector<uint32_t>{MEMBER_1, HOT_SPARE, MEMBER_3}));
    EXPECT_EQ(u32(deviceRecord(HOT_SPARE), kParentTag), uint32_t{ARRAY_RAID5});
    // The spare's own object is used up by the takeover; only its disk lives on, as a member of
    // the array.
    EXPECT_EQ(send(MSG_GET_INFO, HOT_SPARE_OBJECT).status, VRXSIM_ERR_UNKNOWN_TAG);
    // The failed disk has left the array and is listed with the physicals again.
    EXPECT_EQ(u32(deviceRecord(MEMBER_2), kParentTag), 0u);
    EXPECT_EQ(status(MEMBER_2), kDiskFailed);
    const std::vector<uint32_t> physicals = tagsOf(send(MSG_ID_PHYSICALS, CONTROLLER_0).bytes);
    EXPECT_NE(std::find(physicals.begin(), physicals.end(), uint32_t{MEMBER_2}), physicals.end());
    // The order is part of the check: the failure and the degraded array come first, then the
    // takeover, then the rebuild.
    EXPECT_EQ(eventTexts(before),
              (std::vector<std::string>{"Array member 2 failed", "Data degraded",
                                        "Data: hot spare 262 takes the place of 260", "Data rebuild started",
                                        "Hot spare rebuilding", "Data rebuilding"}));

    vrxsim_advance_clock(kTaskMs);
    EXPECT_EQ(status(ARRAY_RAID5), kOptimal);
    EXPECT_EQ(status(HOT_SPARE), kDiskOptimal);
    EXPECT_EQ(taskMain(ARRAY_RAID5), 0);
}

TEST_F(SimNestedTest, HotSpareRebuildsTheSubArrayOfANestedArray) {
    // The spare is on the controller of the nested array, and nested(1, 2, 2) takes only FREE_1 to
    // FREE_4, so FREE_5 is still free for it.
    const uint32_t spare = create(254, 0, {FREE_5});
    const uint32_t top = nested(1, 2, 2);
    setState(FREE_2, 3);
    EXPECT_EQ(status(top), kRebuilding);
    EXPECT_EQ(taskMain(top), 3);
    // The first component of the top level is the mirror of FREE_1 and FREE_2, the one that lost a
    // disk.
    const uint32_t mirror = members(top).front();
    EXPECT_EQ(members(mirror), (std::vector<uint32_t>{FREE_1, FREE_5}));
    EXPECT_EQ(send(MSG_GET_INFO, spare).status, VRXSIM_ERR_UNKNOWN_TAG);
    vrxsim_advance_clock(kTaskMs);
    EXPECT_EQ(status(top), kOptimal);
}

TEST_F(SimNestedTest, NoTakeoverWithoutASpareThatFits) {
    struct Case {
        const char* what;
        uint32_t spareDisk;  // made the only hot spare; 0: the default one, failed
    } cases[] = {
        {"spare on the other controller", FREE_1},
        {"spare of another block size", DISK_4K},
        {"spare smaller than a member's share", DISK_2GB},
        {"failed spare", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vrxsim_reset();
        engineId_ = connect();
        uint32_t spare = HOT_SPARE_OBJECT;
        if (c.spareDisk == 0) {
            // The spare object stays in place here; only its disk is failed, before the array
            // needs it.
            setState(HOT_SPARE, 3);
        } else {
            removeHotSpare();
            // Sent to tag 0 because create() would name CONTROLLER_1, and a controller refuses
            // disks that are not its own.
            Reply r = send(MSG_RAID_NEW, 0, raidRequest(254, 0, {c.spareDisk}));
            ASSERT_EQ(r.status, 0u);
            spare = u32(r.bytes, 0);
        }
        setState(MEMBER_2, 3);
        EXPECT_EQ(status(ARRAY_RAID5), kDegraded);
        // A takeover would have removed the spare object, so its one remaining component shows
        // that it was left alone.
        EXPECT_EQ(members(spare).size(), 1u);
    }
}

TEST_F(SimNestedTest, ScenarioHoldsNestedArraysAndSpares) {
    std::string text(vrxsim_default_scenario());
    // The end of the last array in the default scenario serves as the place to insert after. The
    // assertion below stops the test if that text is no longer found.
    const std::string lastArray = "\"raidType\": 254, \"members\": [ 262 ]\n    }";
    ASSERT_NE(text.find(lastArray), std::string::npos);
    // Arrays 400 and 401 come before 402 because a scenario may name only sub-arrays given earlier
    // in the list.
    text.replace(text.find(lastArray), lastArray.size(), lastArray + R"(,
    { "tag": 400, "controller": 512, "raidType": 1, "stripeSize": 128, "members": [ 514, 515 ] },
    { "tag": 401, "controller": 512, "raidType": 1, "stripeSize": 128, "members": [ 516, 517 ] },
    { "tag": 402, "controller": 512, "name": "Ten", "raidType": 0, "stripeSize": 128, "members": [ 400, 401 ] },
    { "tag": 403, "controller": 512, "raidType": 254, "members": [ 518 ] })");
    const std::string freeDisk = "\"name\": \"Free disk 2\",";
    // Fails a disk of mirror 400 in the text itself, so the array is already degraded when it is
    // loaded.
    text.replace(text.find(freeDisk), freeDisk.size(), freeDisk + " \"state\": \"failed\",");
    char error[512] = {};
    ASSERT_EQ(vrxsim_load_scenario_text(text.c_str(), error, sizeof error), 0) << error;
    engineId_ = connect();

    EXPECT_EQ(status(402), kDegraded);
    EXPECT_EQ(status(400), kDegraded);
    EXPECT_EQ(u16(deviceRecord(400), 6), 0x4020u);  // has a parent, goes with it
    EXPECT_EQ(u32(deviceRecord(400), kParentTag), 402u);
    EXPECT_EQ(u16(deviceRecord(403), 126), 0xFEu);
    EXPECT_EQ(u32(deviceRecord(518), kParentTag), 403u);
    // The sub-arrays are listed with the logical devices, but the hot spare 403 is not.
    EXPECT_EQ(tagsOf(send(MSG_ID_LOGICALS, CONTROLLER_1).bytes), (std::vector<uint32_t>{400, 401, 402}));
    // A loaded state takes no spare; a failure after it does.
    EXPECT_EQ(status(400), kDegraded);
    // Spare 518 was on hand all along and left mirror 400 degraded. This failure is the first
    // after the load, so the spare goes to mirror 401 in place of 516.
    setState(516, 3);
    EXPECT_EQ(status(401), kRebuilding);
    EXPECT_EQ(status(402), kRebuilding);
    EXPECT_EQ(members(401), (std::vector<uint32_t>{518, 517}));
}

}  // namespace
}  // namespace simtest
