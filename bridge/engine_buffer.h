// Operations on the buffer records exchanged with the engine.
#pragma once

#include <algorithm>
#include <memory>

#include "engine_contract.h"

namespace vrx {

inline constexpr EngineStatus kBridgeFailure = 0x80000000u;  // the transport's own failure status

struct EngineBufferDeleter {
    void operator()(EngineBuffer* buffer) const;
};
using OwnedEngineBuffer = std::unique_ptr<EngineBuffer, EngineBufferDeleter>;

void Reset(EngineBuffer& buffer);
void ClearData(EngineBuffer& buffer);

// Appends up to n bytes; true when all n went in. Bytes past the capacity are dropped.
bool Insert(EngineBuffer& buffer, const void* source, uint32_t n);
// Copies up to n unread bytes; true when all n were there. Destination bytes past those keep
// their contents.
bool Extract(EngineBuffer& buffer, void* destination, uint32_t n);
// Extract without the copy.
bool Skip(EngineBuffer& buffer, uint32_t n);

// The reply bytes present, bounded by the capacity whatever writeIndex the engine left.
inline uint32_t ReplyLength(const EngineBuffer& buffer) { return std::min(buffer.writeIndex, buffer.capacity); }

// Replaces `buffer` by a new empty one of `capacity` bytes. Capacity 0 changes nothing. When the
// memory cannot be had the result is kBridgeFailure and an existing buffer stays, emptied and zeroed.
EngineStatus Allocate(OwnedEngineBuffer& buffer, uint32_t capacity);

}  // namespace vrx
