// Device status mapping, capacity arithmetic and the geometry page walk.
#include <gtest/gtest.h>

#include <vector>

#include "device_values.h"
#include "hex_capture.h"
#include "status_mapping.h"

namespace vrx {
namespace {

// Bits of the flags byte. The table sets them singly and together, because which one wins depends
// on the main status.
constexpr uint8_t A = 0x20, B = 0x40;
constexpr uint16_t kRaid5 = 5, kNone = 0xFFFF, kSpare = 0xFE;
// Stands for an empty optional in the expected columns, which works because no row expects a real
// status of -1.
constexpr int kKeep = -1;

// One input of MapStatusBytes with its expected result. The number that opens the row text is the
// mapping rule the row exercises.
struct StatusCase {
    const char* row;
    uint8_t display, flags, main, sub;
    uint16_t raidType;
    int devStatus, devSubStatus;  // kKeep: not set
};

// With neither A nor B set, the display byte and the RAID type decide and main and sub are
// ignored, hence their filler 9s. Row 7's flags 0x9F are all bits except 0x20 and 0x40, so the
// other bits must not select a flag rule. With a flag set, main and sub decide; if both are 0 the
// display byte counts again, and 7 gives sub-status 15.
const StatusCase kStatusCases[] = {
    {"1 raid, D=2", 2, 0, 9, 9, kRaid5, 4, kKeep},
    {"2 raid, D=7", 7, 0, 9, 9, kRaid5, 4, 15},
    {"3 raid, D=3", 3, 0, 9, 9, kRaid5, 1, kKeep},
    {"4 plain, D=2", 2, 0, 9, 9, kNone, 3, kKeep},
    {"5 plain, D=7", 7, 0, 9, 9, kNone, 3, 15},
    {"5 hot spare maps as plain", 7, 0, 9, 9, kSpare, 3, 15},
    {"6 plain, D=3", 3, 0, 9, 9, kNone, 5, kKeep},
    {"6 hot spare, D=3", 3, 0, 0, 0, kSpare, 5, kKeep},
    {"7 other D", 5, 0x9F, 1, 1, kRaid5, kKeep, kKeep},
    {"8 B, M=4, S=1", 0, B, 4, 1, kNone, 5, kKeep},
    {"8 B, M=4, S=2", 0, B, 4, 2, kNone, 5, kKeep},
    {"9 B, M=4, S=3", 0, B, 4, 3, kNone, 3, kKeep},
    {"10 B, M=3", 0, B, 3, 0, kNone, 3, kKeep},
    {"11 B, M=2", 0, B, 2, 7, kNone, 2, kKeep},
    {"11 both flags, M=2: B wins", 0, A | B, 2, 0, kNone, 2, kKeep},
    {"12 A, M=4, S=4", 0, A, 4, 4, kNone, 1, kKeep},
    {"12 A, M=4, S=5", 0, A, 4, 5, kNone, 1, kKeep},
    {"13 A, M=4, S=6", 0, A, 4, 6, kNone, 4, kKeep},
    {"9 both flags, M=4, S=5: B wins", 0, A | B, 4, 5, kNone, 3, kKeep},
    {"14 A, M=1", 0, A, 1, 0, kNone, 1, kKeep},
    {"14 A, M=2", 0, A, 2, 3, kNone, 1, kKeep},
    {"14 both flags, M=1", 0, A | B, 1, 0, kNone, 1, kKeep},
    {"15 B alone, M=1", 0, B, 1, 0, kNone, kKeep, kKeep},
    {"15 A, M=127", 0, A, 127, 0, kNone, kKeep, kKeep},
    {"15 A, M=8, S=1", 0, A, 8, 1, kNone, kKeep, kKeep},
    {"15 A, M=0, S=3", 0, A, 0, 3, kNone, kKeep, kKeep},
    {"16 B, idle, D=7", 7, B, 0, 0, kNone, 3, 15},
    {"16 both flags, idle, D=7: B wins", 7, A | B, 0, 0, kRaid5, 3, 15},
    {"17 A, idle, D=7", 7, A, 0, 0, kNone, 4, 15},
    {"18 A, idle, D=5", 5, A, 0, 0, kRaid5, 0, kKeep},
    {"18 B, idle, D=0", 0, B, 0, 0, kNone, 0, kKeep},
};

TEST(StatusMappingTest, EveryRowAndItsPrecedence) {
    for (const StatusCase& c : kStatusCases) {
        SCOPED_TRACE(c.row);
        const MappedDeviceStatus mapped = MapStatusBytes({c.display, c.flags, c.main, c.sub, c.raidType});
        EXPECT_EQ(mapped.devStatus.value_or(kKeep), c.devStatus);
        EXPECT_EQ(mapped.devSubStatus.value_or(kKeep), c.devSubStatus);
    }
}

TEST(DeviceRecordTest, CapacityInMegabytes) {
    struct Case {
        uint32_t lastBlock, blockSize;
        int32_t megabytes;
    } cases[] = {
        {4194303, 512, 2048},
        {4194303, 4096, 16384},
        {2047, 512, 1},
        {2046, 512, 0},
        {4194303, 0x3FFFF, 2048 * 0x1FF},
        {0xFFFFFFFF, 512, 2097152},          // 2 TiB: the block count needs 33 bits
        {0x7FFFFFFF, 0x1FFFE00, INT32_MAX},  // the product needs 36 bits
        {0xFFFFFFFF, 0xFFFFFFFF, INT32_MAX},
        {0x0FFFFFFF, 0x800000, INT32_MAX},  // 131072 x 16384 is 2^31, one more than a Java int holds
        {0x0FFFFFFF, 0x7FFE00, 131072 * 16383},
    };
    // The block count is lastBlock + 1, 2048 blocks of 512 bytes make a megabyte, and the block
    // size counts in whole units of 512. So 4194303 x 4096 is 4194304 / 2048 x 8 = 16384, and
    // 0x3FFFF counts as 0x1FF units. Results above INT32_MAX are clamped to it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lastBlock << " x " << c.blockSize);
        EXPECT_EQ(CapacityMegabytes(c.lastBlock, c.blockSize), c.megabytes);
    }
}

TEST(DeviceRecordTest, GeometryPageAfterTheBlockDescriptors) {
    // The capture has an 8-byte block descriptor; the page is moved behind other lengths.
    const DiskGeometry captured = ParseGeometryPage(ByteView(vrxtest::GeometryModeData(8)));
    EXPECT_EQ(captured.cylinders, 4161u);
    EXPECT_EQ(captured.heads, 16u);
    EXPECT_EQ(captured.rotationRate, 7200u);
    EXPECT_EQ(ParseGeometryPage(ByteView(vrxtest::GeometryModeData(0))).heads, 16u);
    // The 4-byte mode header, 38 descriptor bytes and the 22 page bytes needed add up to 64, the
    // last end accepted. One descriptor byte more yields an all-zero geometry.
    EXPECT_EQ(ParseGeometryPage(ByteView(vrxtest::GeometryModeData(38))).rotationRate, 7200u);  // ends at byte 64
    const DiskGeometry outside = ParseGeometryPage(ByteView(vrxtest::GeometryModeData(39)));
    EXPECT_EQ(outside.heads, 0u);
    EXPECT_EQ(outside.cylinders, 0u);
    // The page would start at 4 + 255 = 259; a sum kept in eight bits would wrap to 3 and read
    // inside the data.
    EXPECT_EQ(ParseGeometryPage(ByteView(vrxtest::GeometryModeData(255))).rotationRate, 0u);
    // Mode data shorter than the page's end gives nothing either.
    const std::vector<uint8_t> cut = vrxtest::GeometryModeData(8);
    // Behind the 8-byte descriptor the needed bytes end at 4 + 8 + 22 = 34, so 33 is one short.
    EXPECT_EQ(ParseGeometryPage(ByteView(cut.data(), 33)).heads, 0u);
}

}  // namespace
}  // namespace vrx
