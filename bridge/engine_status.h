// Engine statuses as the natives return them.
#pragma once

#include <jni.h>

#include "engine_contract.h"

namespace vrx {

// The int result of a native that reports the engine status: the status with bit 31 (the bridge's
// own failure flag) cleared.
inline jint StatusResult(EngineStatus status) { return static_cast<jint>(status & 0x7FFFFFFFu); }

}  // namespace vrx
