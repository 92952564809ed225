// The SCSI target behind the pass-through message, mode page messages and formats.
#include "sim_fixture.h"

namespace simtest {
namespace {

// A request block holds the direction in its first two bytes, low byte first, so IN goes out as 80
// 00 and OUT as 40 00. A command that moves no data is sent with length 0.
constexpr uint16_t IN = 0x0080;
constexpr uint16_t OUT = 0x0040;

using SimScsiTest = SimTest;

TEST_F(SimScsiTest, InquiryCarriesTypeIdentityAndCapabilityBitsWithinTheAllocationLength) {
    // The fifth command byte, 0x40, asks for 64 bytes just as the data length does, so nothing
    // cuts the 36-byte answer short.
    Reply r = scsi(DISK_2GB, IN, 64, {0x12, 0, 0, 0, 0x40});
    ASSERT_EQ(r.status, 0u);
    ASSERT_EQ(r.bytes.size(), 36u);
    EXPECT_EQ(r.bytes[0], 0);
    EXPECT_EQ(r.bytes[7], 0x12);  // Sync and CmdQue
    EXPECT_EQ(std::string(r.bytes.begin() + 8, r.bytes.begin() + 16), "SIMDISK ");
    EXPECT_EQ(scsi(SES_PROCESSOR, IN, 64, {0x12, 0, 0, 0, 0x40}).bytes[0], 13);

    // Each of these three calls makes another limit the smallest: 5 against 64 and 1024, 8 against
    // 64 and 1024, then 20 against 64 and 64. The reply is cut to that limit.
    EXPECT_EQ(scsi(DISK_2GB, IN, 64, {0x12, 0, 0, 0, 5}).bytes.size(), 5u);          // allocation length
    EXPECT_EQ(scsi(DISK_2GB, IN, 8, {0x12, 0, 0, 0, 0x40}).bytes.size(), 8u);        // data length
    EXPECT_EQ(scsi(DISK_2GB, IN, 64, {0x12, 0, 0, 0, 0x40}, 20).bytes.size(), 20u);  // reply capacity
}

TEST_F(SimScsiTest, GeometryPageFollowsAnEightByteBlockDescriptor) {
    Reply r = scsi(DISK_SCRATCH, IN, 64, {0x1A, 0, 0x04, 0, 0x40});
    ASSERT_EQ(r.status, 0u);
    const Bytes& m = r.bytes;
    // 4 bytes of header, 8 of block descriptor and 24 of page make 36.
    ASSERT_EQ(m.size(), 4u + 8 + 24);
    // The first header byte counts the bytes that follow it: 35 in a reply of 36.
    EXPECT_EQ(m[0], m.size() - 1);
    EXPECT_EQ(m[3], 8);
    // The header's last byte gives the descriptor length, so the page starts at 8 + 4 = 12 and the
    // offsets below are relative to that.
    const size_t p = m[3] + 4;
    EXPECT_EQ(m[p] & 0x3F, 0x04);
    // A three-byte number, high byte first: 00 1D 4D is 7501.
    EXPECT_EQ((m[p + 2] << 16) | (m[p + 3] << 8) | m[p + 4], 7501);
    EXPECT_EQ(m[p + 5], 12);
    EXPECT_EQ(be16(m, p + 20), 10025u);
}

TEST_F(SimScsiTest, SmartChangeablePageOnlyOnSmartCapableDisks) {
    // 0x5C is 0x40 for the changeable values plus page code 0x1C. The answer is then a mask of the
    // bits that may be changed, not the current settings.
    Reply r = scsi(DISK_2GB, IN, 255, {0x1A, 0, 0x5C, 0, 0xFF});
    ASSERT_EQ(r.status, 0u);
    const size_t p = r.bytes[3] + 4;
    ASSERT_EQ(r.bytes.size(), p + 12);
    EXPECT_EQ(r.bytes[p], 0x1C);
    EXPECT_EQ(r.bytes[p + 2], 0x9D);
    EXPECT_EQ(scsi(DISK_SCRATCH, IN, 255, {0x1A, 0, 0x5C, 0, 0xFF}).status, VRXSIM_ERR_CHECK_CONDITION);
}

TEST_F(SimScsiTest, BadRequestsAndUnknownCommandsAreRefused) {
    // The rows hold whole request blocks and go through send, because scsi() can build neither a
    // block that is too short nor one with data-out.
    struct Case {
        const char* what;
        uint32_t tag;
        Bytes request;
        uint32_t status;
    };
    // Each row breaks one rule and keeps to the others where it can. The inquiry sent as data-out
    // brings all 0x40 bytes it announces, so its direction is what is refused, while the 0x3B row
    // announces 8 bytes and brings 7.
    const Case cases[] = {
        {"block shorter than 18 bytes", DISK_2GB, Bytes(17, 0), VRXSIM_ERR_INPUT_TOO_SHORT},
        {"unknown direction", DISK_2GB, scsiRequest(0x0001, 0, {0}), VRXSIM_ERR_INVALID_PARAMETER},
        {"data-in command sent as data-out", DISK_2GB, scsiRequest(OUT, 0x40, {0x12, 0, 0, 0, 0x40}, Bytes(0x40)),
         VRXSIM_ERR_INVALID_PARAMETER},
        {"data-out shorter than its length", DISK_2GB, scsiRequest(OUT, 8, {0x3B}, Bytes(7)),
         VRXSIM_ERR_INPUT_TOO_SHORT},
        {"READ(10) is not offered", DISK_2GB, scsiRequest(IN, 512, {0x28}), VRXSIM_ERR_CHECK_CONDITION},
        {"MODE SENSE to an enclosure", SES_PROCESSOR, scsiRequest(IN, 64, {0x1A, 0, 4, 0, 64}),
         VRXSIM_ERR_CHECK_CONDITION},
        {"vital product data", DISK_2GB, scsiRequest(IN, 64, {0x12, 1, 0x80, 0, 64}), VRXSIM_ERR_CHECK_CONDITION},
    };
    for (const Case& c : cases) {
        Reply r = send(MSG_SCSI_PASS_THRU, c.tag, c.request);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_TRUE(r.bytes.empty()) << c.what;
    }
}

TEST_F(SimScsiTest, EjectMakesARemovableUnitNotReadyUntilLoaded) {
    EXPECT_EQ(scsi(DISK_ARCHIVE, IN, 36, {0x12, 0, 0, 0, 36}).bytes.at(1), 0x80) << "RMB";
    // The last byte chooses the action: 2 ejects, and 3 on the later call loads the medium again.
    ASSERT_EQ(scsi(DISK_ARCHIVE, OUT, 0, {0x1B, 1, 0, 0, 2}).status, 0u);
    // A lone 0 is padded to an all-zero command, which only asks whether the unit is ready.
    EXPECT_EQ(scsi(DISK_ARCHIVE, IN, 0, {0}).status, VRXSIM_ERR_NOT_READY);
    // Byte 12 of the sense data tells why the unit is not ready: 0x3A means no medium is present.
    EXPECT_EQ(scsi(DISK_ARCHIVE, IN, 255, {0x03, 0, 0, 0, 0xFF}).bytes.at(12), 0x3A);
    ASSERT_EQ(scsi(DISK_ARCHIVE, OUT, 0, {0x1B, 1, 0, 0, 3}).status, 0u);
    EXPECT_EQ(scsi(DISK_ARCHIVE, IN, 0, {0}).status, 0u);
}

// What a real engine refuses leaves the object as it was.
TEST_F(SimScsiTest, FixedDisksAndEnclosureProcessorsRefuseEjectAndFailure) {
    const Bytes eject = scsiRequest(OUT, 0, {0x1B, 1, 0, 0, 2});
    const RefusedCall cases[] = {
        {"eject a fixed disk", MSG_SCSI_PASS_THRU, DISK_2GB, eject, VRXSIM_ERR_CHECK_CONDITION},
        {"eject a SES processor", MSG_SCSI_PASS_THRU, SES_PROCESSOR, eject, VRXSIM_ERR_CHECK_CONDITION},
        {"eject a SAF-TE processor", MSG_SCSI_PASS_THRU, SAFTE_PROCESSOR, eject, VRXSIM_ERR_CHECK_CONDITION},
        {"fail a SES processor", MSG_SET_DEVICE_STATE, SES_PROCESSOR, {3}, VRXSIM_ERR_WRONG_OBJECT},
        {"fail a SAF-TE processor", MSG_SET_DEVICE_STATE, SAFTE_PROCESSOR, {3}, VRXSIM_ERR_WRONG_OBJECT},
    };
    for (const RefusedCall& c : cases) {
        EXPECT_EQ(send(c.message, c.tag, c.input).status, c.status) << c.what;
        // The probe follows each refusal at once, so a call that changed the unit before refusing
        // would be caught in its own row.
        EXPECT_EQ(scsi(c.tag, IN, 0, {0}).status, 0u) << c.what << ": still ready";
        // The first byte starts as 0xFF, so a status that was never filled in cannot pass for 0,
        // optimal.
        uint8_t status[4] = {0xFF};
        ASSERT_EQ(vrxsim_device_status(c.tag, status), 1);
        EXPECT_EQ(status[0], 0) << c.what << ": still optimal";
    }
    EXPECT_EQ(vrxsim_event_count(), 4u) << "no event logged";
}

TEST_F(SimScsiTest, FailedDiskIsNotReady) {
    send(MSG_SET_DEVICE_STATE, DISK_2GB, {3});
    EXPECT_EQ(scsi(DISK_2GB, IN, 0, {0}).status, VRXSIM_ERR_NOT_READY);
    EXPECT_EQ(scsi(DISK_2GB, IN, 255, {0x03, 0, 0, 0, 0xFF}).bytes.at(2), 0x02);
}

using SimModePageTest = SimTest;

TEST_F(SimModePageTest, CachingPageReadAndWritePersistTheWriteCacheBit) {
    // The input is the page code and a selector byte. In the reply two bytes come before the page,
    // which puts the page's own byte 2, with the write cache bit 0x04, at index 4.
    Reply before = send(MSG_READ_MODE_PAGE, DISK_SCRATCH, {0x08, 0xC0});
    ASSERT_EQ(before.status, 0u);
    ASSERT_GE(before.bytes.size(), 5u);
    EXPECT_EQ(before.bytes[4] & 0x04, 0);

    // Two leading bytes, then the page: code 0x08, length 10 and ten bytes of content, 14 in all.
    // Index 4 is the same flag byte as in the read reply.
    Bytes write = {0xC0, 0x00, 0x08, 10, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(send(MSG_WRITE_MODE_PAGE, DISK_SCRATCH, write).status, 0u);
    EXPECT_EQ(send(MSG_READ_MODE_PAGE, DISK_SCRATCH, {0x08, 0xC0}).bytes[4] & 0x04, 0x04);
    int enabled = 0;
    ASSERT_EQ(vrxsim_device_write_cache(DISK_SCRATCH, &enabled), 1);
    EXPECT_EQ(enabled, 1);
    // MODE SENSE sees the same page.
    Reply sense = scsi(DISK_SCRATCH, IN, 64, {0x1A, 0x08, 0x08, 0, 64});
    // The 0x08 in the command's second byte leaves out the block descriptor, so the page follows
    // the 4-byte header directly and its flag byte is at 4 + 2.
    EXPECT_EQ(sense.bytes.at(4 + 2) & 0x04, 0x04);

    // Clearing the bit shows that a write can also switch the cache off. Since enabled still holds
    // 1, the 0 expected below has to come from the call.
    write[4] = 0;
    ASSERT_EQ(send(MSG_WRITE_MODE_PAGE, DISK_SCRATCH, write).status, 0u);
    vrxsim_device_write_cache(DISK_SCRATCH, &enabled);
    EXPECT_EQ(enabled, 0);
}

TEST_F(SimModePageTest, Refusals) {
    EXPECT_EQ(send(MSG_READ_MODE_PAGE, DISK_2GB, {0x08}).status, VRXSIM_ERR_INPUT_TOO_SHORT);
    EXPECT_EQ(send(MSG_READ_MODE_PAGE, DISK_2GB, {0x08, 0x00}).status, VRXSIM_ERR_INVALID_PARAMETER);
    EXPECT_EQ(send(MSG_READ_MODE_PAGE, DISK_2GB, {0x2A, 0xC0}).status, VRXSIM_ERR_UNSUPPORTED_PAGE);
    EXPECT_EQ(send(MSG_READ_MODE_PAGE, SES_PROCESSOR, {0x08, 0xC0}).status, VRXSIM_ERR_UNSUPPORTED_PAGE);
    // The page announces 10 bytes and brings one. In the next call the length of 1 fits, so the
    // page code itself is what is refused.
    EXPECT_EQ(send(MSG_WRITE_MODE_PAGE, DISK_2GB, {0xC0, 0, 0x08, 10, 0x04}).status, VRXSIM_ERR_INPUT_TOO_SHORT);
    EXPECT_EQ(send(MSG_WRITE_MODE_PAGE, DISK_2GB, {0xC0, 0, 0x04, 1, 0}).status, VRXSIM_ERR_UNSUPPORTED_PAGE);
}

using SimFormatTest = SimTest;

TEST_F(SimFormatTest, FormatProgressesWithTheClockUntilSenseIsClear) {
    int percent = 0;
    ASSERT_EQ(vrxsim_format_percent(DISK_SCRATCH, &percent), 1);
    // -1 stands for a disk on which no format was started, as opposed to 0 percent.
    EXPECT_EQ(percent, -1);
    ASSERT_EQ(send(MSG_FORMAT_DEVICE, DISK_SCRATCH, le16(512)).status, 0u);
    EXPECT_EQ(send(MSG_FORMAT_DEVICE, DISK_SCRATCH, le16(512)).status, VRXSIM_ERR_BUSY);
    EXPECT_EQ(scsi(DISK_SCRATCH, IN, 0, {0}).status, VRXSIM_ERR_NOT_READY);

    Reply first = scsi(DISK_SCRATCH, IN, 255, {0x03, 0, 0, 0, 0xFF});
    ASSERT_EQ(first.bytes.size(), 18u);
    EXPECT_EQ(first.bytes[2], 0x02);
    // The top bit of byte 15 says that bytes 16 and 17 hold the progress, which is compared
    // further down.
    EXPECT_EQ(first.bytes[15] & 0x80, 0x80);
    vrxsim_advance_clock(5000);
    Reply later = scsi(DISK_SCRATCH, IN, 255, {0x03, 0, 0, 0, 0xFF});
    EXPECT_GT(be16(later.bytes, 16), be16(first.bytes, 16));
    vrxsim_format_percent(DISK_SCRATCH, &percent);
    // Bounds instead of an exact figure, because requests move the clock a little on their own,
    // besides the 5000 added here.
    EXPECT_GE(percent, 50);
    EXPECT_LT(percent, 100);

    vrxsim_advance_clock(5000);
    EXPECT_EQ(scsi(DISK_SCRATCH, IN, 255, {0x03, 0, 0, 0, 0xFF}).bytes.at(2), 0);
    EXPECT_EQ(scsi(DISK_SCRATCH, IN, 0, {0}).status, 0u);
    vrxsim_format_percent(DISK_SCRATCH, &percent);
    // A finished format goes on reporting 100 and does not fall back to -1.
    EXPECT_EQ(percent, 100);
}

TEST_F(SimFormatTest, DefaultClockStepEndsAFormatWithinABoundedNumberOfPolls) {
    ASSERT_EQ(send(MSG_FORMAT_DEVICE, DISK_2GB, le16(512)).status, 0u);
    // The clock is not advanced by hand here, so the sense requests alone must carry the format to
    // its end. The cap of 1000 stops the loop if that never happens, and the upper bound of 60
    // then fails the test.
    int polls = 0;
    while (scsi(DISK_2GB, IN, 255, {0x03, 0, 0, 0, 0xFF}).bytes.at(2) != 0 && polls < 1000) ++polls;
    EXPECT_GE(polls, 20);
    EXPECT_LE(polls, 60);
}

TEST_F(SimFormatTest, Refusals) {
    EXPECT_EQ(send(MSG_FORMAT_DEVICE, DISK_2GB, {0x00}).status, VRXSIM_ERR_INPUT_TOO_SHORT);
    EXPECT_EQ(send(MSG_FORMAT_DEVICE, DISK_2GB, le16(1000)).status, VRXSIM_ERR_INVALID_PARAMETER);
    EXPECT_EQ(send(MSG_FORMAT_DEVICE, MEMBER_1, le16(512)).status, VRXSIM_ERR_BUSY);
    EXPECT_EQ(send(MSG_FORMAT_DEVICE, ARRAY_RAID5, le16(512)).status, VRXSIM_ERR_WRONG_OBJECT);
    // This comes last because the first two refusals need the same disk in working order.
    send(MSG_SET_DEVICE_STATE, DISK_2GB, {3});
    EXPECT_EQ(send(MSG_FORMAT_DEVICE, DISK_2GB, le16(512)).status, VRXSIM_ERR_NOT_READY);
}

}  // namespace
}  // namespace simtest
