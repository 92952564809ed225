// Small owners and helpers for the JNI calls every native method makes: local references and
// frames, UTF chars, exception tests, engine texts as Java strings, primitive arrays read and made
// in bounded region copies, callback lookups, and field setters by name and signature.
#pragma once

#include <jni.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace vrx {

inline constexpr const char* kMarloDataProcClass = "com/qel/sysmgt/raidmgr/dataproc/MarloDataProc";

// The information classes, by their full names, and the signatures of the MarloDataProc fields
// that hold them.
inline constexpr const char* kSysInfoClass = "com/velmora/plovo/vrxpm/enjin/SysInfo";
inline constexpr const char* kDevInfoClass = "com/velmora/plovo/vrxpm/enjin/DevInfo";
inline constexpr const char* kHbaInfoClass = "com/velmora/plovo/vrxpm/enjin/HbaInfo";
inline constexpr const char* kBusInfoClass = "com/velmora/plovo/vrxpm/enjin/BusInfo";
inline constexpr const char* kBatteryInfoClass = "com/velmora/plovo/vrxpm/enjin/BatteryInfo";
inline constexpr const char* kEncInfoClass = "com/velmora/plovo/vrxpm/enjin/EncInfo";
inline constexpr const char* kSysInfoSignature = "Lcom/velmora/plovo/vrxpm/enjin/SysInfo;";
inline constexpr const char* kDevInfoSignature = "Lcom/velmora/plovo/vrxpm/enjin/DevInfo;";
inline constexpr const char* kHbaInfoSignature = "Lcom/velmora/plovo/vrxpm/enjin/HbaInfo;";
inline constexpr const char* kBusInfoSignature = "Lcom/velmora/plovo/vrxpm/enjin/BusInfo;";
inline constexpr const char* kBusInfoArraySignature = "[Lcom/velmora/plovo/vrxpm/enjin/BusInfo;";
inline constexpr const char* kBatteryInfoSignature = "Lcom/velmora/plovo/vrxpm/enjin/BatteryInfo;";
inline constexpr const char* kEncInfoSignature = "Lcom/velmora/plovo/vrxpm/enjin/EncInfo;";
inline constexpr const char* kStringSignature = "Ljava/lang/String;";

