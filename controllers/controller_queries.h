// What the controller native methods share: the two alarm queries.
#pragma once

#include <jni.h>

#include "engine_connection.h"

namespace vrx {

// True unless the settings record says the audible alarm is disabled; true also when the settings
// cannot be read (traced).
bool IsAlarmEnabled(JNIEnv* env, jobject self, EngineTag tag);
// True when the controller record says the alarm is sounding; false when it cannot be read (traced).
bool IsAlarmOn(JNIEnv* env, jobject self, EngineTag tag);

}  // namespace vrx
