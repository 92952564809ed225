/*
 * Starts the JVM on first use and wraps the JNI calls with which tests read fields, build
 * arguments and call the bridge. The helpers reach the JVM through Env(), whose first call creates
 * it and has the probe class load the bridge, so tests need no set-up step of their own. A failed
 * field or method lookup becomes a C++ exception through Check, while an exception raised by a
 * called bridge method stays pending for the test to collect. A Proc keeps its Java object alive
 * through global references, and what that object recorded is read back through static methods of
 * the probe class.
 */
#include "jvm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace vrxtest {
namespace {

constexpr const char* kProbeClass = "vrxtest/Probe";

// Throws when ok is false or a Java exception is pending, whichever of the two the caller noticed.
// ExceptionDescribe prints the exception and also clears it, so none is left pending when the C++
// exception unwinds into code that makes further JNI calls.
void Check(JNIEnv* env, bool ok, const std::string& what) {
    if (ok && !env->ExceptionCheck()) return;
    if (env->ExceptionCheck()) env->ExceptionDescribe();
    throw std::runtime_error(what);
}

JNIEnv* CreateJvm() {
    // The options array holds a bare pointer into this string, so the string has to live until
    // JNI_CreateJavaVM returns.
    std::string classPath = std::string("-Djava.class.path=") + VRX_CLASS_PATH;
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr},
                              {const_cast<char*>("-Xss2m"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        throw std::runtime_error("cannot create the JVM");
    }
    // The bridge is loaded by a class of the application class loader, as a host would load it.
    jclass probe = env->FindClass(kProbeClass);
    Check(env, probe != nullptr, "no test class vrxtest.Probe");
    jmethodID load = env->GetStaticMethodID(probe, "load", "(Ljava/lang/String;)V");
    Check(env, load != nullptr, "no Probe.load");
    jstring path = env->NewStringUTF(VRX_BRIDGE_PATH);
    env->CallStaticVoidMethod(probe, load, path);
    // Probe.load returns nothing, so a failed load shows only as a pending exception; passing true
    // leaves that as the sole condition.
    Check(env, true, std::string("cannot load the bridge ") + VRX_BRIDGE_PATH);
    env->DeleteLocalRef(path);
    env->DeleteLocalRef(probe);
    return env;
}

// Looks the field up in the object's runtime class, which also finds inherited fields. The ID
// stays usable after the local class reference is deleted, because the object itself keeps its
// class loaded.
jfieldID FieldId(jobject object, const char* name, const char* signature) {
    JNIEnv* env = Env();
    jclass cls = env->GetObjectClass(object);
    jfieldID field = env->GetFieldID(cls, name, signature);
    env->DeleteLocalRef(cls);
    Check(env, field != nullptr, std::string("no field ") + name + " " + signature);
    return field;
}

// A null string reads as "<null>", which keeps it apart from an empty one in comparisons. The
// characters are copied before they are released, so the result does not depend on the Java
// string.
std::string ToString(jstring string) {
    if (string == nullptr) return "<null>";
    JNIEnv* env = Env();
    const char* chars = env->GetStringUTFChars(string, nullptr);
    std::string text(chars);
    env->ReleaseStringUTFChars(string, chars);
    return text;
}

}  // namespace

JNIEnv* Env() {
    // The JNIEnv belongs to the thread that makes the first call, so the helpers have to be used
    // on that thread. If CreateJvm throws, the static stays uninitialized and the next call tries
    // again.
    static JNIEnv* env = CreateJvm();
    return env;
}

void ExpectNoException() {
    if (!Env()->ExceptionCheck()) return;
    // Describing the exception also clears it, so it is reported once and does not disturb the JNI
    // calls that follow.
    Env()->ExceptionDescribe();
    ADD_FAILURE() << "a Java exception is pending";
}

bool TakeException(const char* className) {
    JNIEnv* env = Env();
    jthrowable pending = env->ExceptionOccurred();
    if (pending == nullptr) return false;
    // FindClass may not be called with an exception pending, so the clearing comes first; the
    // local reference keeps the throwable for the type test. An exception of another class is
    // therefore cleared too, although the answer is false.
    env->ExceptionClear();
    jclass expected = env->FindClass(className);
    // Subclasses match as well: a pending NoSuchFieldError satisfies "java/lang/LinkageError".
    const bool matches = expected != nullptr && env->IsInstanceOf(pending, expected);
    env->DeleteLocalRef(expected);
    env->DeleteLocalRef(pending);
    return matches;
}

jint IntField(jobject object, const char* name) { return Env()->GetIntField(object, FieldId(object, name, "I")); }
jshort ShortField(jobject object, const char* name) { return Env()->GetShortField(object, FieldId(object, name, "S")); }
jbyte ByteField(jobject object, const char* name) { return Env()->GetByteField(object, FieldId(object, name, "B")); }
jlong LongField(jobject object, const char* name) { return Env()->GetLongField(object, FieldId(object, name, "J")); }
bool BoolField(jobject object, const char* name) {
    return Env()->GetBooleanField(object, FieldId(object, name, "Z")) == JNI_TRUE;
}

