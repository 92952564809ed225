// The values the device methods derive from device replies: a capacity in megabytes, and the disk
// geometry in MODE SENSE(6) data.
#pragma once

#include <cstdint>

#include "byte_view.h"

namespace vrx {

// Megabytes of a space of blocks 0..lastBlock: ((lastBlock + 1) >> 11) * ((blockSize >> 9) & FFFFh),
// computed without wrapping and capped at the largest Java int, 2147483647.
inline constexpr int32_t kLargestCapacity = INT32_MAX;
int32_t CapacityMegabytes(uint32_t lastBlock, uint32_t blockSize);

struct DiskGeometry {
    uint32_t heads = 0;
    uint32_t cylinders = 0;
    uint32_t rotationRate = 0;
};

// The rigid disk geometry page in 64 bytes of MODE SENSE(6) data: it starts after the 4-byte header
// and the block descriptors; all zero when it does not lie wholly inside the data.
DiskGeometry ParseGeometryPage(ByteView modeData);

}  // namespace vrx
