/*
 * Decodes values from raw controller and settings records. The functions keep no state between
 * calls: each works only from its arguments, so they can be called in any order. Small helpers
 * first reduce the packed bus byte to codes that are valid table positions, and DescribeHostBus
 * then looks up names and numbers with them.
 */
#include "controller_record.h"

#include <cstdio>

namespace vrx {

namespace {

struct BusKind {
    const char* name;
    int clockMhz;
};
// Indexed by bus kind minus 1, so the order matters and the length must match the upper limit in
// BusKindOf.
constexpr BusKind kBusKinds[] = {{"PCI-33", 33}, {"PCI-66", 66}, {"PCI-100", 100}, {"PCI-X", 133}, {"Infiniband", 133}};

struct BusWidth {
    const char* suffix;
    int bytes;
};
constexpr BusWidth kBusWidths[] = {{", 32", 4}, {", 64", 8}, {", 128", 16}};

uint8_t BusKindOf(uint8_t descriptor) {
    const uint8_t kind = descriptor & 0x0F;
    return kind >= 1 && kind <= 5 ? kind : 0;
}

// Codes 0 and 1 both give 1, so the result minus 1 is a valid index into kBusWidths.
uint8_t WidthCodeOf(uint8_t descriptor) {
    const uint8_t code = descriptor >> 6;
    return code == 2 || code == 3 ? code : 1;
}

const char* PlainBusName(uint8_t hostBusType) {
    if (hostBusType == controller::kIsa) return "ISA";
    if (hostBusType == controller::kEisa) return "EISA";
    return "PCI";
}

}  // namespace

uint8_t ChannelCount(ByteView record) {
    return static_cast<uint8_t>(record.U8(controller::kUpperChannel) - record.U8(controller::kLowerChannel) + 1);
}

ByteView ChannelDescriptor(ByteView record, unsigned channel) {
    if (channel >= controller::kDescribedChannels) return {};
    // Channel 3 lies apart: channel 2 ends at byte 166, channel 3 starts at 182.
    const size_t offset =
        channel < 3 ? controller::kChannels012 + controller::kDescriptorSize * channel : controller::kChannel3;
    if (offset >= record.size()) return {};
    // A record that ends inside a descriptor yields a shortened view, not an empty one.
    const size_t room = record.size() - offset;
    return ByteView(record.data() + offset, room < controller::kDescriptorSize ? room : controller::kDescriptorSize);
}

HostBus DescribeHostBus(uint8_t descriptor, uint8_t hostBusType) {
    HostBus bus;
    bus.kind = BusKindOf(descriptor);
    bus.width = WidthCodeOf(descriptor);
    if (bus.kind == 0) {
        std::snprintf(bus.typeText, sizeof bus.typeText, "%s", PlainBusName(hostBusType));
        return bus;
    }
    const BusKind& kind = kBusKinds[bus.kind - 1];
    const BusWidth& width = kBusWidths[bus.width - 1];
    bus.speed = kind.clockMhz * width.bytes;
    // Descriptor 0x82 gives "PCI-66, 64" and speed 66 * 8 = 528. The longest text, "Infiniband,
    // 128", fills typeText exactly with its terminator.
    std::snprintf(bus.typeText, sizeof bus.typeText, "%s%s", kind.name, width.suffix);
    return bus;
}

uint32_t IoAddress(ByteView record) {
    switch (record.U8(controller::kHostBusType)) {
        case controller::kIsa: return record.U16(controller::kIsaIoAddress);
        case controller::kEisa: return record.U16(controller::kIoAddress);
        default: return record.U32(controller::kIoAddress);
    }
}

MemoryBanks FallbackMemoryBanks(ByteView record) {
    MemoryBanks banks;
    banks.fill(record.U8(controller::kMemoryBankByte));
    return banks;
}

bool HasEccMemory(const MemoryBanks& banks) {
    bool anyBank = false;
    for (const uint32_t bank : banks) {
        if (bank == 0) continue;
        if ((bank & 0x80) == 0) return false;
        anyBank = true;
    }
    return anyBank;
}

int TerminationState(ByteView settingsRecord, uint8_t channelCount) {
    // Two channels test bit 0x04. With eight or more the mask is 0, so both tests fail and the
    // result is 2.
    const uint8_t bit = channelCount < 8 ? static_cast<uint8_t>(1u << channelCount) : 0;
    if (settingsRecord.U8(settings::kTerminationB) & bit) return 0;
    if ((settingsRecord.U8(settings::kTerminationA) & bit) && (settingsRecord.U8(settings::kTerminationC) & bit))
        return 1;
    return 2;
}

}  // namespace vrx
