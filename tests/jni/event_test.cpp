/*
 * Reads back, through static methods of a Java probe class, what a host object's event callbacks
 * received, and turns it into C++ vectors that tests can compare. Readers that return an array
 * share one path: look up the class, call the method with the host as its argument, copy the array
 * out, then drop the local references. The events live on the Java side, so a test that wants only
 * its own events must clear the host first, as the fixture's SetUp does.
 */
#include "event_test.h"

namespace vrxtest {
namespace {

constexpr const char* kEventProbe = "vrxtest/EventProbe";

jclass ProbeClass() {
    jclass probe = Env()->FindClass(kEventProbe);
    if (probe == nullptr) ADD_FAILURE() << "no class " << kEventProbe;
    return probe;
}

// Fits only static probe methods that take one object and return an object or array. The caller
// owns the returned local reference and must delete it.
jobject CallProbe(const char* method, const char* signature, jobject argument) {
    JNIEnv* env = Env();
    jclass probe = ProbeClass();
    jmethodID id = env->GetStaticMethodID(probe, method, signature);
    jobject result = env->CallStaticObjectMethod(probe, id, argument);
    // DeleteLocalRef is one of the few JNI calls allowed while an exception is pending, so it can
    // come before the check.
    env->DeleteLocalRef(probe);
    ExpectNoException();
    return result;
}

}  // namespace

LocalObject::LocalObject(const char* className) : ObjectRef(NewObjectOf(className)) { ExpectNoException(); }

std::vector<std::vector<jlong>> EventTest::LongArrays(const char* probeMethod, jobject host) {
    JNIEnv* env = Env();
    auto arrays = static_cast<jobjectArray>(CallProbe(probeMethod, "(Ljava/lang/Object;)[[J", host));
    std::vector<std::vector<jlong>> events;
    for (jsize i = 0; i < env->GetArrayLength(arrays); ++i) {
        auto array = static_cast<jlongArray>(env->GetObjectArrayElement(arrays, i));
        events.push_back(Longs(array));
        // Freed on each pass, so the number of live local references doesn't grow with the number
        // of events.
        env->DeleteLocalRef(array);
    }
    env->DeleteLocalRef(arrays);
    return events;
}

std::vector<Bytes> EventTest::RawEvents(jobject host) {
    JNIEnv* env = Env();
    auto arrays = static_cast<jobjectArray>(CallProbe("rawEvents", "(Ljava/lang/Object;)[[B", host));
    std::vector<Bytes> events;
    for (jsize i = 0; i < env->GetArrayLength(arrays); ++i) {
        auto array = static_cast<jbyteArray>(env->GetObjectArrayElement(arrays, i));
        Bytes bytes(static_cast<size_t>(env->GetArrayLength(array)));
        env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
        events.push_back(std::move(bytes));
        env->DeleteLocalRef(array);
    }
    env->DeleteLocalRef(arrays);
    return events;
}

void EventTest::AllowEventCallbacks(jint count) {
    JNIEnv* env = Env();
    jclass thrower = env->FindClass("vrxtest/ThrowingEventProc");
    // The field is static, so one count is shared by all hosts of the class.
    env->SetStaticIntField(thrower, env->GetStaticFieldID(thrower, "allowed", "I"), count);
    env->DeleteLocalRef(thrower);
    ExpectNoException();
}

void EventTest::ClearEvents(jobject host) {
    JNIEnv* env = Env();
    jclass probe = ProbeClass();
    env->CallStaticVoidMethod(probe, env->GetStaticMethodID(probe, "clear", "(Ljava/lang/Object;)V"), host);
    env->DeleteLocalRef(probe);
    ExpectNoException();
}

std::vector<jlong> EventTest::LongFieldValues(jobject object) {
    auto array = static_cast<jlongArray>(CallProbe("longFields", "(Ljava/lang/Object;)[J", object));
    std::vector<jlong> values = Longs(array);
    Env()->DeleteLocalRef(array);
    return values;
}

void EventTest::FillLongFields(jobject object, jlong value) {
    JNIEnv* env = Env();
    jclass probe = ProbeClass();
    jmethodID method = env->GetStaticMethodID(probe, "fillLongFields", "(Ljava/lang/Object;J)V");
    // The value goes through C varargs, where "J" needs a full 64-bit argument; the jlong
    // parameter guarantees that.
    env->CallStaticVoidMethod(probe, method, object, value);
    env->DeleteLocalRef(probe);
    ExpectNoException();
}

}  // namespace vrxtest
