#include "engine_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vrx {
namespace {

constexpr size_t kHeaderSize = offsetof(EngineBuffer, data);

// One block: the header, then (capacity rounded down to 16) + 16 data bytes, so the data area is
// always larger than the capacity.
bool BlockSize(uint32_t capacity, size_t& size) {
    const uint64_t wanted = uint64_t{kHeaderSize} + (capacity & ~uint64_t{15}) + 16;
    if (wanted > SIZE_MAX) return false;
    size = static_cast<size_t>(wanted);
    return true;
}

// Indexes as the engine may have left them, clamped so that no copy can leave the data area.
uint32_t ReadIndex(const EngineBuffer& buffer) { return std::min(buffer.readIndex, ReplyLength(buffer)); }

}  // namespace

void EngineBufferDeleter::operator()(EngineBuffer* buffer) const { std::free(buffer); }

void Reset(EngineBuffer& buffer) {
    buffer.writeIndex = 0;
    buffer.readIndex = 0;
}

void ClearData(EngineBuffer& buffer) { std::memset(buffer.data, 0, buffer.capacity); }

bool Insert(EngineBuffer& buffer, const void* source, uint32_t n) {
    if (buffer.writeIndex >= buffer.capacity) return n == 0;
    const uint32_t k = std::min(n, buffer.capacity - buffer.writeIndex);
    if (k > 0) std::memcpy(buffer.data + buffer.writeIndex, source, k);
    buffer.writeIndex += k;
    return k == n;
}

bool Extract(EngineBuffer& buffer, void* destination, uint32_t n) {
    const uint32_t readIndex = ReadIndex(buffer);
    const uint32_t available = ReplyLength(buffer) - readIndex;
    if (available == 0) return n == 0;
    const uint32_t k = std::min(n, available);
    if (destination != nullptr && k > 0) std::memcpy(destination, buffer.data + readIndex, k);
    buffer.readIndex = readIndex + k;
    return k == n;
}

bool Skip(EngineBuffer& buffer, uint32_t n) { return Extract(buffer, nullptr, n); }

EngineStatus Allocate(OwnedEngineBuffer& buffer, uint32_t capacity) {
    if (capacity == 0) return 0;
    size_t size = 0;
    void* block = BlockSize(capacity, size) ? std::calloc(1, size) : nullptr;
    if (block == nullptr) {
        // The old buffer stands in for the one that could not be had: empty, contents lost.
        if (buffer) {
            Reset(*buffer);
            ClearData(*buffer);
        }
        return kBridgeFailure;
    }
    buffer.reset(static_cast<EngineBuffer*>(block));
    buffer->capacity = capacity;
    return 0;
}

}  // namespace vrx
