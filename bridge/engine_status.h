// Engine statuses as the natives return them.
#pragma once

#include <jni.h>

#include "engine_contract.h"

namespace vrx {

// 80000000h, the bridge's own failure status (memory, connect check, a request too long to send),
// has nothing left once bit 31 is cleared and would read as success: it reaches Java as this.
inline constexpr jint kBridgeFailureResult = 0x7FFFFFFF;

// The int result of a native that reports the engine status: the status with bit 31 cleared, so 0
// means success and a failure reaches Java as a positive number.
inline jint StatusResult(EngineStatus status) {
    const auto cleared = static_cast<jint>(status & 0x7FFFFFFFu);
    return cleared == 0 && status != 0 ? kBridgeFailureResult : cleared;
}

}  // namespace vrx
