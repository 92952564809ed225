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
    constexpr size_t kPageBytesRead = 22;
    const size_t page = modeData.U8(3) + 4u;
    if (page + kPageBytesRead > kModeDataSize || page + kPageBytesRead > modeData.size()) return {};
    DiskGeometry geometry;
    geometry.cylinders = modeData.U8(page + 2) << 16 | modeData.U8(page + 3) << 8 | modeData.U8(page + 4);
    geometry.heads = modeData.U8(page + 5);
    geometry.rotationRate = modeData.U8(page + 20) << 8 | modeData.U8(page + 21);
    return geometry;
}

}  // namespace vrx