// Deletes a local reference when it goes out of scope. A null reference means the call that should
// have produced it failed and, for lookups and allocations, left a Java exception pending.
template <typename T>
class ScopedLocalRef {
public:
    ScopedLocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~ScopedLocalRef() {
        if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
    }
    ScopedLocalRef(const ScopedLocalRef&) = delete;
    ScopedLocalRef& operator=(const ScopedLocalRef&) = delete;
    ScopedLocalRef(ScopedLocalRef&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    ScopedLocalRef& operator=(ScopedLocalRef&& other) noexcept {
        if (this != &other) {
            if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
            env_ = other.env_;
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    // Hands the reference on (to the Java caller, as a native's result); nothing is deleted.
    T release() { return std::exchange(ref_, nullptr); }

private:
    JNIEnv* env_;
    T ref_;
};

// A local reference frame for a scope: every local reference made inside it is deleted when the
// scope ends, so a loop that makes Java objects holds only one round's. False (OutOfMemoryError
// pending) when the frame cannot be had.
class ScopedLocalFrame {
public:
    ScopedLocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {}
    ~ScopedLocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    ScopedLocalFrame(const ScopedLocalFrame&) = delete;
    ScopedLocalFrame& operator=(const ScopedLocalFrame&) = delete;

    explicit operator bool() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// The modified UTF-8 chars of a Java string, held for a scope. Null (with an exception pending)
// when the string is null or the chars cannot be had.
class ScopedUtfChars {
public:
    ScopedUtfChars(JNIEnv* env, jstring string);
    ~ScopedUtfChars();
    ScopedUtfChars(const ScopedUtfChars&) = delete;
    ScopedUtfChars& operator=(const ScopedUtfChars&) = delete;

    const char* c_str() const { return chars_; }
    explicit operator bool() const { return chars_ != nullptr; }

private:
    JNIEnv* env_;
    jstring string_;
    const char* chars_ = nullptr;
};

// A pending exception is put aside for a scope (so that the scope may make JNI calls) and raised
// again when it ends.
class PendingExceptionAside {
public:
    explicit PendingExceptionAside(JNIEnv* env);
    ~PendingExceptionAside();
    PendingExceptionAside(const PendingExceptionAside&) = delete;
    PendingExceptionAside& operator=(const PendingExceptionAside&) = delete;

private:
    JNIEnv* env_;
    jthrowable pending_;
};

inline bool ExceptionPending(JNIEnv* env) { return env->ExceptionCheck() == JNI_TRUE; }

// What nPollEngine and nReadLog answer when they end with a Java exception left pending for their
// caller (a callback's own, or a failed lookup's); the Java caller meets the exception, not the value.
inline constexpr jint kPendingExceptionResult = 0;

// Reports a pending exception on the standard error stream and clears it; true when there was one.
bool DescribeAndClearException(JNIEnv* env);

// A Java string of an engine text (up to its first zero byte or the end of the view): passed
// through unchanged when it is valid modified UTF-8, otherwise each byte taken as Latin-1, so any
// engine bytes make a string. No heap allocation. Null (exception pending) when the string cannot
// be made.
jstring NewEngineString(JNIEnv* env, std::string_view engineText);
// A Java string of one of the bridge's own zero-terminated texts (traces, log lines), which may
// carry engine texts formatted into them; converted as NewEngineString does.
jstring NewBridgeString(JNIEnv* env, const char* text);

// Throws a NullPointerException naming the argument.
void ThrowNullArgument(JNIEnv* env, const char* argument);

// ---- primitive arrays, read and written in region copies bounded by the Java array

// The JNI calls of each element type.
template <typename T>
struct PrimitiveArrayCalls;
template <typename T, typename A, A (JNIEnv::*NewCall)(jsize), void (JNIEnv::*GetCall)(A, jsize, jsize, T*),
          void (JNIEnv::*SetCall)(A, jsize, jsize, const T*)>
struct ArrayCallsOf {
    using Array = A;
    static constexpr auto New = NewCall;
    static constexpr auto Get = GetCall;
    static constexpr auto Set = SetCall;
};
template <>
struct PrimitiveArrayCalls<jbyte>
    : ArrayCallsOf<jbyte, jbyteArray, &JNIEnv::NewByteArray, &JNIEnv::GetByteArrayRegion, &JNIEnv::SetByteArrayRegion> {
};
template <>
struct PrimitiveArrayCalls<jshort> : ArrayCallsOf<jshort, jshortArray, &JNIEnv::NewShortArray,
                                                  &JNIEnv::GetShortArrayRegion, &JNIEnv::SetShortArrayRegion> {};
template <>
struct PrimitiveArrayCalls<jint>
    : ArrayCallsOf<jint, jintArray, &JNIEnv::NewIntArray, &JNIEnv::GetIntArrayRegion, &JNIEnv::SetIntArrayRegion> {};
template <>
struct PrimitiveArrayCalls<jlong>
    : ArrayCallsOf<jlong, jlongArray, &JNIEnv::NewLongArray, &JNIEnv::GetLongArrayRegion, &JNIEnv::SetLongArrayRegion> {
};

// jbyteArray for jbyte, and so on.
template <typename T>
using PrimitiveArray = typename PrimitiveArrayCalls<T>::Array;

// Elements first .. first + out.size() - 1 of `array` into `out`; false, with the exception
// pending (ArrayIndexOutOfBoundsException when the array does not hold them all), when they
// cannot be copied.
template <typename T>
bool ReadElements(JNIEnv* env, PrimitiveArray<T> array, jsize first, std::span<T> out) {
    if (out.empty()) return true;
    (env->*PrimitiveArrayCalls<T>::Get)(array, first, static_cast<jsize>(out.size()), out.data());
    return !ExceptionPending(env);
}

// `values` into `array` from element `first` on; false, with the exception pending, when they
// cannot be copied.
template <typename T>
bool WriteElements(JNIEnv* env, PrimitiveArray<T> array, jsize first, std::span<const T> values) {
    if (values.empty()) return true;
    (env->*PrimitiveArrayCalls<T>::Set)(array, first, static_cast<jsize>(values.size()), values.data());
    return !ExceptionPending(env);
}

// `value` into element `index` of `array`, a region copy of one element; false, with the exception
// pending, when it cannot be copied.
template <typename T>
bool WriteElement(JNIEnv* env, PrimitiveArray<T> array, jsize index, T value) {
    return WriteElements<T>(env, array, index, std::span<const T>(&value, 1));
}

// A new array of `length` zero elements; null (OutOfMemoryError pending) when it cannot be made.
template <typename T>
ScopedLocalRef<PrimitiveArray<T>> NewPrimitiveArray(JNIEnv* env, jsize length) {
    return {env, (env->*PrimitiveArrayCalls<T>::New)(length)};
}

// A new array holding `values`: made, then filled in one region copy. When a step fails no array
// is kept and its exception is pending; `failedStep` tells which, for the callers that trace each.
enum class ArrayStep { None, Make, Fill };
template <typename T>
struct NewArray {
    ScopedLocalRef<PrimitiveArray<T>> array;
    ArrayStep failedStep = ArrayStep::None;

    explicit operator bool() const { return failedStep == ArrayStep::None; }
};
template <typename T>
NewArray<T> NewArrayOf(JNIEnv* env, std::span<const T> values) {
    NewArray<T> made{NewPrimitiveArray<T>(env, static_cast<jsize>(values.size()))};
    if (!made.array) {
        made.failedStep = ArrayStep::Make;
    } else if (!WriteElements<T>(env, made.array.get(), 0, values)) {
        made.array = {env, nullptr};
        made.failedStep = ArrayStep::Fill;
    }
    return made;
}

// ---- classes and callbacks of the calling object

// MarloDataProc by its name; null (NoClassDefFoundError pending) when it cannot be found.
ScopedLocalRef<jclass> FindProcClass(JNIEnv* env);

// A method of MarloDataProc by name and signature.
struct MethodName {
    const char* name;
    const char* signature;
};
// MarloDataProc and methods of it, looked up in order: the class, then each method. The lookup
// stops at the first that fails, its exception then pending.
template <size_t N>
struct ProcMethods {
    ScopedLocalRef<jclass> cls;
    std::array<jmethodID, N> ids{};

    explicit operator bool() const { return ids[N - 1] != nullptr; }
};
template <size_t N>
ProcMethods<N> FindProcMethods(JNIEnv* env, const MethodName (&names)[N]) {
    ProcMethods<N> methods{FindProcClass(env)};
    for (size_t i = 0; i < N && methods.cls; ++i) {
        methods.ids[i] = env->GetMethodID(methods.cls.get(), names[i].name, names[i].signature);
        if (methods.ids[i] == nullptr) break;
    }
    return methods;
}

// An information class with its "()V" constructor, looked up once for all the objects made of it.
struct InfoClass {
    ScopedLocalRef<jclass> cls;
    jmethodID constructor = nullptr;

    explicit operator bool() const { return constructor != nullptr; }
    jclass get() const { return cls.get(); }
    // Null (exception pending) when the object cannot be made.
    ScopedLocalRef<jobject> New(JNIEnv* env) const { return {env, env->NewObject(cls.get(), constructor)}; }
};
// The class `className` (its full name) and its constructor; empty (exception pending) when the
// class or its constructor is missing.
InfoClass FindConstructibleClass(JNIEnv* env, const char* className);

// A new information object and the classes it is filled and stored through: MarloDataProc, then
// the information class, its "()V" constructor and the object, looked up in that order.
struct NewInfo {
    ScopedLocalRef<jclass> procClass;
    ScopedLocalRef<jclass> infoClass;
    ScopedLocalRef<jobject> object;

    explicit operator bool() const { return static_cast<bool>(object); }
};
// `className` is the full class name, e.g. kDevInfoClass. Empty (with the Java exception of the
// failed step pending) when a step fails.
NewInfo MakeInfoObject(JNIEnv* env, const char* className);

// Stores an information object (or array) into the field `field` of type `signature` of the
// calling MarloDataProc. False, with the NoSuchFieldError described and cleared, when the field is
// missing or of another type: the native method then returns its failure result.
bool StoreInfo(JNIEnv* env, jobject self, jclass procClass, const char* field, const char* signature, jobject value);

// Sets fields of one Java object, each looked up by name and signature at the moment it is set.
// A field that is missing is reported (the NoSuchFieldError is described and cleared) and skipped,
// so the filling goes on without a JNI call made while an exception is pending.
class FieldSetter {
public:
    FieldSetter(JNIEnv* env, jclass cls, jobject object) : env_(env), cls_(cls), object_(object) {}

    void Int(const char* name, jint value);
    void Short(const char* name, jshort value);
    void Byte(const char* name, jbyte value);
    void Boolean(const char* name, bool value);
    void Long(const char* name, jlong value);
    void String(const char* name, std::string_view text);
    // False when the field is missing (skipped as any other).
    bool Object(const char* name, const char* signature, jobject value);
    // GetIntField; 0 when the field is missing.
    jint GetInt(const char* name) const;

private:
    jfieldID Field(const char* name, const char* signature) const;

    JNIEnv* env_;
    jclass cls_;
    jobject object_;
};

}  // namespace vrx
