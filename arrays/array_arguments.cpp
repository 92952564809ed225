#include "array_arguments.h"

#include "engine_connection.h"
#include "jni_support.h"
#include "trace.h"

namespace vrx {

bool ReadLongs(JNIEnv* env, jobject self, jlongArray array, jsize first, std::span<jlong> out,
               const char* copyFailure) {
    if (out.empty()) return true;
    env->GetLongArrayRegion(array, first, static_cast<jsize>(out.size()), out.data());
    if (!ExceptionPending(env)) return true;
    DescribeAndClearException(env);
    Trace(env, self, copyFailure);
    return false;
}

void TraceRefusal(JNIEnv* env, jobject self, const char* method, const char* reason) {
    TraceFormat(env, self, "%s: request refused: %s", method, reason);
}

void RefuseNullArgument(JNIEnv* env, jobject self, const char* method, const char* argument) {
    ThrowNullArgument(env, argument);
    TraceFormat(env, self, "%s: request refused: %s is null", method, argument);
}

jlongArray NewLongArrayOf(JNIEnv* env, jobject self, std::span<const jlong> values, const char* noArray,
                          const char* regionFailure) {
    const auto length = static_cast<jsize>(values.size());
    jlongArray result = env->NewLongArray(length);
    if (result == nullptr) {
        Trace(env, self, noArray);
        return nullptr;
    }
    env->SetLongArrayRegion(result, 0, length, values.data());
    if (ExceptionPending(env)) {
        Trace(env, self, regionFailure);
        env->DeleteLocalRef(result);
        return nullptr;
    }
    return result;
}

std::optional<EngineTag> ExtractNewTag() {
    EngineTag tag = 0;
    if (eng.ReplyLength() < sizeof tag) return std::nullopt;
    eng.Extract32(tag);
    return tag;
}

}  // namespace vrx
