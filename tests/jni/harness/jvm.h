// One JVM per test process, made with -Xcheck:jni, with the host classes and the test classes on
// its class path and the bridge loaded by absolute path. Calls go through Java methods of a
// MarloDataProc, so the JVM dispatches to the bridge's exported entry points.
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vrxtest {

inline constexpr const char* kProcClass = "com/qel/sysmgt/raidmgr/dataproc/MarloDataProc";

JNIEnv* Env();

// Fails the current test when a Java exception is pending (and clears it).
void ExpectNoException();
// True when the pending exception is of the named class; clears it.
bool TakeException(const char* className);

jint IntField(jobject object, const char* name);
jshort ShortField(jobject object, const char* name);
jbyte ByteField(jobject object, const char* name);
jlong LongField(jobject object, const char* name);
bool BoolField(jobject object, const char* name);
std::string StringField(jobject object, const char* name);
// A local reference, or null.
jobject ObjectField(jobject object, const char* name, const char* signature);

std::vector<jint> Ints(jintArray array);
std::vector<jlong> Longs(jlongArray array);
jlongArray NewLongs(const std::vector<jlong>& values);
// An object made through the class's "()V" constructor, as a local reference; null with the
// exception pending when the class or its constructor is missing or the constructor throws.
jobject NewObjectOf(const char* className);
// A String[] of the texts, as a local reference; an element given as nullopt stays null.
jobjectArray NewStrings(const std::vector<std::optional<std::string>>& texts);

class Proc {
public:
    explicit Proc(const char* className = kProcClass);
    ~Proc();
    Proc(const Proc&) = delete;
    Proc& operator=(const Proc&) = delete;

    jobject get() const { return object_; }

    // Each call leaves an exception the method raised pending, for ExpectNoException or
    // TakeException to look at.
    template <typename... A>
    bool Bool(const char* method, const char* signature, A... args) {
        return Checked(Env()->CallBooleanMethod(object_, Method(method, signature), args...)) == JNI_TRUE;
    }
    template <typename... A>
    jint Int(const char* method, const char* signature, A... args) {
        return Checked(Env()->CallIntMethod(object_, Method(method, signature), args...));
    }
    template <typename... A>
    jlong Long(const char* method, const char* signature, A... args) {
        return Checked(Env()->CallLongMethod(object_, Method(method, signature), args...));
    }
    template <typename... A>
    jobject Object(const char* method, const char* signature, A... args) {
        return Checked(Env()->CallObjectMethod(object_, Method(method, signature), args...));
    }
    template <typename... A>
    void Void(const char* method, const char* signature, A... args) {
        Env()->CallVoidMethod(object_, Method(method, signature), args...);
        Env()->ExceptionCheck();
    }

    jint Init(bool trace) { return Int("nInit", "(Z)I", static_cast<jboolean>(trace)); }
    bool Connect() { return Bool("nConnect", "()Z"); }
    jint Disconnect() { return Int("nDisconnect", "()I"); }

    // What the callbacks received, in order.
    std::vector<std::string> Traces() const;
    std::vector<std::pair<std::string, bool>> LogLines() const;
    std::vector<std::string> VersionMismatches() const;
    void ClearRecords() const;

private:
    // The JVM wants the exception state looked at after every call into Java.
    template <typename R>
    static R Checked(R result) {
        Env()->ExceptionCheck();
        return result;
    }
    jmethodID Method(const char* name, const char* signature) const;
    std::vector<std::string> Strings(const char* probeMethod) const;

    jclass class_;
    jobject object_;
};

}  // namespace vrxtest
