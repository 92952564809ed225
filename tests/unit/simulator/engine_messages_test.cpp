// Connection, refusals, signatures, system record, lists, device records and status.
#include "sim_fixture.h"

#include <algorithm>
#include <string>

namespace simtest {
namespace {

using SimConnectionTest = SimTest;

TEST_F(SimConnectionTest, ConnectAnswersWordFourAndANewNonzeroIdEachTime) {
    // Connecting is sent with engine ID 0, as a caller has no ID yet. The input is one
    // little-endian 16-bit word.
    Reply r = sendAs(0, MSG_CONNECT, 0, le16(1));
    ASSERT_EQ(r.status, 0u);
    ASSERT_EQ(r.bytes.size(), 8u);
    EXPECT_EQ(u32(r.bytes, 0), 4u);
    const uint32_t id = u32(r.bytes, 4);
    EXPECT_NE(id, 0u);
    // The fixture's connection is still open here, so a second connect must not hand out the same
    // ID again.
    EXPECT_NE(id, engineId_);
    EXPECT_EQ(vrxsim_engine_id(), id);
}

TEST_F(SimConnectionTest, StaleIdsAndCallsAfterDisconnectAreRefused) {
    const uint32_t old = engineId_;
    // Connects again without a disconnect. That alone makes the old ID stale, and send() goes on
    // with the new one.
    engineId_ = connect();
    EXPECT_EQ(sendAs(old, MSG_GET_SYSTEM_INFO, 0).status, VRXSIM_ERR_NOT_CONNECTED);
    EXPECT_EQ(send(MSG_GET_SYSTEM_INFO, 0).status, 0u);

    EXPECT_EQ(send(MSG_DISCONNECT, 0).status, 0u);
    EXPECT_EQ(vrxsim_engine_id(), 0u);
    EXPECT_EQ(send(MSG_GET_SYSTEM_INFO, 0).status, VRXSIM_ERR_NOT_CONNECTED);
    // After the disconnect the current ID is 0, so a caller passing 0 would match it in a plain
    // comparison. ID 0 has to be refused on its own account.
    EXPECT_EQ(sendAs(0, MSG_IO_SCAN_SYSTEM, 0).status, VRXSIM_ERR_NOT_CONNECTED);
}

TEST_F(SimConnectionTest, RefusalsHaveTheirOwnErrorStatus) {
    // Each case breaks one rule and is otherwise well formed, so the status can be pinned to that
    // rule. State 7 has the right length but a bad value, whereas the empty input fails on length
    // first.
    const RefusedCall cases[] = {
        {"unknown message", 999, 0, {}, VRXSIM_ERR_UNKNOWN_MESSAGE},
        {"unknown tag", MSG_GET_INFO, 0xDEAD, {}, VRXSIM_ERR_UNKNOWN_TAG},
        {"connect without its u16", MSG_CONNECT, 0, {1}, VRXSIM_ERR_INPUT_TOO_SHORT},
        {"state without its byte", MSG_SET_DEVICE_STATE, DISK_2GB, {}, VRXSIM_ERR_INPUT_TOO_SHORT},
        {"state 7", MSG_SET_DEVICE_STATE, DISK_2GB, {7}, VRXSIM_ERR_INVALID_PARAMETER},
        {"pass-through to a controller", MSG_SCSI_PASS_THRU, CONTROLLER_0, scsiRequest(0x80, 0, {0}),
         VRXSIM_ERR_WRONG_OBJECT},
        {"physicals under a disk", MSG_ID_PHYSICALS, DISK_2GB, {}, VRXSIM_ERR_WRONG_OBJECT},
    };
    for (const RefusedCall& c : cases) {
        Reply r = send(c.message, c.tag, c.input);
        EXPECT_EQ(r.status, c.status) << c.what;
        // The top bit separates errors from warnings: a cut list returns a nonzero status with
        // this bit clear.
        EXPECT_NE(r.status & 0x80000000u, 0u) << c.what;
        EXPECT_TRUE(r.bytes.empty()) << c.what;
    }
}

TEST_F(SimConnectionTest, NullBuffersAreRefusedAndLogged) {
    OwnedBuffer buffer(64);
    // The reply buffer comes before the input buffer in the argument list, so this call lacks the
    // reply and the next one lacks the input.
    EXPECT_EQ(VRX_Engine(engineId_, MSG_GET_SYSTEM_INFO, 0, nullptr, buffer.get(), 0), VRXSIM_ERR_NULL_BUFFER);
    EXPECT_EQ(VRX_Engine(engineId_, MSG_GET_SYSTEM_INFO, 0, buffer.get(), nullptr, 0), VRXSIM_ERR_NULL_BUFFER);
    // The same buffer served once as input and once as reply, and neither refused call may write
    // to it.
    EXPECT_EQ(buffer.get()->writeIndex, 0u);
    // Refused calls are logged too. The fixture's own connect is not in this count.
    EXPECT_EQ(vrxsim_call_count(), 2u);
}

TEST_F(SimConnectionTest, InputBeyondCapacityIsNotRead) {
    OwnedBuffer reply(64), input(1);
    // The engine has to limit the claimed 5000 bytes to the capacity of 1. Connect needs 2 bytes,
    // so the input is too short, and the log records the 1 byte that was really there.
    input.get()->writeIndex = 5000;  // claims more than it holds
    EXPECT_EQ(VRX_Engine(engineId_, MSG_CONNECT, 0, reply.get(), input.get(), 0), VRXSIM_ERR_INPUT_TOO_SHORT);
    VrxSimCall call{};
    ASSERT_EQ(vrxsim_call_at(0, &call), 1);
    EXPECT_EQ(call.inputLength, 1u);
}

TEST_F(SimConnectionTest, CallLogHoldsInputReplyAndStatus) {
    send(MSG_SET_DEVICE_STATE, DISK_2GB, {3});
    send(MSG_UPDATE_STATUS, DISK_2GB);
    ASSERT_EQ(vrxsim_call_count(), 2u);
    VrxSimCall call{};
    // Index 0 is the oldest call.
    ASSERT_EQ(vrxsim_call_at(0, &call), 1);
    EXPECT_EQ(call.engineId, engineId_);
    EXPECT_EQ(call.message, uint32_t{MSG_SET_DEVICE_STATE});
    EXPECT_EQ(call.tag, uint32_t{DISK_2GB});
    ASSERT_EQ(call.inputLength, 1u);
    EXPECT_EQ(call.input[0], 3);
    ASSERT_EQ(vrxsim_call_at(1, &call), 1);
    // The same four status bytes appear at offset 8 of a device record. The last one is the state
    // 3 set by the first call.
    EXPECT_EQ(Bytes(call.reply, call.reply + call.replyLength), (Bytes{2, 0x40, 4, 3}));
    // Two calls are logged, so index 2 is just past the end. The function reports that with 0 and
    // not with an error status.
    EXPECT_EQ(vrxsim_call_at(2, &call), 0);
}

using SimSystemTest = SimTest;

TEST_F(SimSystemTest, SignaturesAndSystemRecord) {
    Reply engine = send(MSG_GET_ENGINE_SIG, 0);
    ASSERT_EQ(engine.bytes.size(), 81u);
    EXPECT_EQ(engine.bytes, Bytes(vrxsim_engine_signature, vrxsim_engine_signature + 81));

    Reply driver = send(MSG_GET_DRIVER_SIG, 0);
    ASSERT_EQ(driver.bytes.size(), 81u);
    EXPECT_EQ(driver.bytes[25], 3);
    // The major version is a plain number, but the two characters after it are stored as text.
    EXPECT_EQ(driver.bytes[26], '7');
    EXPECT_EQ(driver.bytes[27], 'A');
    EXPECT_EQ(driver.bytes[28], 5);
    EXPECT_EQ(driver.bytes[29], 17);
    // The year is stored in one byte as an offset from 1980, so 2024 becomes 44.
    EXPECT_EQ(driver.bytes[30], 2024 - 1980);

    Reply system = send(MSG_GET_SYSTEM_INFO, 0);
    ASSERT_EQ(system.bytes.size(), 92u);
    EXPECT_EQ(u32(system.bytes, 16), 0x01000000u);
    EXPECT_EQ(system.bytes[20], 5);
    EXPECT_EQ(system.bytes[21], 10);
}

TEST_F(SimSystemTest, FixedRecordThatDoesNotFitIsRefused) {
    // One byte less than the 196 the record needs. A fixed record is refused outright and leaves
    // the reply empty, while a list is cut and still returned.
    Reply r = send(MSG_GET_INFO, DISK_2GB, {}, 195);
    EXPECT_EQ(r.status, VRXSIM_ERR_REPLY_TOO_SMALL);
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_EQ(send(MSG_GET_INFO, DISK_2GB, {}, 196).bytes.size(), 196u);
}

using SimListTest = SimTest;

TEST_F(SimListTest, ListsPerMessageAndTag) {
    struct Case {
        uint32_t message;
        uint32_t tag;
        std::vector<uint32_t> tags;
    };
    // Tag 0 asks for the whole system. MSG_ID_PHYSICALS leaves out the array members, which
    // MSG_ID_ALL_PHYSICALS includes, but both list the hot spare. The components of tag 0 are the
    // controllers, and those of an enclosure processor are the disks it holds. A disk has no
    // components and answers an empty list with status 0, whereas asking for physicals under a
    // disk is refused.
    const Case cases[] = {
        {MSG_ID_PHYSICALS,
         0,
         {DISK_2GB, DISK_SCRATCH, HOT_SPARE, DISK_4K, DISK_ARCHIVE, FREE_1, FREE_2, FREE_3, FREE_4, FREE_5, FREE_6, SES_PROCESSOR,
          SAFTE_PROCESSOR}},
        {MSG_ID_PHYSICALS, CONTROLLER_1, {DISK_ARCHIVE, FREE_1, FREE_2, FREE_3, FREE_4, FREE_5, FREE_6}},
        {MSG_ID_ALL_PHYSICALS,
         CONTROLLER_0,
         {DISK_2GB, DISK_SCRATCH, MEMBER_1, MEMBER_2, MEMBER_3, HOT_SPARE, DISK_4K, SES_PROCESSOR, SAFTE_PROCESSOR}},
        {MSG_ID_LOGICALS, 0, {ARRAY_RAID5}},
        {MSG_ID_LOGICALS, CONTROLLER_1, {}},
        {MSG_ID_COMPONENTS, ARRAY_RAID5, {MEMBER_1, MEMBER_2, MEMBER_3}},
        {MSG_ID_COMPONENTS, 0, {CONTROLLER_0, CONTROLLER_1}},
        {MSG_ID_COMPONENTS, SAFTE_PROCESSOR, {MEMBER_3, HOT_SPARE, DISK_4K}},
        {MSG_ID_COMPONENTS, DISK_2GB, {}},
    };
    for (const Case& c : cases) {
        Reply r = send(c.message, c.tag);
        EXPECT_EQ(r.status, 0u) << c.message << " for " << c.tag;
        // Every entry takes 6 bytes, so a remainder would mean a broken entry.
        EXPECT_EQ(r.bytes.size() % 6, 0u);
        // Compares the order as well as the set of tags.
        EXPECT_EQ(tagsOf(r.bytes), c.tags) << c.message << " for " << c.tag;
    }
}

TEST_F(SimListTest, ListThatDoesNotFitIsCutAtAWholeEntryWithAWarning) {
    Reply full = send(MSG_ID_ALL_PHYSICALS, 0);
    // Room for 23 bytes: three whole entries and 5 bytes of a fourth. The partial entry is
    // dropped, which leaves 18 bytes.
    Reply cut = send(MSG_ID_ALL_PHYSICALS, 0, {}, 6 * 3 + 5);
    EXPECT_EQ(cut.status, VRXSIM_WARN_LIST_CUT);
    EXPECT_EQ(cut.status & 0x80000000u, 0u);
    ASSERT_EQ(cut.bytes.size(), 18u);
    EXPECT_TRUE(std::equal(cut.bytes.begin(), cut.bytes.end(), full.bytes.begin()));
    EXPECT_EQ(send(MSG_ID_LOGICALS, 0, {}, 6).status, 0u);  // exactly fitting is no cut
}

using SimDeviceRecordTest = SimTest;

// Offsets of the 196-byte device record, checked on the default scenario's devices.
TEST_F(SimDeviceRecordTest, PlainDiskFields) {
    const Bytes r = deviceRecord(DISK_2GB);
    ASSERT_EQ(r.size(), 196u);
    EXPECT_EQ(u32(r, 0), uint32_t{DISK_2GB});
    EXPECT_EQ(u16(r, 4), 0u);
    EXPECT_EQ(u16(r, 6) & 0xC000, 0u);
    // The second status byte tells the kind of device: 0x40 for a disk here, 0x20 for the array.
    EXPECT_EQ(Bytes(r.begin() + 8, r.begin() + 12), (Bytes{0, 0x40, 0, 0}));
    EXPECT_EQ(Bytes(r.begin() + 12, r.begin() + 16), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(u32(r, 18), uint32_t{CONTROLLER_0});
    EXPECT_STREQ(reinterpret_cast<const char*>(&r[26]), "SIMDISK");
    EXPECT_STREQ(reinterpret_cast<const char*>(&r[35]), "SD2000W");
    EXPECT_STREQ(reinterpret_cast<const char*>(&r[52]), "0484");
    EXPECT_STREQ(reinterpret_cast<const char*>(&r[104]), "System disk");
    EXPECT_EQ(u16(r, 84), 160u);
    EXPECT_EQ(u32(r, 86), 512u);
    // This is the number of the last block, not the block count. The disk has 4194303 + 1 =
    // 4194304 blocks of 512 bytes.
    EXPECT_EQ(u32(r, 90), 4194303u);
    EXPECT_EQ(u32(r, 94), 4194303u);
    // Size in MB as worked out from the record: 4194304 >> 11 is 2048, times 512 >> 9, which is 1.
    // The second factor makes the formula hold for larger blocks, being 8 for blocks of 4096
    // bytes.
    EXPECT_EQ(((u32(r, 90) + 1) >> 11) * ((u32(r, 86) >> 9) & 0xFFFF), 2048u);
    EXPECT_NE(u32(r, 122), 0u);
    // Offset 126 holds 5 for the RAID 5 array and 0xFE for a hot spare object. 0xFFFF marks a disk
    // that is neither.
    EXPECT_EQ(u16(r, 126), 0xFFFFu);
    EXPECT_EQ(u16(r, 156), 0x0004u);
    EXPECT_EQ(u16(r, 158), 0u);
    EXPECT_EQ(u32(r, 166), uint32_t{CONTROLLER_0});
    EXPECT_EQ(u32(r, 170) & 1, 1u);
    EXPECT_EQ(u16(r, 174), 160u);
    EXPECT_EQ(u32(r, 178), 0u);
}

TEST_F(SimDeviceRecordTest, ArrayMemberSpareArrayAndEnclosures) {
    const Bytes member = deviceRecord(MEMBER_2);
    // This bit is set for disks that belong to another object, and offset 144 then names that
    // object. It is clear for the plain disk.
    EXPECT_EQ(u16(member, 6) & 0x4000, 0x4000u);
    EXPECT_EQ(u32(member, 144), uint32_t{ARRAY_RAID5});

    const Bytes spareDisk = deviceRecord(HOT_SPARE);
    EXPECT_EQ(u16(spareDisk, 126), 0xFFFFu);
    EXPECT_EQ(u16(spareDisk, 6) & 0x4000, 0x4000u);
    // A hot spare is two objects: the disk, and a spare object that owns it. The disk points to
    // its owner here, and the component list below leads back to the disk.
    EXPECT_EQ(u32(spareDisk, 144), uint32_t{HOT_SPARE_OBJECT});
    const Bytes spare = deviceRecord(HOT_SPARE_OBJECT);
    EXPECT_EQ(u16(spare, 126), 0xFEu);
    EXPECT_EQ(u32(spare, 94), 17783249u);
    EXPECT_EQ(tagsOf(send(MSG_ID_COMPONENTS, HOT_SPARE_OBJECT).bytes), std::vector<uint32_t>{HOT_SPARE});

    const Bytes array = deviceRecord(ARRAY_RAID5);
    EXPECT_EQ(u16(array, 4), 0u);
    EXPECT_EQ(u16(array, 126), 5u);
    EXPECT_EQ(u32(array, 132), 128u);
    const uint32_t stripes = u32(array, 152);
    // Members are used in whole stripes only: 17783250 / 128 gives 138931, and the remaining 82
    // blocks stay unused.
    EXPECT_EQ(stripes, (17783249u + 1) / 128);
    // With 138931 stripes this is 2 * 138931 * 128 - 1 = 35566335, again the last block and not
    // the count.
    EXPECT_EQ(u32(array, 94), 2 * stripes * 128 - 1);  // two data members of three
    EXPECT_EQ(Bytes(array.begin() + 8, array.begin() + 12), (Bytes{0, 0x20, 0, 0}));

    const Bytes ses = deviceRecord(SES_PROCESSOR);
    EXPECT_EQ(u16(ses, 4), 13u);
    const Bytes safte = deviceRecord(SAFTE_PROCESSOR);
    EXPECT_EQ(u16(safte, 156) & 0x20, 0x20u);

    const Bytes fourK = deviceRecord(DISK_4K);
    EXPECT_EQ(u32(fourK, 86), 4096u);
    EXPECT_EQ(u32(fourK, 178), 524031u);
    EXPECT_EQ(u16(deviceRecord(DISK_ARCHIVE), 6) & 0x8000, 0x8000u);
    EXPECT_EQ(u16(deviceRecord(DISK_ARCHIVE), 158), 1u);
}

TEST_F(SimDeviceRecordTest, ControllerGetsItsOwnRecord) {
    Reply r = send(MSG_GET_INFO, CONTROLLER_0);
    ASSERT_EQ(r.status, 0u);
    EXPECT_EQ(u32(r.bytes, 0), uint32_t{CONTROLLER_0});
    EXPECT_STREQ(reinterpret_cast<const char*>(&r.bytes[35]), "VRX-4100 RAID");
    EXPECT_EQ(r.bytes[83] - r.bytes[87] + 1, 4);
}

using SimDeviceStateTest = SimTest;

TEST_F(SimDeviceStateTest, FailingAMemberDegradesTheArrayAndOptimalRecoversIt) {
    // Without the spare the array has nothing to fall back on, so the statuses and the event count
    // below follow from the state changes alone.
    removeHotSpare();
    const size_t events = vrxsim_event_count();
    ASSERT_EQ(send(MSG_SET_DEVICE_STATE, MEMBER_1, {3}).status, 0u);
    EXPECT_EQ(send(MSG_UPDATE_STATUS, MEMBER_1).bytes, (Bytes{2, 0x40, 4, 3}));
    // Nobody set the state of the array. It follows from its members, and one failed member leaves
    // it degraded.
    EXPECT_EQ(send(MSG_UPDATE_STATUS, ARRAY_RAID5).bytes, (Bytes{3, 0x20, 4, 4}));
    EXPECT_EQ(vrxsim_event_count(), events + 2);  // the disk and the array

    // RAID 5 survives the loss of one member, so this second failure takes the array from degraded
    // to failed.
    ASSERT_EQ(send(MSG_SET_DEVICE_STATE, MEMBER_2, {3}).status, 0u);
    EXPECT_EQ(send(MSG_UPDATE_STATUS, ARRAY_RAID5).bytes, (Bytes{2, 0x20, 4, 2}));

    // Both members have to be optimal again before the array is.
    send(MSG_SET_DEVICE_STATE, MEMBER_1, {0});
    send(MSG_SET_DEVICE_STATE, MEMBER_2, {0});
    uint8_t status[4] = {};
    ASSERT_EQ(vrxsim_device_status(ARRAY_RAID5, status), 1);
    EXPECT_EQ(Bytes(status, status + 4), (Bytes{0, 0x20, 0, 0}));
    VrxSimEvent last{};
    ASSERT_EQ(vrxsim_event_at(vrxsim_event_count() - 1, &last), 1);
    // The array's event comes after the member's, so the last entry in the log belongs to the
    // array.
    EXPECT_EQ(last.tag, uint32_t{ARRAY_RAID5});
    EXPECT_EQ(last.code, 3u);
}

TEST_F(SimDeviceStateTest, SameStateAddsNoEvent) {
    const size_t events = vrxsim_event_count();
    // The disk is already in state 0. The call succeeds, but since nothing changes there is
    // nothing to log.
    EXPECT_EQ(send(MSG_SET_DEVICE_STATE, DISK_2GB, {0}).status, 0u);
    EXPECT_EQ(vrxsim_event_count(), events);
}

}  // namespace
}  // namespace simtest
