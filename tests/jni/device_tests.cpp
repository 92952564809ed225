// nGetDevInfo and the status mapping it runs, through the JVM and the simulator: the DevInfo
// stored in the caller's devInfo field, the traces, and the exact engine calls.
#include <functional>
#include <string>
#include <string_view>

#include "device_test.h"
#include "hex_capture.h"

namespace vrxtest {
namespace {

using namespace device_layout;

// Byte 4 of the command, 40h, is the 64 passed beside it, here and in the geometry request. For
// the geometry request it is also the limit within which the page must lie.
const Bytes kInquiry = PassThru(0x0080, 64, {0x12, 0x00, 0x00, 0x00, 0x40});
const Bytes kGeometrySense = PassThru(0x0080, 64, {0x1A, 0x00, 0x04, 0x00, 0x40});
// The input of both caching page reads: the first fills readCache and writeCache, the second
// cacheFlags.
const Bytes kCachingPage = {0x08, 0xC0};

// Exercises a query that builds one Java object from several engine replies. The device record
// comes first and decides the rest: without it nothing is stored, while the later steps (INQUIRY,
// status refresh, geometry, caching page, RAID parent) may fail or be skipped and leave their
// fields at zero or false. The tests steer this by replacing records or replies before the call,
// then read the object from the caller's field and compare the log. An object from an earlier call
// stays in that field until another query succeeds.
class DeviceInfoTest : public DeviceTest {};

TEST_F(DeviceInfoTest, APlainDiskReportsItsRecordInquiryGeometryAndCache) {
    ASSERT_TRUE(GetDevInfo(257));
    const ObjectRef info = Stored();
    // Stops here if nothing was stored, since the field reads below need an object.
    ASSERT_TRUE(info.present());
    EXPECT_EQ(info.Int("tag"), 257);
    EXPECT_EQ(info.Short("type"), 0);
    EXPECT_EQ(info.Int("hbaTag"), 256);
    EXPECT_EQ(info.Int("managerTag"), 256);
    EXPECT_EQ(info.Int("raidParentTag"), 0);
    EXPECT_EQ(info.Int("hbaIndex"), 0);
    EXPECT_EQ(info.Str("vendorID"), "SIMDISK");
    EXPECT_EQ(info.Str("productID"), "SD2000W");
    EXPECT_EQ(info.Str("fwRevision"), "0484");
    EXPECT_EQ(info.Str("name"), "System disk");
    // 4194304 blocks of 512 bytes.
    EXPECT_EQ(info.Int("capacity"), 2048);
    EXPECT_EQ(info.Int("blockSize"), 512);
    EXPECT_EQ(info.Int("xferSpeed"), 160);
    // INQUIRY byte 7 is 12h: the masked values, not flags.
    EXPECT_EQ(info.Int("syncXfer"), 16);
    // 12h has bits 4 and 1 set but not bit 3, so the three fields become 16, 0 and 2.
    EXPECT_EQ(info.Int("linkedCmd"), 0);
    EXPECT_EQ(info.Int("cmdQue"), 2);
    EXPECT_EQ(info.Int("numOfHeads"), 16);
    EXPECT_EQ(info.Int("numOfCylinders"), 4161);
    EXPECT_EQ(info.Int("rotationRate"), 7200);
    EXPECT_TRUE(info.Bool("readCache"));
    EXPECT_TRUE(info.Bool("writeCache"));
    EXPECT_TRUE(info.Bool("attributesSupported"));
    EXPECT_EQ(info.Byte("cacheFlags"), 0x04);
    EXPECT_EQ(info.Int("busSpeed"), 160);
    EXPECT_EQ(info.Int("busWidth"), 16);
    EXPECT_FALSE(info.Bool("isSafte"));
    EXPECT_FALSE(info.Bool("isSes"));
    EXPECT_EQ(info.Int("raidType"), 0xFFFF);
    EXPECT_FALSE(info.Bool("isProtected"));
    EXPECT_EQ(info.Int("smartDrive"), 1);
    EXPECT_EQ(info.Int("reservedSpaceAtEnd"), 0);
    EXPECT_TRUE(info.Bool("osPartExists"));
    EXPECT_FALSE(info.Bool("isArray"));
    EXPECT_FALSE(info.Bool("allowFailure"));
    EXPECT_TRUE(info.Bool("isOptimal"));
    EXPECT_EQ(info.Int("displayStatus"), 0);
    EXPECT_EQ(info.Int("devMainStatus"), 0);
    EXPECT_EQ(info.Int("devSubStatus"), 0);
    EXPECT_EQ(info.Int("devStatus"), 0);
    // A query in which all steps succeed traces nothing.
    EXPECT_TRUE(proc().Traces().empty());
}

TEST_F(DeviceInfoTest, SendsItsMessagesInOrderWithTheirInputs) {
    ASSERT_TRUE(GetDevInfo(257));
    // The order is part of the contract. INQUIRY comes before geometry although both use the
    // pass-through message, and other tests here rely on that to aim a fault or a raw reply at one
    // of them.
    EXPECT_EQ(SentCalls(), (std::vector<Sent>{{msg::kGetInfo, 257, {}},
                                              {msg::kScsiPassThru, 257, kInquiry},
                                              {msg::kUpdateStatus, 257, {}},
                                              {msg::kScsiPassThru, 257, kGeometrySense},
                                              {msg::kReadModePage, 257, kCachingPage},
                                              {msg::kReadModePage, 257, kCachingPage}}));

    // A device with a RAID parent asks for the parent's record last.
    sim().ClearLog();
    ASSERT_TRUE(GetDevInfo(259));
    const std::vector<Sent> sent = SentCalls();
    // The six messages of a plain disk plus the parent query. The size is checked first because
    // back() needs a non-empty list.
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent.back(), (Sent{msg::kGetInfo, 384, {}}));
}

TEST_F(DeviceInfoTest, TheDefaultScenarioDevices) {
    struct Case {
        jint tag;
        jshort type;
        // A row lists just the fields that set its device apart; unlisted ones are not checked.
        std::vector<std::pair<const char*, jint>> ints;
        std::vector<std::pair<const char*, bool>> bools;
    } cases[] = {
        {258,
         0,
         {{"syncXfer", 16},
          {"linkedCmd", 8},
          {"cmdQue", 2},
          {"capacity", 8683},
          {"reservedSpaceAtEnd", 2048},
          {"numOfHeads", 12},
          {"numOfCylinders", 7501},
          {"rotationRate", 10025},
          {"smartDrive", 0},
          {"addrId", 1}},
         {{"readCache", true}, {"writeCache", false}, {"osPartExists", false}}},
        {259,
         0,
         {{"raidParentTag", 384}, {"addrId", 2}},
         {{"isArray", true}, {"allowFailure", true}, {"isHotSpare", false}, {"isOptimal", true}}},
        // A hot spare: the disk 262 under its RAID object 266 of type FEh.
        {262,
         0,
         {{"raidType", 0xFFFF},
          {"raidParentTag", 266},
          {"addrBusNum", 1},
          {"addrId", 1},
          {"busSpeed", 80},
          {"numOfHeads", 16}},
         {{"attributesSupported", true}, {"isHotSpare", true}, {"allowFailure", true}, {"isArray", false}}},
        {266, 0, {{"raidType", 0xFE}, {"raidParentTag", 0}}, {{"isHotSpare", false}, {"isArray", false}}},
        // 524288 blocks of 4096 bytes; the alternative host end 524031 wins over 524287.
        {263,
         0,
         {{"blockSize", 4096},
          {"capacity", 2048},
          {"reservedSpaceAtEnd", 256},
          {"smartDrive", 1},
          {"syncXfer", 0},
          {"cmdQue", 2},
          {"numOfHeads", 4},
          {"numOfCylinders", 32768},
          {"rotationRate", 5400}},
         {}},
        {264,
         13,
         {{"addrId", 15}, {"numOfHeads", 0}},
         {{"isSes", true}, {"isSafte", false}, {"attributesSupported", false}, {"readCache", false}}},
        {265,
         3,
         {{"addrBusNum", 1}, {"addrId", 6}},
         {{"isSafte", true}, {"isSes", false}, {"attributesSupported", false}}},
        {384, 0, {{"raidType", 5}, {"stripeSize", 64}, {"numStripes", 0}}, {{"isArray", false}}},
        {513,
         0,
         {{"addrHbaNum", 1},
          {"hbaIndex", 1},
          {"hbaTag", 512},
          {"managerTag", 512},
          {"busWidth", 8},
          {"busSpeed", 40},
          {"xferSpeed", 40},
          {"syncXfer", 0},
          {"cmdQue", 0},
          {"capacity", 1024}},
         {{"isProtected", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_TRUE(GetDevInfo(c.tag));
        const ObjectRef info = Stored();
        ASSERT_TRUE(info.present());
        EXPECT_EQ(info.Int("tag"), c.tag);
        EXPECT_EQ(info.Short("type"), c.type);
        for (const auto& [name, value] : c.ints) {
            // The field type is part of a JNI field lookup, so a byte field can't be read as an
            // int. The name prefix picks the matching reader.
            if (std::string_view(name).starts_with("addr")) {  // the address fields are bytes
                EXPECT_EQ(info.Byte(name), value) << name;
            } else {
                EXPECT_EQ(info.Int(name), value) << name;
            }
        }
        for (const auto& [name, value] : c.bools) EXPECT_EQ(info.Bool(name), value) << name;
    }
    EXPECT_TRUE(proc().Traces().empty());
}

TEST_F(DeviceInfoTest, TheInquiryBitsAreKeptMasked) {
    // 36 bytes reach well past byte 7, the one under test. With all its bits set, a field holding
    // a plain flag would show 1 and an unmasked one 255.
    Bytes inquiry(36, 0);
    inquiry[7] = 0xFF;
    // Answers the first pass-through call, which is INQUIRY; the geometry request after it gets
    // the disk's own data.
    sim().RawReply(msg::kScsiPassThru, 257, inquiry);
    ASSERT_TRUE(GetDevInfo(257));
    const ObjectRef info = Stored();
    EXPECT_EQ(info.Int("syncXfer"), 16);
    EXPECT_EQ(info.Int("linkedCmd"), 8);
    EXPECT_EQ(info.Int("cmdQue"), 2);
}

TEST_F(DeviceInfoTest, TheRecordFieldsComeFromTheirOffsets) {
    // Every field a distinct value, so a field read from a neighbour's offset shows. The engine
    // knows no device of this tag, so the steps after the record fail; they do not matter here.
    DeviceRecordBuilder record = DeviceRecordBuilder::Disk(0x01020304);
    // 81h has its top bit set, so the Java byte is expected as -127.
    record.Type(0).Attributes(kProtected).U8(kHba, 0x81).U8(kBus, 0x12).U8(kId, 0x13).U8(kLun, 0x14);
    record.U32(kManagerTag, 0x22334455).U32(kParentTag, 0x66778899).U16(kHbaIndex, 0xBEEF).U32(kHbaTag, 0x0BADF00D);
    // The odd 0x301 shows the halving of the stripe size: 769 / 2 rounds down to 384, or 180h.
    // FFFFFFFEh sets all bus flags but bit 0, so another bit mistaken for it would give a width of
    // 16.
    record.U16(kXferSpeed, 0xA0B0).U32(kStripeSize, 0x301).U32(kBusFlags, 0xFFFFFFFE).U16(kBusSpeed, 0xC0D0);
    // The partition value has its low byte zero, so reading one byte would miss it. The inverted
    // mask sets all capability bits except the three that are checked, which must then come out
    // false.
    record.RaidType(0x1234).U32(kPartition, 0x100).Capabilities(static_cast<uint16_t>(~(kSmart | kSafte | kSes)));
    record.U32(kNumStripes, 77).Text(kVendor, "VEND").Text(kProduct, "PROD").Text(kFirmware, "FW").Text(kName, "NAME");
    // Given as a raw reply, because the simulator has no device with this tag.
    sim().RawReply(msg::kGetInfo, 0x01020304, record.bytes());
    ASSERT_TRUE(GetDevInfo(0x01020304));
    const ObjectRef info = Stored();
    ASSERT_TRUE(info.present());
    EXPECT_EQ(info.Int("tag"), 0x01020304);
    EXPECT_EQ(info.Int("managerTag"), 0x22334455);
    EXPECT_EQ(info.Int("raidParentTag"), static_cast<jint>(0x66778899));
    EXPECT_EQ(info.Int("hbaIndex"), 0xBEEF);
    EXPECT_EQ(info.Int("hbaTag"), 0x0BADF00D);
    EXPECT_EQ(info.Byte("addrHbaNum"), static_cast<jbyte>(0x81));
    EXPECT_EQ(info.Byte("addrBusNum"), 0x12);
    EXPECT_EQ(info.Byte("addrId"), 0x13);
    EXPECT_EQ(info.Byte("addrLun"), 0x14);
    EXPECT_EQ(info.Int("xferSpeed"), 0xA0B0);
    EXPECT_EQ(info.Int("busSpeed"), 0xC0D0);
    EXPECT_EQ(info.Int("busWidth"), 8);  // bit 0 of the bus flags is clear
    EXPECT_EQ(info.Int("stripeSize"), 0x180);
    EXPECT_EQ(info.Int("raidType"), 0x1234);
    EXPECT_TRUE(info.Bool("isProtected"));
    EXPECT_TRUE(info.Bool("osPartExists"));
    EXPECT_EQ(info.Int("smartDrive"), 0);
    EXPECT_FALSE(info.Bool("isSafte"));
    EXPECT_FALSE(info.Bool("isSes"));
    EXPECT_EQ(info.Str("vendorID"), "VEND");
    EXPECT_EQ(info.Str("productID"), "PROD");
    EXPECT_EQ(info.Str("fwRevision"), "FW");
    EXPECT_EQ(info.Str("name"), "NAME");
    // No parent bit: the stripes are not taken.
    EXPECT_EQ(info.Int("numStripes"), 0);
}

TEST_F(DeviceInfoTest, CapacityCountsBlocksAndBlockSizeWithoutWrapping) {
    struct Case {
        // The rows agree with one formula: (last block + 1) times ((size >> 9) & FFFFh), divided
        // by 2048 and capped at the Java int maximum. Size 10200h gives 129 units of 512 bytes, so
        // 4194304 blocks become 2048 * 129 MB. The blockSize field is cut separately, to the low
        // 16 bits of the size.
        uint32_t blockSize, lastBlock;
        jint capacity, blockSizeField;
    } cases[] = {
        {512, 4194303, 2048, 512},
        {4096, 4194303, 16384, 4096},
        {512, 0xFFFFFFFF, 2097152, 512},              // 2 TiB: the block count needs 33 bits
        {0x1FFFE00, 0x7FFFFFFF, 2147483647, 0xFE00},  // the product needs 36 bits: capped
        {0x02000200, 4194303, 2048, 0x0200},          // (size >> 9) & FFFFh is 1; the field keeps the low 16 bits
        {0x00010200, 4194303, 2048 * 129, 0x0200},
        {256, 4194303, 0, 256},  // below 512 bytes a block counts for nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blockSize << " x " << c.lastBlock);
        Serve(msg::kGetInfo, 257, DeviceRecordBuilder::Disk(257).Blocks(c.blockSize, c.lastBlock));
        ASSERT_TRUE(GetDevInfo(257));
        const ObjectRef info = Stored();
        EXPECT_EQ(info.Int("capacity"), c.capacity);
        EXPECT_EQ(info.Int("blockSize"), c.blockSizeField);
    }
}

TEST_F(DeviceInfoTest, ReservedSpacePrefersTheAlternativeHostEnd) {
    struct Case {
        // The reserve is the last block minus the host end, and the alternative end replaces the
        // host end whenever it is not 0. 1000 - 900 is 100, but with an alternative of 990 it is
        // 10. The value 1 shows that even an implausibly small alternative is used.
        uint32_t last, host, alternative;
        jint reserved;
    } cases[] = {
        {1000, 900, 0, 100},
        {1000, 900, 990, 10},
        {1000, 1000, 1, 999},
        {100, 200, 0, -100},  // 32-bit difference, as the record gives it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.last << " " << c.host << " " << c.alternative);
        Serve(msg::kGetInfo, 257,
              DeviceRecordBuilder::Disk(257)
                  .U32(kLastBlock, c.last)
                  .U32(kHostLastBlock, c.host)
                  .U32(kAltHostLastBlock, c.alternative));
        ASSERT_TRUE(GetDevInfo(257));
        EXPECT_EQ(Stored().Int("reservedSpaceAtEnd"), c.reserved);
    }
}

TEST_F(DeviceInfoTest, EnclosureProcessorsByTypeAndCapabilityBits) {
    struct Case {
        // The three capability bits are independent, and type 13 alone is enough for isSes. The
        // row with type 0 and the SES bit shows that the bit is enough too.
        uint16_t type, capabilities;
        bool ses, safte;
        jint smart;
    } cases[] = {
        {13, 0, true, false, 0},  // enclosure services type without the SES bit
        {0, kSes, true, false, 0}, {3, kSafte, false, true, 0}, {0, kSmart, false, false, 1}, {0, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " capabilities " << c.capabilities);
        Serve(msg::kGetInfo, 257, DeviceRecordBuilder::Disk(257).Type(c.type).Capabilities(c.capabilities));
        ASSERT_TRUE(GetDevInfo(257));
        const ObjectRef info = Stored();
        EXPECT_EQ(info.Short("type"), static_cast<jshort>(c.type));
        EXPECT_EQ(info.Bool("isSes"), c.ses);
        EXPECT_EQ(info.Bool("isSafte"), c.safte);
        EXPECT_EQ(info.Int("smartDrive"), c.smart);
    }
}

TEST_F(DeviceInfoTest, TextsStopAtTheirWidthOrTheirFirstZeroByte) {
    // Each field filled to its width with no zero byte; the bytes after each are not zero either.
    DeviceRecordBuilder full = DeviceRecordBuilder::Disk(257);
    // Full width leaves no room for a terminator, so reading until a zero byte would run into the
    // next field.
    full.Text(kVendor, std::string(kVendorWidth, 'V')).Text(kProduct, std::string(kProductWidth, 'P'));
    // The transfer speed and, on the next line, the partition value are set to letters to act as
    // visible text behind the firmware and the name.
    full.Text(kFirmware, std::string(kFirmwareWidth, 'F')).U16(kXferSpeed, 0x4141);
    full.Text(kName, std::string(kNameWidth, 'N')).U32(kPartition, 0x41414141);
    Serve(msg::kGetInfo, 257, full);
    ASSERT_TRUE(GetDevInfo(257));
    {
        const ObjectRef info = Stored();
        EXPECT_EQ(info.Str("vendorID"), std::string(kVendorWidth, 'V'));
        EXPECT_EQ(info.Str("productID"), std::string(kProductWidth, 'P'));
        EXPECT_EQ(info.Str("fwRevision"), std::string(kFirmwareWidth, 'F'));
        EXPECT_EQ(info.Str("name"), std::string(kNameWidth, 'N'));
    }

    // A text that is valid UTF-8 arrives unchanged; any other takes each byte above 7Fh as one
    // Latin-1 character. A zero inside a field ends the text.
    DeviceRecordBuilder high = DeviceRecordBuilder::Disk(257);
    // The explicit lengths are needed: built from the literal alone, the strings would end at the
    // embedded zero. C4 FF is not valid UTF-8, so C4 becomes C3 84, FF becomes C3 BF and 80
    // becomes C2 80, while Q lies behind the zero and is dropped.
    high.Text(kVendor, std::string("\xC4\xFF\x80z\0Q", 6)).Text(kProduct, std::string("AB\0CD", 5));
    // A row of E9 bytes is invalid UTF-8 and is converted byte by byte; the name is already valid
    // and must not be encoded a second time.
    high.Text(kFirmware, std::string(kFirmwareWidth, '\xE9')).Text(kName, "\xC3\xA9t\xC3\xA9");
    Serve(msg::kGetInfo, 257, high);
    ASSERT_TRUE(GetDevInfo(257));
    const ObjectRef info = Stored();
    EXPECT_EQ(info.Str("vendorID"), "\xC3\x84\xC3\xBF\xC2\x80z");
    EXPECT_EQ(info.Str("productID"), "AB");
    std::string eAcute;
    // Each input byte turns into two, so the expected text has twice the field's width in bytes.
    for (size_t i = 0; i < kFirmwareWidth; ++i) eAcute += "\xC3\xA9";
    EXPECT_EQ(info.Str("fwRevision"), eAcute);
    EXPECT_EQ(info.Str("name"), "\xC3\xA9t\xC3\xA9");
}

TEST_F(DeviceInfoTest, TheRaidParentDecidesTheArrayFields) {
    // Negative markers can't collide with a RAID type, which is an unsigned 16-bit value in the
    // record.
    constexpr int kNoParentBit = -1, kParentFails = -2;
    struct Case {
        const char* what;
        int parentType;
        jint numStripes;
        // hotSpare follows the hot spare type of the parent. allowFailure is set for that type and
        // for RAID 5 but not for RAID 0, and isArray for the two RAID levels but not for the
        // spare.
        bool hotSpare, allowFailure, isArray;
    } cases[] = {
        {"no parent bit", kNoParentBit, 0, false, false, false},
        {"RAID 0 parent", 0, 7, false, false, true},
        {"RAID 5 parent", 5, 7, false, true, true},
        {"parent of type FFh", kRaidSpecial, 0, false, false, false},
        {"hot spare parent", kRaidHotSpare, 7, true, true, false},
        {"parent without RAID type", kRaidNone, 7, false, false, false},
        {"parent query fails", kParentFails, 7, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim().ClearLog();
        DeviceRecordBuilder record = DeviceRecordBuilder::Disk(257).U32(kNumStripes, 7);
        if (c.parentType == kNoParentBit) {
            // The parent's tag without the parent bit: the tag is still reported, but the parent
            // is not asked and the stripes stay 0.
            record.U32(kParentTag, 384);
        } else {
            record.Parent(384);
        }
        Serve(msg::kGetInfo, 257, record);
        if (c.parentType == kParentFails) {
            // Limited to tag 384, because the device's own record is fetched with the same message
            // and must succeed.
            sim().AddFault("message=70 tag=384 status=0x80000102");
        } else if (c.parentType >= 0) {
            Serve(msg::kGetInfo, 384, DeviceRecordBuilder::Disk(384).RaidType(static_cast<uint16_t>(c.parentType)));
        }
        ASSERT_TRUE(GetDevInfo(257));
        const ObjectRef info = Stored();
        EXPECT_EQ(info.Int("raidParentTag"), 384);
        // The stripe count comes from the device's record, so it survives a failed parent query. A
        // parent of type FFh, in contrast, leaves it at 0.
        EXPECT_EQ(info.Int("numStripes"), c.numStripes);
        EXPECT_EQ(info.Bool("isHotSpare"), c.hotSpare);
        EXPECT_EQ(info.Bool("allowFailure"), c.allowFailure);
        EXPECT_EQ(info.Bool("isArray"), c.isArray);
        const bool parentAsked = c.parentType != kNoParentBit;
        // Counts the device's query and, with the parent bit set, the parent's. A parent that
        // fails has still been asked.
        EXPECT_EQ(SentCalls(msg::kGetInfo).size(), parentAsked ? 2u : 1u);
        EXPECT_TRUE(proc().Traces().empty());
    }
}

TEST_F(DeviceInfoTest, GeometryAndCachingAreAskedOfDisksUnlessARaidMemberMapsTo4) {
    struct Case {
        const char* what;
        uint16_t type, raidType;
        uint8_t display, flags, main, sub;
        bool refreshFails;
        jint devStatus;
        // False for a device that is no disk, or for a RAID type together with devStatus 4. The
        // hot spare type and the missing RAID type don't count as RAID here, so those disks are
        // queried even at 4.
        bool queried;
    } cases[] = {
        {"RAID member, display status 2", 0, 5, 2, 0x00, 0, 0, false, 4, false},
        {"RAID 0 member, flag A and main status 4", 0, 0, 0, 0x20, 4, 3, false, 4, false},
        {"RAID member mapped to 1", 0, 5, 3, 0x00, 0, 0, false, 1, true},
        {"hot spare mapped to 4", 0, kRaidHotSpare, 0, 0x20, 4, 3, false, 4, true},
        {"no RAID type, mapped to 4", 0, kRaidNone, 0, 0x20, 4, 3, false, 4, true},
        {"enclosure services device", 13, kRaidNone, 0, 0x40, 0, 0, false, 0, false},
        // devStatus is read back from the object: a failed refresh leaves its constructor value 0.
        {"RAID member whose status refresh fails", 0, 5, 2, 0x00, 0, 0, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim().ClearLog();
        Serve(
            msg::kGetInfo, 257,
            DeviceRecordBuilder::Disk(257).Type(c.type).RaidType(c.raidType).Status(c.display, c.flags, c.main, c.sub));
        // The record alone would map to 4 and suppress the queries. As the mapping never runs,
        // devStatus is 0 and the disk is queried.
        if (c.refreshFails) sim().AddFault("message=86 status=0x80000102");
        ASSERT_TRUE(GetDevInfo(257));
        const ObjectRef info = Stored();
        EXPECT_EQ(info.Int("devStatus"), c.devStatus);
        EXPECT_EQ(info.Int("numOfHeads"), c.queried ? 16 : 0);
        EXPECT_EQ(info.Int("numOfCylinders"), c.queried ? 4161 : 0);
        EXPECT_EQ(info.Int("rotationRate"), c.queried ? 7200 : 0);
        EXPECT_EQ(info.Bool("readCache"), c.queried);
        EXPECT_EQ(info.Bool("writeCache"), c.queried);
        EXPECT_EQ(info.Bool("attributesSupported"), c.queried);
        const std::vector<Sent> passThru = SentCalls(msg::kScsiPassThru);
        // INQUIRY accounts for one call in all rows, geometry for the second. The exact count
        // makes the index below valid.
        ASSERT_EQ(passThru.size(), c.queried ? 2u : 1u);
        if (c.queried) {
            EXPECT_EQ(passThru[1].input, kGeometrySense);
        }
        // The caching flags are read whatever the condition.
        EXPECT_EQ(SentCalls(msg::kReadModePage).size(), c.queried ? 2u : 1u);
        EXPECT_EQ(info.Byte("cacheFlags"), 0x04);
    }
}

TEST_F(DeviceInfoTest, TheGeometryPageMustLieInsideTheModeData) {
    // The captured page (tests/fixtures/disk_mode_pages.hex) behind block descriptors of other
    // lengths; a page that would end past the 64 bytes of mode data is not read.
    struct Case {
        // Mode data starts with a four-byte header and the descriptor, so a length of 38 leaves 64
        // - 4 - 38 = 22 bytes for the page. That just covers the rotation rate in its bytes 20 and
        // 21; 39 leaves 21 and the page is skipped. 255 points far outside the data.
        uint8_t descriptorLength;
        jint heads, cylinders, rotation;
    } cases[] = {{0, 16, 4161, 7200}, {38, 16, 4161, 7200}, {39, 0, 0, 0}, {255, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "block descriptor length " << int{c.descriptorLength});
        // This rule is used up by INQUIRY, which leaves the raw reply on the next line for the
        // geometry request.
        sim().AddFault("message=88 status=0 reply=keep");  // INQUIRY as the disk answers it
        sim().RawReply(msg::kScsiPassThru, 257, vrxtest::GeometryModeData(c.descriptorLength));
        ASSERT_TRUE(GetDevInfo(257));
        const ObjectRef info = Stored();
        EXPECT_EQ(info.Int("numOfHeads"), c.heads);
        EXPECT_EQ(info.Int("numOfCylinders"), c.cylinders);
        EXPECT_EQ(info.Int("rotationRate"), c.rotation);
        // A page out of bounds doesn't count as a failed step: the caching page is still read and
        // sets this field. A geometry request that fails skips it.
        EXPECT_TRUE(info.Bool("attributesSupported"));
    }
}

TEST_F(DeviceInfoTest, AFailingOptionalStepIsTracedAndTheRestStillFilled) {
    // Each failing step still gets the device's real reply: a failed step must not take data from it.
    struct Case {
        const char* what;
        // Rules for the same message apply to successive calls. To fail geometry, the first rule
        // has to let INQUIRY through with status 0.
        std::vector<std::string> rules;
        std::vector<std::string> traces;
        std::function<void(const ObjectRef&)> check;
    } cases[] = {
        {"INQUIRY",
         {"message=88 status=0x7 reply=keep"},
         {"JNI.nGetDevInfo(): DISK INQUIRY failed, error 0007"},
         [](const ObjectRef& info) {
             // The kept reply holds valid INQUIRY data, so a nonzero value here would mean it was
             // used despite the failed status.
             EXPECT_EQ(info.Int("syncXfer"), 0);
             EXPECT_EQ(info.Int("cmdQue"), 0);
             // Geometry and caching don't depend on INQUIRY and are filled as usual.
             EXPECT_EQ(info.Int("numOfHeads"), 16);
             EXPECT_TRUE(info.Bool("attributesSupported"));
         }},
        {"geometry page, which also skips the caching page",
         {"message=88 status=0 reply=keep", "message=88 status=0x8000010C reply=keep"},
         {"JNI.nGetDevInfo(): DISK_GEOMETRY failed, error 8000010c"},
         [](const ObjectRef& info) {
             EXPECT_EQ(info.Int("syncXfer"), 16);
             EXPECT_EQ(info.Int("numOfHeads"), 0);
             EXPECT_EQ(info.Int("numOfCylinders"), 0);
             EXPECT_FALSE(info.Bool("readCache"));
             EXPECT_FALSE(info.Bool("writeCache"));
             EXPECT_FALSE(info.Bool("attributesSupported"));
             EXPECT_EQ(info.Byte("cacheFlags"), 0x04);
             // The one remaining read is that for cacheFlags, which is made even though the
             // caching step was skipped.
             EXPECT_EQ(SentCalls(msg::kReadModePage).size(), 1u);
         }},
        {"caching page",
         {"message=62 status=0x8000010C reply=keep"},
         {"JNI.nGetDevInfo(): CACHING_PAGE failed, error 8000010c"},
         [](const ObjectRef& info) {
             // Geometry was stored before the caching page failed and is not taken back.
             EXPECT_EQ(info.Int("numOfHeads"), 16);
             EXPECT_FALSE(info.Bool("readCache"));
             EXPECT_FALSE(info.Bool("writeCache"));
             EXPECT_FALSE(info.Bool("attributesSupported"));
             // The single rule hits the first of the two reads; the second succeeds and delivers
             // the flags.
             EXPECT_EQ(info.Byte("cacheFlags"), 0x04);
         }},
        {"second caching page read",
         {"message=62 status=0 reply=keep", "message=62 status=0x8000010C reply=keep"},
         {},
         [](const ObjectRef& info) {
             EXPECT_TRUE(info.Bool("writeCache"));
             EXPECT_TRUE(info.Bool("attributesSupported"));
             // A failure of the second read shows in this field alone: the flags from the first
             // read stay and no trace is written.
             EXPECT_EQ(info.Byte("cacheFlags"), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim().ClearLog();
        proc().ClearRecords();
        for (const std::string& rule : c.rules) sim().AddFault(rule);
        ASSERT_TRUE(GetDevInfo(257));
        // The status is printed in hexadecimal with at least four digits, so 7 appears as 0007.
        EXPECT_EQ(proc().Traces(), c.traces);
        const ObjectRef info = Stored();
        ASSERT_TRUE(info.present());
        EXPECT_EQ(info.Str("vendorID"), "SIMDISK");
        EXPECT_TRUE(info.Bool("isOptimal"));
        // Runs while the log still holds this case's calls, which the geometry check counts.
        c.check(info);
    }
}

TEST_F(DeviceInfoTest, AFailingGetInfoStoresNothingAndSendsNothingMore) {
    sim().AddFault("message=70 tag=257 status=0x80000102");
    EXPECT_FALSE(GetDevInfo(257));
    EXPECT_FALSE(Stored().present());
    // The failed record query is the single message: no later step runs without a record.
    EXPECT_EQ(SentCalls().size(), 1u);
    EXPECT_TRUE(proc().Traces().empty());

    // An object stored before stays.
    ASSERT_TRUE(GetDevInfo(258));
    // Status 5 has bit 31 clear and still counts as a failure, as any nonzero status would have to
    // for the warnings tested elsewhere.
    sim().AddFault("message=70 status=5");
    EXPECT_FALSE(GetDevInfo(257));
    // The field still holds disk 258, so a caller must go by the boolean and not by the presence
    // of an object.
    EXPECT_EQ(Stored().Int("tag"), 258);
}

TEST_F(DeviceInfoTest, AShortGetInfoReplyReadsTheMissingFieldsAsZero) {
    // Tag 257, type 0, no flags, display status 7: ten bytes only.
    sim().RawReply(msg::kGetInfo, 257, {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00});
    ASSERT_TRUE(GetDevInfo(257));
    const ObjectRef info = Stored();
    ASSERT_TRUE(info.present());
    EXPECT_EQ(info.Int("tag"), 257);
    // The RAID type lies beyond the ten bytes and reads as 0, a RAID level, and not as the FFFFh
    // of a disk without one.
    EXPECT_EQ(info.Int("raidType"), 0);
    EXPECT_EQ(info.Int("capacity"), 0);
    EXPECT_EQ(info.Int("blockSize"), 0);
    EXPECT_EQ(info.Str("vendorID"), "");
    EXPECT_EQ(info.Str("name"), "");
    // RAID type 0 counts as a RAID device: display status 7 maps to 4 and replaces the sub status,
    // so no geometry is asked for.
    EXPECT_EQ(info.Int("displayStatus"), 7);
    EXPECT_EQ(info.Int("devStatus"), 4);
    EXPECT_EQ(info.Int("devSubStatus"), 15);
    // INQUIRY alone; geometry would have been the second pass-through call.
    EXPECT_EQ(SentCalls(msg::kScsiPassThru).size(), 1u);
}

TEST_F(DeviceInfoTest, TheStatusFieldsComeFromTheRecordsStatusBytes) {
    struct Case {
        const char* what;
        uint16_t raidType;
        // Flag A is 20h and flag B 40h, so 60h sets both. Display status 7 maps to 4 for a RAID
        // device and to 3 for others, and in both cases replaces the record's sub status 2 with
        // 15.
        uint8_t display, flags, main, sub;
        // Where no rule matches the status bytes, devStatus keeps the 0 its constructor gave it,
        // which looks the same as a mapped 0.
        jint devStatus, devSubStatus;
    } cases[] = {
        {"display 7, RAID device", 5, 7, 0x00, 1, 2, 4, 15},
        {"display 7, hot spare maps as no RAID device", kRaidHotSpare, 7, 0x00, 1, 2, 3, 15},
        {"display 3, no RAID type", kRaidNone, 3, 0x00, 6, 9, 5, 9},
        {"flag B wins over A", kRaidNone, 1, 0x60, 2, 0, 2, 0},
        {"flag B, main 4, sub 1", kRaidNone, 3, 0x40, 4, 1, 5, 1},
        {"an unlisted pair leaves devStatus unset", 5, 1, 0x20, 8, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Serve(msg::kGetInfo, 257,
              DeviceRecordBuilder::Disk(257).RaidType(c.raidType).Status(c.display, c.flags, c.main, c.sub));
        ASSERT_TRUE(GetDevInfo(257));
        const ObjectRef info = Stored();
        EXPECT_EQ(info.Int("displayStatus"), c.display);
        EXPECT_EQ(info.Int("devMainStatus"), c.main);
        EXPECT_EQ(info.Int("devSubStatus"), c.devSubStatus);
        EXPECT_EQ(info.Int("devStatus"), c.devStatus);
        // Depends on the main status byte alone, whatever the display status and the flags say.
        EXPECT_EQ(info.Bool("isOptimal"), c.main == 0);
    }
}

TEST_F(DeviceInfoTest, AFailingStatusRefreshLeavesTheStatusFieldsAlone) {
    // Nonzero in all four status bytes, so a field copied in spite of the failed refresh would
    // differ from 0.
    Serve(msg::kGetInfo, 257, DeviceRecordBuilder::Disk(257).Status(3, 0x40, 4, 1));
    sim().AddFault("message=86 tag=257 status=0x80000102");
    ASSERT_TRUE(GetDevInfo(257));
    const ObjectRef info = Stored();
    EXPECT_EQ(info.Int("displayStatus"), 0);
    EXPECT_EQ(info.Int("devMainStatus"), 0);
    EXPECT_EQ(info.Int("devSubStatus"), 0);
    EXPECT_EQ(info.Int("devStatus"), 0);
    // The rest is filled as usual; isOptimal comes from the record, not the mapping.
    EXPECT_EQ(info.Int("capacity"), 2048);
    // The main status 4 in the record makes this false while devMainStatus in the same object is
    // still 0.
    EXPECT_FALSE(info.Bool("isOptimal"));
    EXPECT_TRUE(proc().Traces().empty());
}

}  // namespace
}  // namespace vrxtest
