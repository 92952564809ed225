// Texts for the Java application: progress and failures (jniTrace, only while tracing is on),
// start-up and connection lines (jniTraceToLog), and the engine version notice (jniVersionMismatch).
#pragma once

#include <jni.h>

#include <cstddef>

#if defined(__MINGW32__)
#define VRX_PRINTF_FORMAT(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define VRX_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#endif

namespace vrx {

// Set by nInit from its argument; false at library load.
extern bool traceEnabled;

inline constexpr size_t kTextRoom = 256;

void Trace(JNIEnv* env, jobject self, const char* text);
void TraceToLog(JNIEnv* env, jobject self, const char* text, bool failure);
void NotifyVersionMismatch(JNIEnv* env, jobject self, const char* text);

// Trace of a printf-style text formatted into a 256-byte buffer (longer texts are cut).
void TraceFormat(JNIEnv* env, jobject self, const char* format, ...) VRX_PRINTF_FORMAT(3, 4);
void TraceToLogFormat(JNIEnv* env, jobject self, bool failure, const char* format, ...) VRX_PRINTF_FORMAT(4, 5);

}  // namespace vrx
