#include "device_values.h"

#include <algorithm>

namespace vrx {

int32_t CapacityMegabytes(uint32_t lastBlock, uint32_t blockSize) {
    // At most 2^21 blocks of 2048 times FFFFh: 64 bits hold every product.
    const uint64_t megabytes = ((uint64_t{lastBlock} + 1) >> 11) * ((blockSize >> 9) & 0xFFFFu);
    return static_cast<int32_t>(std::min<uint64_t>(megabytes, kLargestCapacity));
}

DiskGeometry ParseGeometryPage(ByteView modeData) {
    constexpr size_t kModeDataSize = 64;
    constexpr size_t kBlockDescriptorLength = 3;  // in the mode parameter header
    constexpr size_t kModeHeaderSize = 4;
    // The page's fields, big-endian: cylinders (u24), heads (u8), rotation rate (u16).
    constexpr size_t kCylinders = 2, kHeads = 5, kRotationRate = 20;
    constexpr size_t kPageBytesRead = kRotationRate + 2;
    const size_t page = modeData.U8(kBlockDescriptorLength) + kModeHeaderSize;
    if (page + kPageBytesRead > kModeDataSize || page + kPageBytesRead > modeData.size()) return {};
    DiskGeometry geometry;
    geometry.cylinders = modeData.Be24(page + kCylinders);
    geometry.heads = modeData.U8(page + kHeads);
    geometry.rotationRate = modeData.Be16(page + kRotationRate);
    return geometry;
}

}  // namespace vrx
