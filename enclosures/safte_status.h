// The SAF-TE status of one enclosure: standard INQUIRY data and the processor's READ BUFFER
// buffers 00h to 04h, collected through the pass-through message into one record.
#pragma once

#include <array>
#include <cstdint>

#include "byte_view.h"
#include "engine_connection.h"

namespace vrx {

namespace safte {
inline constexpr uint32_t kInquirySize = 54;
inline constexpr size_t kConfigurationSize = 319;
inline constexpr size_t kUsageStatsSize = 271;
inline constexpr size_t kMaxItems = 255;
// Bytes of the enclosure configuration (buffer 00h).
inline constexpr size_t kFanCount = 0, kPowerSupplyCount = 1, kSlotCount = 2, kDoorLockInstalled = 3, kSensorCount = 4,
                        kAlarmInstalled = 5, kTemperatureFlags = 6;
inline constexpr uint8_t kCelsius = 0x80;
// Bytes of the INQUIRY data.
inline constexpr size_t kEnclosureId = 36, kEnclosureType = 44, kEnclosureTypeWidth = 6, kTypeVersion = 50,
                        kTypeVersionWidth = 4;
}  // namespace safte

using SafteInquiry = std::array<uint8_t, safte::kInquirySize>;

// What the buffers delivered; a field whose buffer was not delivered is zero.
struct SafteStatus {
    std::array<uint8_t, safte::kConfigurationSize> configuration;
    std::array<uint8_t, safte::kMaxItems> fans;
    std::array<uint8_t, safte::kMaxItems> powerSupplies;
    std::array<uint8_t, safte::kMaxItems> slotIds;
    uint8_t doorLock;
    uint8_t speaker;
    std::array<uint8_t, safte::kMaxItems> temperatures;
    // Buffer 02h as received; the power-on time and the power cycles are its first two 32-bit
    // values, big-endian there (read them with PowerOnTime and PowerCycles).
    std::array<uint8_t, safte::kUsageStatsSize> usageStats;
    std::array<uint16_t, safte::kMaxItems> insertCounts;  // turned from big-endian
    std::array<std::array<uint8_t, 4>, safte::kMaxItems> slotStates;

    uint8_t Count(size_t configurationByte) const { return configuration[configurationByte]; }
    uint32_t PowerOnTime() const;
    uint32_t PowerCycles() const;
    // The 4 status bytes of a slot as one value, the first byte least significant.
    uint32_t SlotState(size_t slot) const;
};

// Clears both areas, then sends INQUIRY and READ BUFFER 00h to 04h to `tag` through `eng`. False when INQUIRY or
// buffer 00h is refused by the engine; a later refused buffer leaves its fields zero.
bool SafteQuery(SafteStatus& status, SafteInquiry& inquiry, EngineTag tag);

}  // namespace vrx
