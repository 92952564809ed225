// The Java arguments of the array methods: long arrays read in bounded pieces (elements of which
// only the low 32 bits count), refusals traced before any engine message.
#pragma once

#include <jni.h>

#include <array>
#include <cstdint>
#include <span>

#include "engine_contract.h"

namespace vrx {

// The low 32 bits of an element, unsigned (tags, sizes) or signed (counts, codes).
inline uint32_t Low32(jlong value) { return static_cast<uint32_t>(value); }
inline int32_t SignedLow32(jlong value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// Elements first .. first + out.size() - 1 of `array` into `out`; false when they cannot be copied,
// the Java exception then described and cleared and `copyFailure` traced.
bool ReadLongs(JNIEnv* env, jobject self, jlongArray array, jsize first, std::span<jlong> out, const char* copyFailure);

// Traces "<method>: request refused: <reason>".
void TraceRefusal(JNIEnv* env, jobject self, const char* method, const char* reason);
// A null array argument: a NullPointerException naming it is left pending, and the refusal traced.
void RefuseNullArgument(JNIEnv* env, jobject self, const char* method, const char* argument);

// The leading elements of a request: as many of the first N as the array holds, the rest 0.
template <size_t N>
struct RequestHead {
    std::array<jlong, N> elements{};
    jsize length = 0;

    // Reads the head of the argument `argument` of `method`; false (traced) when the array is null
    // or cannot be read.
    bool Read(JNIEnv* env, jobject self, jlongArray array, const char* method, const char* argument,
              const char* copyFailure) {
        if (array == nullptr) {
            RefuseNullArgument(env, self, method, argument);
            return false;
        }
        length = env->GetArrayLength(array);
        const jsize present = length < static_cast<jsize>(N) ? length : static_cast<jsize>(N);
        return ReadLongs(env, self, array, 0, std::span<jlong>(elements.data(), static_cast<size_t>(present)),
                         copyFailure);
    }
    uint32_t Unsigned(size_t i) const { return Low32(elements[i]); }
    int32_t Signed(size_t i) const { return SignedLow32(elements[i]); }
};

// A new long array of `values`; null, `noArray` or `regionFailure` traced, when it cannot be made
// or filled (a failed allocation leaves its exception pending).
jlongArray NewLongArrayOf(JNIEnv* env, jobject self, std::span<const jlong> values, const char* noArray,
                          const char* regionFailure);

}  // namespace vrx
