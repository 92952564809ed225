// Reply records the engine writes, each from its own layout table below.
#pragma once

#include "bytes.h"
#include "model.h"

#include <vector>

namespace vrxsim {

// The 196-byte device record answered to MSG_GET_INFO for a disk, hot spare, enclosure processor
// or array (presented as a logical disk).
namespace device_record {
inline constexpr size_t kSize = 196;
inline constexpr size_t kTag = 0;            // u32
inline constexpr size_t kDeviceType = 4;     // u16
inline constexpr size_t kAttributes = 6;     // u16
inline constexpr size_t kDisplayStatus = 8;  // u8, then flags, main, sub
inline constexpr size_t kStatusFlags = 9;
inline constexpr size_t kMainStatus = 10;
inline constexpr size_t kSubStatus = 11;
inline constexpr size_t kAddressHba = 12;  // u8 each: hba, bus, id, lun
inline constexpr size_t kAddressBus = 13;
inline constexpr size_t kAddressId = 14;
inline constexpr size_t kAddressLun = 15;
inline constexpr size_t kManagerTag = 18;  // u32
inline constexpr size_t kVendor = 26;      // text, 9 bytes
inline constexpr size_t kVendorWidth = 9;
inline constexpr size_t kProduct = 35;  // text, 17 bytes
inline constexpr size_t kProductWidth = 17;
inline constexpr size_t kFirmware = 52;  // text, 32 bytes
inline constexpr size_t kFirmwareWidth = 32;
inline constexpr size_t kTransferSpeed = 84;  // u16
inline constexpr size_t kBlockSize = 86;      // u32
inline constexpr size_t kHostLastBlock = 90;  // u32
inline constexpr size_t kLastBlock = 94;      // u32
inline constexpr size_t kName = 104;          // text, 18 bytes
inline constexpr size_t kNameWidth = 18;
inline constexpr size_t kPartition = 122;         // u32
inline constexpr size_t kRaidType = 126;          // u16
inline constexpr size_t kStripeSize = 132;        // u32
inline constexpr size_t kParentTag = 144;         // u32
inline constexpr size_t kNumStripes = 152;        // u32
inline constexpr size_t kCapabilities = 156;      // u16
inline constexpr size_t kControllerIndex = 158;   // u16
inline constexpr size_t kControllerTag = 166;     // u32
inline constexpr size_t kBusFlags = 170;          // u32
inline constexpr size_t kBusSpeed = 174;          // u16
inline constexpr size_t kAltHostLastBlock = 178;  // u32
}  // namespace device_record

// The 92-byte system record answered to MSG_GET_SYSTEM_INFO.
namespace system_record {
inline constexpr size_t kSize = 92;
inline constexpr size_t kOsFlags = 16;  // u32
inline constexpr size_t kOsMajor = 20;  // u8
inline constexpr size_t kOsMinor = 21;  // u8
}  // namespace system_record

inline constexpr size_t kListEntrySize = 6;  // u32 tag, u16 aux

// The four status bytes (display, flags, main, sub) at `offset`.
void putStatus(Bytes& record, size_t offset, const StatusBytes& status);

Bytes deviceRecord(const Device& device);
Bytes systemRecord(const SystemInfo& system);
Bytes statusRecord(const StatusBytes& status);

// A list reply of the given devices' tags, cut at a whole entry to `capacity` bytes; `cut` tells
// whether entries were left out.
Bytes listReply(const std::vector<const Device*>& devices, size_t capacity, bool& cut);
Bytes controllerListReply(const TaggedObjects<Controller>& controllers, size_t capacity, bool& cut);

}  // namespace vrxsim
