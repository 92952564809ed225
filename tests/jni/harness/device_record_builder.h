// Device information records (the 196-byte MSG_GET_INFO reply for a device) built by the tests
// from their own layout table, never from the bridge's: an offset that is wrong on one side shows
// up as a failing test instead of cancelling out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vrxtest {

namespace device_layout {
inline constexpr size_t kSize = 196;
inline constexpr size_t kTag = 0, kType = 4, kAttributes = 6, kDisplay = 8, kFlags = 9, kMain = 10, kSub = 11,
                        kHba = 12, kBus = 13, kId = 14, kLun = 15, kManagerTag = 18, kVendor = 26, kProduct = 35,
                        kFirmware = 52, kXferSpeed = 84, kBlockSize = 86, kHostLastBlock = 90, kLastBlock = 94,
                        kName = 104, kPartition = 122, kRaidType = 126, kStripeSize = 132, kParentTag = 144,
                        kNumStripes = 152, kCapabilities = 156, kHbaIndex = 158, kHbaTag = 166, kBusFlags = 170,
                        kBusSpeed = 174, kAltHostLastBlock = 178;
inline constexpr size_t kVendorWidth = 9, kProductWidth = 17, kFirmwareWidth = 32, kNameWidth = 18;
inline constexpr uint16_t kHasParent = 0x4000, kProtected = 0x8000;
inline constexpr uint16_t kSmart = 0x0004, kSafte = 0x0020, kSes = 0x0040;
inline constexpr uint16_t kRaidNone = 0xFFFF, kRaidHotSpare = 0xFE, kRaidSpecial = 0xFF;
}  // namespace device_layout

// A record with little-endian fields put at offsets. Self is the builder deriving from it, so that
// these setters chain with its own.
template <typename Self>
class LittleEndianRecord {
public:
    Self& U8(size_t offset, uint8_t value) {
        bytes_.at(offset) = value;
        return static_cast<Self&>(*this);
    }
    Self& U16(size_t offset, uint16_t value) {
        return U8(offset, static_cast<uint8_t>(value)).U8(offset + 1, static_cast<uint8_t>(value >> 8));
    }
    Self& U32(size_t offset, uint32_t value) {
        return U16(offset, static_cast<uint16_t>(value)).U16(offset + 2, static_cast<uint16_t>(value >> 16));
    }
    // The characters as given, without a terminating zero.
    Self& Text(size_t offset, std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) U8(offset + i, static_cast<uint8_t>(text[i]));
        return static_cast<Self&>(*this);
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }

protected:
    // Zero-filled.
    explicit LittleEndianRecord(size_t size) : bytes_(size, 0) {}

    std::vector<uint8_t> bytes_;
};

class DeviceRecordBuilder : public LittleEndianRecord<DeviceRecordBuilder> {
public:
    // A plain optimal disk: type 0, no RAID type, 512-byte blocks, last block 4194303 (2 GB).
    static DeviceRecordBuilder Disk(uint32_t tag) {
        using namespace device_layout;
        DeviceRecordBuilder b;
        b.U32(kTag, tag).U16(kRaidType, kRaidNone).Status(0, 0x40, 0, 0);
        b.U32(kBlockSize, 512).U32(kLastBlock, 4194303).U32(kHostLastBlock, 4194303);
        return b;
    }

    DeviceRecordBuilder& Type(uint16_t type) { return U16(device_layout::kType, type); }
    DeviceRecordBuilder& Attributes(uint16_t flags) { return U16(device_layout::kAttributes, flags); }
    DeviceRecordBuilder& Status(uint8_t display, uint8_t flags, uint8_t main, uint8_t sub) {
        using namespace device_layout;
        return U8(kDisplay, display).U8(kFlags, flags).U8(kMain, main).U8(kSub, sub);
    }
    DeviceRecordBuilder& RaidType(uint16_t type) { return U16(device_layout::kRaidType, type); }
    DeviceRecordBuilder& Parent(uint32_t tag) {
        using namespace device_layout;
        return U16(kAttributes, static_cast<uint16_t>(Get16(kAttributes) | kHasParent)).U32(kParentTag, tag);
    }
    DeviceRecordBuilder& Capabilities(uint16_t flags) { return U16(device_layout::kCapabilities, flags); }
    DeviceRecordBuilder& Blocks(uint32_t blockSize, uint32_t lastBlock) {
        return U32(device_layout::kBlockSize, blockSize).U32(device_layout::kLastBlock, lastBlock);
    }

private:
    DeviceRecordBuilder() : LittleEndianRecord(device_layout::kSize) {}
    uint16_t Get16(size_t offset) const { return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8); }
};

}  // namespace vrxtest
