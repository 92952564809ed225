// The controller record's derived values: host bus tables, I/O address forms, channel count and
// descriptors, the ECC rule, the memory bank fallback and the termination state.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "controller_record.h"

namespace vrx {
namespace {

using Record = std::array<uint8_t, 196>;

struct HostBusCase {
    uint8_t descriptor, hostBusType;
    const char* typeText;
    int speed;
};

const HostBusCase kHostBusCases[] = {
    {0x00, 2, "PCI", -1},
    {0x00, 0, "ISA", -1},
    {0x00, 1, "EISA", -1},
    {0x06, 7, "PCI", -1},  // low nibble outside 1..5: no kind
    {0x80, 2, "PCI", -1},  // a width without a kind
    {0x01, 2, "PCI-33, 32", 132},
    {0x42, 2, "PCI-66, 32", 264},  // width code 1 named explicitly
    {0x83, 2, "PCI-100, 64", 800},
    {0x84, 2, "PCI-X, 64", 1064},
    {0xC4, 0, "PCI-X, 128", 2128},  // the kind wins over the ISA bus type
    {0xC5, 1, "Infiniband, 128", 2128},
};

TEST(HostBusTest, KindWidthSpeedAndTypeText) {
    for (const HostBusCase& c : kHostBusCases) {
        const HostBus bus = DescribeHostBus(c.descriptor, c.hostBusType);
        EXPECT_EQ(std::string(bus.typeText), c.typeText) << int{c.descriptor};
        EXPECT_EQ(bus.speed, c.speed) << int{c.descriptor};
    }
}

Record RecordWith(std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
    Record record{};
    for (const auto& [offset, value] : bytes) record[offset] = value;
    return record;
}

TEST(ControllerRecordTest, IoAddressFormByHostBusType) {
    // u32 at 102 is 5678_1234h, so the u16 at 104 is 5678h.
    const std::initializer_list<std::pair<size_t, uint8_t>> address = {
        {102, 0x34}, {103, 0x12}, {104, 0x78}, {105, 0x56}};
    struct Case {
        uint8_t hostBusType;
        uint32_t expected;
    } cases[] = {{0, 0x5678}, {1, 0x1234}, {2, 0x56781234}, {9, 0x56781234}};
    for (const Case& c : cases) {
        Record record = RecordWith(address);
        record[130] = c.hostBusType;
        EXPECT_EQ(IoAddress(ByteView(record)), c.expected) << int{c.hostBusType};
    }
}

TEST(ControllerRecordTest, ChannelCountIsComputedInEightBits) {
    struct Case {
        uint8_t upper, lower, count;
    } cases[] = {{2, 0, 3}, {3, 0, 4}, {5, 1, 5}, {0, 0, 1}, {0, 1, 0}, {0, 2, 255}};
    for (const Case& c : cases) {
        const Record record = RecordWith({{83, c.upper}, {87, c.lower}});
        EXPECT_EQ(ChannelCount(ByteView(record)), c.count) << int{c.upper} << "-" << int{c.lower};
    }
}

TEST(ControllerRecordTest, DescriptorsOfChannelsZeroToThree) {
    const Record record = RecordWith({{148 + 4, 10}, {154 + 4, 11}, {160 + 4, 12}, {182 + 4, 13}, {166 + 4, 99}});
    for (unsigned c = 0; c < 4; ++c) {
        const ByteView d = ChannelDescriptor(ByteView(record), c);
        EXPECT_EQ(d.size(), 6u);
        EXPECT_EQ(d.U8(channel::kSpeed), 10 + c) << c;
    }
    EXPECT_EQ(ChannelDescriptor(ByteView(record), 4).size(), 0u);
    // A record cut inside channel 3's descriptor gives only the bytes it has.
    EXPECT_EQ(ChannelDescriptor(ByteView(record.data(), 185), 3).size(), 3u);
    EXPECT_EQ(ChannelDescriptor(ByteView(record.data(), 100), 0).size(), 0u);
}

TEST(ControllerRecordTest, EccNeedsBitSevenInEveryNonzeroBank) {
    struct Case {
        MemoryBanks banks;
        bool ecc;
    } cases[] = {
        {{0, 0, 0, 0}, false},     {{0x80, 0, 0x81, 0}, true}, {{0x80, 0x01, 0, 0}, false},
        {{0, 0, 0, 0x1080}, true}, {{0x100, 0, 0, 0}, false},  // bit 7 of the whole value, not of a byte above it
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasEccMemory(c.banks), c.ecc) << c.banks[0] << " " << c.banks[1] << " " << c.banks[2];
}

// Bytes 135..137 are not the other banks' values: byte 134 serves for all four.
TEST(ControllerRecordTest, FallbackBanksTakeByte134ForEachBank) {
    const Record record = RecordWith({{134, 0x88}, {135, 0x81}, {136, 0x82}, {137, 0x83}});
    EXPECT_EQ(FallbackMemoryBanks(ByteView(record)), (MemoryBanks{0x88, 0x88, 0x88, 0x88}));
}

TEST(TerminationStateTest, MasksAtTheBitOfTheChannelCount) {
    struct Case {
        const char* what;
        uint8_t channels, a, b, c;
        int state;
    } cases[] = {
        {"B has the bit", 3, 0x00, 0x08, 0x00, 0},
        {"B wins over A and C", 3, 0x08, 0x08, 0x08, 0},
        {"A and C have it", 3, 0x08, 0x00, 0x08, 1},
        {"only A", 3, 0x08, 0x00, 0x00, 2},
        {"only C", 3, 0x00, 0x00, 0x08, 2},
        {"another channel's bit", 3, 0x04, 0x04, 0x04, 2},
        {"seven channels", 7, 0x80, 0x00, 0x80, 1},
        {"eight channels have no bit", 8, 0xFF, 0xFF, 0xFF, 2},
        {"more than eight", 200, 0xFF, 0xFF, 0xFF, 2},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 128> settingsRecord{};
        settingsRecord[19] = c.a;
        settingsRecord[20] = c.b;
        settingsRecord[40] = c.c;
        EXPECT_EQ(TerminationState(ByteView(settingsRecord), c.channels), c.state) << c.what;
    }
}

}  // namespace
}  // namespace vrx
