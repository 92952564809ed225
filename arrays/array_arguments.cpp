/*
 * Moves long values between Java arrays and native memory, tracing each failure with text the
 * caller supplies, and words the refusals of bad arguments.
 */
#include "array_arguments.h"

#include "jni_support.h"
#include "trace.h"

namespace vrx {

bool ReadLongs(JNIEnv* env, jobject self, jlongArray array, jsize first, std::span<jlong> out,
               const char* copyFailure) {
    if (ReadElements(env, array, first, out)) return true;
    // The exception ends here, so the false result is all a caller has to tell it that `out` is
    // unusable.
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
    NewArray<jlong> made = NewArrayOf(env, values);
    if (!made) Trace(env, self, made.failedStep == ArrayStep::Make ? noArray : regionFailure);
    // Gives up ownership, so the local reference outlives `made` and can be handed back to Java.
    return made.array.release();
}

}  // namespace vrx
