// The 196-byte device information record (the MSG_GET_INFO reply for a device), the
// ScsiPassThruRequest block of MSG_SCSI_PASS_THRU, and the values derived from device replies.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "byte_view.h"
#include "engine_connection.h"

namespace vrx {

namespace device {
inline constexpr uint32_t kRecordSize = 196;
// Offsets of the fields the bridge reads.
inline constexpr size_t kTag = 0, kType = 4, kAttributes = 6, kDisplayStatus = 8, kStatusFlags = 9,
                        kMainStatus = 10, kSubStatus = 11, kAddrHba = 12, kAddrBus = 13, kAddrId = 14,
                        kAddrLun = 15, kManagerTag = 18, kVendor = 26, kProduct = 35, kFirmware = 52,
                        kXferSpeed = 84, kBlockSize = 86, kHostLastBlock = 90, kLastBlock = 94, kName = 104,
                        kPartition = 122, kRaidType = 126, kStripeSize = 132, kRaidParentTag = 144,
                        kNumStripes = 152, kCapabilities = 156, kHbaIndex = 158, kHbaTag = 166, kBusFlags = 170,
                        kBusSpeed = 174, kAltHostLastBlock = 178;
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

// Direction flags of a pass-through request.
inline constexpr uint16_t kDataIn = 0x0080, kDataOut = 0x0040;

// Puts a ScsiPassThruRequest into the to-engine buffer (after Reset): direction, data length, and
// the command block padded with zeros to 12 bytes.
void InsertPassThru(uint16_t direction, uint32_t dataLength, std::initializer_list<uint8_t> commandBlock);

// Megabytes of a space of blocks 0..lastBlock: ((lastBlock + 1) >> 11) * ((blockSize >> 9) & FFFFh),
// in unsigned 32-bit arithmetic as the engine's tools compute it.
uint32_t CapacityMegabytes(uint32_t lastBlock, uint32_t blockSize);

struct DiskGeometry {
    uint32_t heads = 0;
    uint32_t cylinders = 0;
    uint32_t rotationRate = 0;
};

// The rigid disk geometry page in 64 bytes of MODE SENSE(6) data: it starts after the 4-byte header
// and the block descriptors; all zero when it does not lie wholly inside the data.
DiskGeometry ParseGeometryPage(ByteView modeData);

}  // namespace vrx
