/*
 * Turns JNI calls that can fail into scoped owners and null or false results that native methods
 * can test. Engine bytes pass through EngineText before they become Java strings, and information
 * objects are built class first, then constructor, then object, stopping at the first failure.
 * Lookup helpers leave the Java exception pending for the caller, whereas FieldSetter clears it so
 * that the next field can still be set.
 */
#include "jni_support.h"

#include "engine_text.h"

namespace vrx {

// On a null string chars_ stays null, so the destructor releases nothing.
ScopedUtfChars::ScopedUtfChars(JNIEnv* env, jstring string) : env_(env), string_(string) {
    if (string == nullptr) {
        ThrowNullArgument(env, "string");
        return;
    }
    chars_ = env->GetStringUTFChars(string, nullptr);
}

ScopedUtfChars::~ScopedUtfChars() {
    if (chars_ != nullptr) env_->ReleaseStringUTFChars(string_, chars_);
}

// ExceptionOccurred gives a local reference that outlives ExceptionClear, which is what lets the
// destructor throw the same object again.
PendingExceptionAside::PendingExceptionAside(JNIEnv* env) : env_(env), pending_(env->ExceptionOccurred()) {
    if (pending_ != nullptr) env_->ExceptionClear();
}

PendingExceptionAside::~PendingExceptionAside() {
    if (pending_ == nullptr) return;
    // Whatever the scope raised gives way to the exception that was pending before it.
    if (ExceptionPending(env_)) env_->ExceptionClear();
    // Throw needs the reference, so it is deleted only afterwards; DeleteLocalRef is allowed while
    // an exception is pending.
    env_->Throw(pending_);
    env_->DeleteLocalRef(pending_);
}

bool DescribeAndClearException(JNIEnv* env) {
    if (!ExceptionPending(env)) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

jstring NewEngineString(JNIEnv* env, std::string_view engineText) {
    const EngineText text(engineText);
    return env->NewStringUTF(text.c_str());
}

// Valid text skips EngineText and so keeps its full length: a 300-byte ASCII line arrives whole.
// With one stray E9h byte in it, the line is cut to 256 bytes and that byte becomes C3h A9h.
jstring NewBridgeString(JNIEnv* env, const char* text) {
    // The bridge's texts are ASCII unless an engine text was formatted into them.
    if (IsModifiedUtf8(text)) return env->NewStringUTF(text);
    return NewEngineString(env, text);
}

void ThrowNullArgument(JNIEnv* env, const char* argument) {
    ScopedLocalRef<jclass> npe(env, env->FindClass("java/lang/NullPointerException"));
    if (npe) env->ThrowNew(npe.get(), argument);
}

ScopedLocalRef<jclass> FindProcClass(JNIEnv* env) { return {env, env->FindClass(kMarloDataProcClass)}; }

// With the class found but no constructor, cls is set and the result still tests false.
InfoClass FindConstructibleClass(JNIEnv* env, const char* className) {
    InfoClass info{{env, env->FindClass(className)}};
    if (info.cls) info.constructor = env->GetMethodID(info.cls.get(), "<init>", "()V");
    return info;
}

NewInfo MakeInfoObject(JNIEnv* env, const char* className) {
    NewInfo info{FindProcClass(env), {env, nullptr}, {env, nullptr}};
    if (!info.procClass) return info;
    InfoClass infoClass = FindConstructibleClass(env, className);
    if (infoClass) info.object = infoClass.New(env);
    // The class moves out only after New, which still needs it.
    info.infoClass = std::move(infoClass.cls);
    return info;
}

bool StoreInfo(JNIEnv* env, jobject self, jclass procClass, const char* field, const char* signature, jobject value) {
    return FieldSetter(env, procClass, self).Object(field, signature, value);
}

jfieldID FieldSetter::Field(const char* name, const char* signature) const {
    const jfieldID field = env_->GetFieldID(cls_, name, signature);
    if (field == nullptr) DescribeAndClearException(env_);
    return field;
}

void FieldSetter::Int(const char* name, jint value) {
    if (const jfieldID field = Field(name, "I")) env_->SetIntField(object_, field, value);
}

void FieldSetter::Short(const char* name, jshort value) {
    if (const jfieldID field = Field(name, "S")) env_->SetShortField(object_, field, value);
}

void FieldSetter::Byte(const char* name, jbyte value) {
    if (const jfieldID field = Field(name, "B")) env_->SetByteField(object_, field, value);
}

void FieldSetter::Boolean(const char* name, bool value) {
    if (const jfieldID field = Field(name, "Z")) env_->SetBooleanField(object_, field, value ? JNI_TRUE : JNI_FALSE);
}

void FieldSetter::Long(const char* name, jlong value) {
    if (const jfieldID field = Field(name, "J")) env_->SetLongField(object_, field, value);
}

// The field is looked up first, so a missing one costs no string. If the string cannot be made,
// the field keeps its earlier value.
void FieldSetter::String(const char* name, std::string_view text) {
    const jfieldID field = Field(name, kStringSignature);
    if (field == nullptr) return;
    ScopedLocalRef<jstring> string(env_, NewEngineString(env_, text));
    if (!string) {
        DescribeAndClearException(env_);
        return;
    }
    env_->SetObjectField(object_, field, string.get());
}

bool FieldSetter::Object(const char* name, const char* signature, jobject value) {
    const jfieldID field = Field(name, signature);
    if (field == nullptr) return false;
    env_->SetObjectField(object_, field, value);
    return true;
}

// A 0 may be the field's real value or a missing field; the caller cannot tell them apart.
jint FieldSetter::GetInt(const char* name) const {
    const jfieldID field = Field(name, "I");
    return field ? env_->GetIntField(object_, field) : 0;
}

}  // namespace vrx