std::string StringField(jobject object, const char* name) {
    auto string = static_cast<jstring>(Env()->GetObjectField(object, FieldId(object, name, "Ljava/lang/String;")));
    std::string text = ToString(string);
    if (string != nullptr) Env()->DeleteLocalRef(string);
    return text;
}

jobject ObjectField(jobject object, const char* name, const char* signature) {
    return Env()->GetObjectField(object, FieldId(object, name, signature));
}

// A null array and an empty one both give an empty vector, so a test that must tell them apart has
// to look at the reference itself. The region call copies the elements, which leaves nothing to
// release.
std::vector<jint> Ints(jintArray array) {
    if (array == nullptr) return {};
    std::vector<jint> values(static_cast<size_t>(Env()->GetArrayLength(array)));
    Env()->GetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return values;
}

std::vector<jlong> Longs(jlongArray array) {
    if (array == nullptr) return {};
    std::vector<jlong> values(static_cast<size_t>(Env()->GetArrayLength(array)));
    Env()->GetLongArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return values;
}

// The array is a local reference that the caller deletes.
jlongArray NewLongs(const std::vector<jlong>& values) {
    jlongArray array = Env()->NewLongArray(static_cast<jsize>(values.size()));
    Env()->SetLongArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return array;
}

jobject NewObjectOf(const char* className) {
    JNIEnv* env = Env();
    jclass cls = env->FindClass(className);
    if (cls == nullptr) return nullptr;
    jmethodID constructor = env->GetMethodID(cls, "<init>", "()V");
    jobject object = constructor != nullptr ? env->NewObject(cls, constructor) : nullptr;
    env->DeleteLocalRef(cls);
    return object;
}

jobjectArray NewStrings(const std::vector<std::optional<std::string>>& texts) {
    JNIEnv* env = Env();
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray strings = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    for (size_t i = 0; i < texts.size(); ++i) {
        // The array was created with null elements, so skipping a nullopt is enough to leave its
        // slot null.
        if (!texts[i]) continue;
        jstring text = env->NewStringUTF(texts[i]->c_str());
        env->SetObjectArrayElement(strings, static_cast<jsize>(i), text);
        // The array now refers to the string itself; dropping the local reference here keeps their
        // number constant however many texts there are.
        env->DeleteLocalRef(text);
    }
    return strings;
}

Proc::Proc(const char* className) {
    JNIEnv* env = Env();
    jclass cls = env->FindClass(className);
    Check(env, cls != nullptr, std::string("no class ") + className);
    jmethodID constructor = env->GetMethodID(cls, "<init>", "()V");
    Check(env, constructor != nullptr, std::string("no constructor of ") + className);
    jobject object = env->NewObject(cls, constructor);
    Check(env, object != nullptr, std::string("cannot make a ") + className);
    // Global references last until the destructor deletes them. The local ones are deleted by hand
    // because this native code does not return to Java, which is what would release them.
    class_ = static_cast<jclass>(env->NewGlobalRef(cls));
    object_ = env->NewGlobalRef(object);
    env->DeleteLocalRef(object);
    env->DeleteLocalRef(cls);
}

Proc::~Proc() {
    Env()->DeleteGlobalRef(object_);
    Env()->DeleteGlobalRef(class_);
}

// The signature has to match the Java declaration exactly; a mismatch throws here, before the call
// is made.
jmethodID Proc::Method(const char* name, const char* signature) const {
    jmethodID method = Env()->GetMethodID(class_, name, signature);
    Check(Env(), method != nullptr, std::string("no method ") + name + signature);
    return method;
}

// The named probe method takes this object and answers a String[]. A null answer counts as a
// failure, so even "clear", whose result is discarded, has to return an array.
std::vector<std::string> Proc::Strings(const char* probeMethod) const {
    JNIEnv* env = Env();
    jclass probe = env->FindClass(kProbeClass);
    jmethodID method = env->GetStaticMethodID(probe, probeMethod, "(Ljava/lang/Object;)[Ljava/lang/String;");
    Check(env, method != nullptr, std::string("no Probe.") + probeMethod);
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(probe, method, object_));
    Check(env, array != nullptr, std::string("Probe.") + probeMethod + " failed");
    std::vector<std::string> strings;
    for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
        auto string = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        strings.push_back(ToString(string));
        env->DeleteLocalRef(string);
    }
    env->DeleteLocalRef(array);
    env->DeleteLocalRef(probe);
    return strings;
}

std::vector<std::string> Proc::Traces() const { return Strings("traces"); }

std::vector<std::pair<std::string, bool>> Proc::LogLines() const {
    // Probe.logLines answers "text" followed by "|true" or "|false".
    std::vector<std::pair<std::string, bool>> lines;
    for (const std::string& line : Strings("logLines")) {
        // Searching from the end keeps bars inside the text: "a|b|true" splits at index 3 into
        // "a|b" and true.
        const size_t bar = line.rfind('|');
        lines.emplace_back(line.substr(0, bar), line.substr(bar + 1) == "true");
    }
    return lines;
}

std::vector<std::string> Proc::VersionMismatches() const { return Strings("versionMismatches"); }

void Proc::ClearRecords() const { Strings("clear"); }

}  // namespace vrxtest
