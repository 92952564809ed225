// What the controller native methods share: messages without input, the reply read in place, and
// the two alarm queries.
#pragma once

#include <jni.h>

#include "byte_view.h"
#include "engine_connection.h"

namespace vrx {

// Reset, then Send `message` for `tag` with no input.
inline EngineStatus AskController(uint32_t message, EngineTag tag) {
    eng.Reset();
    return eng.Send(message, tag);
}

// True unless the settings record says the audible alarm is disabled; true also when the settings
// cannot be read (traced).
bool IsAlarmEnabled(JNIEnv* env, jobject self, EngineTag tag);
// True when the controller record says the alarm is sounding; false when it cannot be read (traced).
bool IsAlarmOn(JNIEnv* env, jobject self, EngineTag tag);

}  // namespace vrx
