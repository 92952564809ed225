// Reply records of controllers, each from its own layout table below: the controller record
// (MSG_GET_INFO), the settings record, the battery record, the temperature record and the memory
// bank values.
#pragma once

#include "bytes.h"
#include "model.h"

namespace vrxsim {

namespace controller_record {
inline constexpr size_t kSize = 196;
inline constexpr size_t kTag = 0;                  // u32
inline constexpr size_t kObjectType = 4;           // u16
inline constexpr size_t kFlags = 6;                // u16, bit 3 DMA
inline constexpr size_t kStateFlags = 9;           // u8, bit 2 alarm sounding
inline constexpr size_t kNumber = 12;              // u8
inline constexpr size_t kVendor = 26;              // text, 9 bytes
inline constexpr size_t kProduct = 35;             // text, 17 bytes
inline constexpr size_t kFirmware = 52;            // text, 31 bytes
inline constexpr size_t kUpperChannel = 83;        // u8
inline constexpr size_t kLowerChannel = 87;        // u8
inline constexpr size_t kRebuildRate = 90;         // u16
inline constexpr size_t kIoAddress = 102;          // u32; an ISA controller's u16 at 104
inline constexpr size_t kIsaIoAddress = 104;       // u16
inline constexpr size_t kDriverNumber = 106;       // u16
inline constexpr size_t kInterrupt = 114;          // u16
inline constexpr size_t kModuleList = 116;         // u16
inline constexpr size_t kMemorySize = 118;         // u32
inline constexpr size_t kBusSpeedText = 126;       // text, 4 bytes
inline constexpr size_t kHostBusType = 130;        // u8
inline constexpr size_t kMemoryBank = 134;         // u8
inline constexpr size_t kFeatures = 140;           // u32
inline constexpr size_t kChannels012 = 148;        // 3 x 6-byte channel descriptors
inline constexpr size_t kFreeRaidEntries = 174;    // u16
inline constexpr size_t kMaxComponents = 180;      // u16
inline constexpr size_t kChannel3 = 182;           // 6-byte channel descriptor
inline constexpr size_t kHostBusDescriptor = 194;  // u8

inline constexpr size_t kVendorWidth = 9, kProductWidth = 17, kFirmwareWidth = 31, kBusSpeedTextWidth = 4;
inline constexpr uint16_t kDma = 0x0008;
inline constexpr uint8_t kAlarmSounding = 0x04;
inline constexpr uint32_t kNoAlarm = 0x01000000, kManualJbod = 0x02000000;
inline constexpr uint8_t kIsa = 0;

// Channel descriptor: u16 flags, u16 reserved, u8 speed, u8 own ID.
inline constexpr uint16_t kChannelQueueing = 0x0010, kChannelExternalCable = 0x0020, kChannelWide = 0x0040,
                          kChannelDifferential = 0x0080, kChannelFibre = 0x0100, kChannelAutoTermination = 0x0200,
                          kChannelAta = 0x1000;
}  // namespace controller_record

// The 120-byte battery record.
namespace battery_record {
inline constexpr size_t kSize = 120;
inline constexpr size_t kStatus = 0, kCurrent = 4, kVoltage = 8, kDesignCapacity = 12, kFullChargeCapacity = 16,
                        kRemainingCapacity = 20, kRemainingTime = 24, kMaxRemainingTime = 28, kTemperature = 32,
                        kCycleCount = 36, kHwDesignVersion = 40;  // u32 each
inline constexpr size_t kManufactured = 44;                       // u8 day, month, year
inline constexpr size_t kFlags = 47;                              // u8
inline constexpr size_t kWriteThruThreshold = 48, kPredictiveFailureThreshold = 52, kThresholdEnable = 60;
inline constexpr size_t kMaintained = 64, kCalibrated = 68;  // u8 day, month, year
inline constexpr size_t kChemistry = 72, kManufacturer = 88, kName = 104, kTextWidth = 16;
}  // namespace battery_record

inline constexpr size_t kTemperatureRecordSize = 48;

Bytes controllerRecord(const Controller& controller);
// The battery as it stands at `nowMs`, a calibration's progress included.
Bytes batteryRecord(const Battery& battery, uint64_t nowMs);
Bytes temperatureRecord(uint32_t temperature);
Bytes memoryBanksRecord(const std::array<uint32_t, 4>& banks);

}  // namespace vrxsim
