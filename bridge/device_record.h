// The 196-byte device information record: the MSG_GET_INFO reply for a device, which the device,
// enclosure, array and event methods read.
#pragma once

#include <array>
#include <cstdint>

#include "byte_view.h"
#include "engine_connection.h"

namespace vrx {

namespace device {
inline constexpr uint32_t kRecordSize = 196;
// The fields the bridge reads: offset, then width and content.
inline constexpr size_t kTag = 0;                 // u32  tag of the device
inline constexpr size_t kType = 4;                // u16  SCSI peripheral device type
inline constexpr size_t kAttributes = 6;          // u16  attribute flags (has RAID parent, protected)
inline constexpr size_t kDisplayStatus = 8;       // u8   display status
inline constexpr size_t kStatusFlags = 9;         // u8   status flags
inline constexpr size_t kMainStatus = 10;         // u8   main status
inline constexpr size_t kSubStatus = 11;          // u8   sub status
inline constexpr size_t kAddrHba = 12;            // u8   controller number of the address
inline constexpr size_t kAddrBus = 13;            // u8   bus (channel)
inline constexpr size_t kAddrId = 14;             // u8   SCSI ID
inline constexpr size_t kAddrLun = 15;            // u8   logical unit
inline constexpr size_t kManagerTag = 18;         // u32  tag of the managing object
inline constexpr size_t kVendor = 26;             // 9    vendor identification text
inline constexpr size_t kProduct = 35;            // 17   product identification text
inline constexpr size_t kFirmware = 52;           // 32   firmware revision text
inline constexpr size_t kXferSpeed = 84;          // u16  transfer speed
inline constexpr size_t kBlockSize = 86;          // u32  block size in bytes
inline constexpr size_t kHostLastBlock = 90;      // u32  last block the host can use
inline constexpr size_t kLastBlock = 94;          // u32  last block of the device
inline constexpr size_t kName = 104;              // 18   device name text
inline constexpr size_t kPartition = 122;         // u32  operating-system partition indicator
inline constexpr size_t kRaidType = 126;          // u16  RAID type
inline constexpr size_t kStripeSize = 132;        // u32  stripe size in 512-byte blocks
inline constexpr size_t kRaidParentTag = 144;     // u32  tag of the RAID parent
inline constexpr size_t kNumStripes = 152;        // u32  number of stripes
inline constexpr size_t kCapabilities = 156;      // u16  capability flags
inline constexpr size_t kHbaIndex = 158;          // u16  controller index
inline constexpr size_t kHbaTag = 166;            // u32  tag of the controller
inline constexpr size_t kBusFlags = 170;          // u32  bus flags (bit 0: wide)
inline constexpr size_t kBusSpeed = 174;          // u16  bus speed
inline constexpr size_t kAltHostLastBlock = 178;  // u32  alternative last host block; 0 when not given
// Widths of the text fields.
inline constexpr size_t kVendorWidth = 9, kProductWidth = 17, kFirmwareWidth = 32, kNameWidth = 18;

inline constexpr uint16_t kTypeDisk = 0, kTypeEnclosureServices = 13;
inline constexpr uint16_t kHasRaidParent = 0x4000, kProtected = 0x8000;
inline constexpr uint16_t kSmartCapable = 0x0004, kSafteProcessor = 0x0020, kSesProcessor = 0x0040;
inline constexpr uint16_t kRaidNone = 0xFFFF, kRaidHotSpare = 0xFE, kRaidSpecial = 0xFF;
}  // namespace device

// A device record taken out of a reply; bytes the reply did not provide are zero.
struct DeviceRecord {
    std::array<uint8_t, device::kRecordSize> bytes{};

    ByteView view() const { return ByteView(bytes); }
    uint32_t tag() const { return view().U32(device::kTag); }
    uint16_t raidType() const { return view().U16(device::kRaidType); }
};

// Sends MSG_GET_INFO for `tag` and takes the 196-byte record out of the reply. False when the
// engine fails or the connection holds no reply record.
bool GetDeviceRecord(EngineTag tag, DeviceRecord& record);

}  // namespace vrx
