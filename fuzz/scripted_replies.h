// An engine bound in place of the real one that answers each request with the next reply cut from
// the fuzzer's input: a 16-bit little-endian length, then that many bytes (fewer when the input
// ends first). Once the input is used up every request answers status 0 and no bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine_connection.h"

namespace vrx::fuzz {

struct ReplyScript {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
inline ReplyScript script;

inline EngineStatus VRX_ENGINE_CALL ScriptedReplies(uint32_t, uint32_t, uint32_t, EngineBuffer* reply, EngineBuffer*,
                                                    uint32_t) {
    size_t length = 0;
    if (script.size >= 2) {
        length = std::min<size_t>(script.data[0] | size_t{script.data[1]} << 8, script.size - 2);
        script.data += 2;
        script.size -= 2;
    } else {
        script.size = 0;
    }
    length = std::min<size_t>(length, reply->capacity);
    if (length != 0) std::memcpy(reply->data, script.data, length);
    script.data += length;
    script.size -= length;
    reply->writeIndex = static_cast<uint32_t>(length);
    reply->readIndex = 0;
    return 0;
}

// Binds the scripted engine to the input for one run.
inline void AnswerFrom(const uint8_t* data, size_t size) {
    script = {data, size};
    BindEngineEntry(ScriptedReplies);
}

}  // namespace vrx::fuzz
