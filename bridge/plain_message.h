// A message that carries no input: the to-engine buffer emptied, then the message sent for a tag.
#pragma once

#include "engine_connection.h"

namespace vrx {

inline EngineStatus SendPlain(uint32_t message, EngineTag tag) {
    eng.Reset();
    return eng.Send(message, tag);
}

}  // namespace vrx
