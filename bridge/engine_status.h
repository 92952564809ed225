// Engine statuses as the natives return them.
#pragma once

#include <cstdint>

#include "engine_contract.h"

namespace vrx {

// 80000000h, the bridge's own failure status (memory, connect check, a request too long to send),
// has nothing left once bit 31 is cleared and would read as success: it reaches Java as this.
inline constexpr int32_t kBridgeFailureResult = 0x7FFFFFFF;

// The int result of a native that reports the engine status: the status with bit 31 cleared, so 0
// means success and a failure reaches Java as a positive number.
inline int32_t StatusResult(EngineStatus status) {
    const auto cleared = static_cast<int32_t>(status & 0x7FFFFFFFu);
    return cleared == 0 && status != 0 ? kBridgeFailureResult : cleared;
}

}  // namespace vrx
