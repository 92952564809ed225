#include "trace.h"

#include <cstdarg>
#include <cstdio>

#include "jni_support.h"

namespace vrx {

bool traceEnabled = false;

namespace {

// Calls a text callback of MarloDataProc on the calling object. A class or method that is not
// there drops the text silently; an exception the callback raises is described and cleared, so the
// native method can go on. An exception pending on entry stays pending for the caller.
void CallTextCallback(JNIEnv* env, jobject self, const char* method, const char* signature, const char* text,
                      const jboolean* flag = nullptr) {
    PendingExceptionAside aside(env);
    const auto callback = FindProcMethods(env, {{method, signature}});
    if (!callback) {
        env->ExceptionClear();
        return;
    }
    ScopedLocalRef<jstring> string(env, NewBridgeString(env, text));
    if (!string) {
        DescribeAndClearException(env);
        return;
    }
    if (flag != nullptr) {
        env->CallVoidMethod(self, callback.ids[0], string.get(), *flag);
    } else {
        env->CallVoidMethod(self, callback.ids[0], string.get());
    }
    DescribeAndClearException(env);
}

}  // namespace

void Trace(JNIEnv* env, jobject self, const char* text) {
    if (traceEnabled) CallTextCallback(env, self, "jniTrace", "(Ljava/lang/String;)V", text);
}

void TraceToLog(JNIEnv* env, jobject self, const char* text, bool failure) {
    const jboolean flag = failure ? JNI_TRUE : JNI_FALSE;
    CallTextCallback(env, self, "jniTraceToLog", "(Ljava/lang/String;Z)V", text, &flag);
}

void NotifyVersionMismatch(JNIEnv* env, jobject self, const char* text) {
    CallTextCallback(env, self, "jniVersionMismatch", "(Ljava/lang/String;)V", text);
}

void TraceFormat(JNIEnv* env, jobject self, const char* format, ...) {
    if (!traceEnabled) return;
    char text[kTextRoom];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Trace(env, self, text);
}

void TraceToLogFormat(JNIEnv* env, jobject self, bool failure, const char* format, ...) {
    char text[kTextRoom];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    TraceToLog(env, self, text, failure);
}

}  // namespace vrx
