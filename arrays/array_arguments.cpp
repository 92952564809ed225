#include "array_arguments.h"

#include "engine_connection.h"
#include "jni_support.h"
#include "trace.h"

namespace vrx {

bool ReadLongs(JNIEnv* env, jlongArray array, jsize first, std::span<jlong> out) {
    if (out.empty()) return true;
    env->GetLongArrayRegion(array, first, static_cast<jsize>(out.size()), out.data());
    return !ExceptionPending(env);
}

void TraceRefusal(JNIEnv* env, jobject self, const char* method, const char* reason) {
    TraceFormat(env, self, "%s: request refused: %s", method, reason);
}

void RefuseNullArgument(JNIEnv* env, jobject self, const char* method, const char* argument) {
    ThrowNullArgument(env, argument);
    TraceFormat(env, self, "%s: request refused: %s is null", method, argument);
}

EngineTag ExtractNewTag() {
    EngineTag tag = 0;
    if (eng.ReplyLength() >= sizeof tag) eng.Extract32(tag);
    return tag;
}

}  // namespace vrx
