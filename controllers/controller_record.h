// The controller information record (the MSG_GET_INFO reply for a controller), the controller
// settings record (MSG_GET_NV_INFO), the battery record (MSG_GET_BATTERY_INFO) as a table of its
// fields, and the values the
// bridge derives from them: channel count and descriptors, host bus kind, width, speed and type
// text, termination state and the ECC rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "byte_view.h"

namespace vrx {

namespace controller {
// The fields the bridge reads: offset, then width and content.
inline constexpr size_t kTag = 0;                  // u32  tag of the controller
inline constexpr size_t kType = 4;                 // u16  object type
inline constexpr size_t kFlags = 6;                // u16  flags (bit 3: DMA)
inline constexpr size_t kStateFlags = 9;           // u8   state flags (bit 2: the alarm is sounding)
inline constexpr size_t kNumber = 12;              // u8   controller number
inline constexpr size_t kVendor = 26;              // 9    vendor identification text
inline constexpr size_t kProduct = 35;             // 17   product identification text
inline constexpr size_t kProductFifth = 39;        // u8   fifth character of the product text
inline constexpr size_t kFirmware = 52;            // 31   firmware revision text
inline constexpr size_t kUpperChannel = 83;        // u8   upper channel bound
inline constexpr size_t kLowerChannel = 87;        // u8   lower channel bound
inline constexpr size_t kRebuildRate = 90;         // u16  rebuild rate
inline constexpr size_t kIoAddress = 102;          // u32  I/O address (low 16 bits on EISA)
inline constexpr size_t kIsaIoAddress = 104;       // u16  I/O address of an ISA controller
inline constexpr size_t kDriverNumber = 106;       // u16  the driver's number for the controller
inline constexpr size_t kInterrupt = 114;          // u16  interrupt (bits 0..3: its number)
inline constexpr size_t kModuleList = 116;         // u16  module list
inline constexpr size_t kMemorySize = 118;         // u32  memory size
inline constexpr size_t kHostBusSpeedText = 126;   // 4    host bus speed text
inline constexpr size_t kHostBusType = 130;        // u8   0 ISA, 1 EISA, otherwise PCI
inline constexpr size_t kMemoryBankByte = 134;     // u8   memory bank byte
inline constexpr size_t kFeatures = 140;           // u32  feature flags
inline constexpr size_t kChannels012 = 148;        // 3 x 6 channel descriptors of channels 0..2
inline constexpr size_t kFreeRaidEntries = 174;    // u16  free RAID table entries
inline constexpr size_t kMaxComponents = 180;      // u16  maximum number of components
inline constexpr size_t kChannel3 = 182;           // 6    channel descriptor of channel 3
inline constexpr size_t kHostBusDescriptor = 194;  // u8  bits 0..3 bus kind, bits 6..7 width code

inline constexpr size_t kVendorWidth = 9, kProductWidth = 17, kFirmwareWidth = 31, kHostBusSpeedWidth = 4;

inline constexpr uint16_t kDma = 0x0008;
inline constexpr uint8_t kAlarmSounding = 0x04;
inline constexpr uint32_t kNoAlarm = 0x01000000, kManualJbod = 0x02000000;
inline constexpr uint8_t kIsa = 0, kEisa = 1;

// The channels that have a descriptor in the record.
inline constexpr unsigned kDescribedChannels = 4;
inline constexpr size_t kDescriptorSize = 6;
}  // namespace controller

// Channel descriptor flags (u16 at descriptor offset 0), speed (byte 4) and own ID (byte 5).
namespace channel {
inline constexpr uint16_t kCommandQueueing = 0x0010, kExternalCable = 0x0020, kWide = 0x0040, kDifferential = 0x0080,
                          kFibre = 0x0100, kAutoTermination = 0x0200, kAta = 0x1000;
inline constexpr size_t kFlags = 0, kSpeed = 4, kOwnId = 5;
}  // namespace channel

namespace settings {
inline constexpr uint32_t kRecordSize = 128;
inline constexpr size_t kTerminationA = 19, kTerminationB = 20, kTerminationC = 40;
inline constexpr size_t kAlarm = 49;     // bit 1: the audible alarm is disabled
inline constexpr size_t kAdvisory = 51;  // bits 3 and 4: advisory on
inline constexpr size_t kSerialNumber = 112, kSerialNumberWidth = 16;
inline constexpr uint8_t kAlarmDisabled = 0x02, kAdvisoryOn = 0x18;
}  // namespace settings

namespace battery {
inline constexpr uint32_t kRecordSize = 120;
inline constexpr size_t kTextWidth = 16;

enum class FieldKind { U32, U8, Text };
struct Field {
    const char* name;  // of the BatteryInfo field, and of the record's field
    size_t offset;
    FieldKind kind;
};

// The record's fields in the order BatteryInfo's are set: u32 as zero-extended longs, u8 as bytes,
// 16-byte texts.
inline constexpr Field kFields[] = {
    {"flags", 47, FieldKind::U8},  // bit 0: the cache is forced to write-through
    {"status", 0, FieldKind::U32},
    {"current", 4, FieldKind::U32},
    {"voltage", 8, FieldKind::U32},
    {"designCapacity", 12, FieldKind::U32},
    {"fullChargeCapacity", 16, FieldKind::U32},
    {"remainingCapacity", 20, FieldKind::U32},
    {"remainingTime", 24, FieldKind::U32},
    {"maxRemainingTime", 28, FieldKind::U32},
    {"temperature", 32, FieldKind::U32},
    {"maintenanceCycleCount", 36, FieldKind::U32},
    {"hwDesignVersion", 40, FieldKind::U32},
    {"manufactureDay", 44, FieldKind::U8},
    {"manufactureMonth", 45, FieldKind::U8},
    {"manufactureYear", 46, FieldKind::U8},
    {"writeThruThreshold", 48, FieldKind::U32},
    {"predictiveFailureThreshold", 52, FieldKind::U32},
    {"thresholdEnable", 60, FieldKind::U32},
    {"maintenanceDay", 64, FieldKind::U8},
    {"maintenanceMonth", 65, FieldKind::U8},
    {"maintenanceYear", 66, FieldKind::U8},
    {"initCalibDay", 68, FieldKind::U8},
    {"initCalibMonth", 69, FieldKind::U8},
    {"initCalibYear", 70, FieldKind::U8},
    {"deviceChemistry", 72, FieldKind::Text},
    {"manufacturerName", 88, FieldKind::Text},
    {"deviceName", 104, FieldKind::Text},
};

constexpr size_t WidthOf(FieldKind kind) { return kind == FieldKind::U32 ? 4 : kind == FieldKind::U8 ? 1 : kTextWidth; }
constexpr bool FieldsLieInTheRecord() {
    for (const Field& field : kFields) {
        if (field.offset + WidthOf(field.kind) > kRecordSize) return false;
    }
    return true;
}
static_assert(FieldsLieInTheRecord());

// The offset of the field `name`; a name the table lacks does not compile.
consteval size_t OffsetOf(std::string_view name) {
    for (const Field& field : kFields) {
        if (name == field.name) return field.offset;
    }
    throw "no such battery field";
}

inline constexpr size_t kFlags = OffsetOf("flags");
inline constexpr uint8_t kForcedWriteThrough = 0x01;
}  // namespace battery

inline constexpr uint32_t kTemperatureRecordSize = 48;
inline constexpr unsigned kMemoryBanks = 4;
using MemoryBanks = std::array<uint32_t, kMemoryBanks>;

// (upper bound - lower bound + 1) in 8 bits.
uint8_t ChannelCount(ByteView record);
// The descriptor of channel 0..3; empty for any other channel.
ByteView ChannelDescriptor(ByteView record, unsigned channel);

// The host bus as the descriptor byte (offset 194) and the bus type byte (offset 130) tell it.
struct HostBus {
    uint8_t kind = 0;   // 1..5, or 0 when not given
    uint8_t width = 1;  // width code 1, 2 or 3
    int speed = -1;     // clock x bytes, -1 without a kind
    char typeText[16] = {};
};
HostBus DescribeHostBus(uint8_t descriptor, uint8_t hostBusType);

// ISA: u16 at 104; EISA: the low 16 bits of the u32 at 102; otherwise the whole u32 at 102.
uint32_t IoAddress(ByteView record);

// Bank values when MSG_GET_MEMORY_BANKS fails: the record's one memory bank byte, for each of the
// four banks.
MemoryBanks FallbackMemoryBanks(ByteView record);

// True when at least one bank is nonzero and every nonzero bank has bit 7 set.
bool HasEccMemory(const MemoryBanks& banks);

// 0 when settings byte 20 has the bit of the channel count; else 1 when bytes 19 and 40 both have
// it; else 2. Eight or more channels have no bit.
int TerminationState(ByteView settingsRecord, uint8_t channelCount);

}  // namespace vrx
