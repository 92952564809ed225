// The JNI calls a native method made, recorded through JVMTI's JNI function table while the bridge
// runs once, and replayed as a floor: the same FindClass, GetFieldID, GetMethodID, Set*Field,
// NewStringUTF, NewObject, array and callback calls with the same names, signatures and values,
// each lookup made again by name, and nothing else.
#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine_script.h"

namespace vrxbench {

enum class JniOp : uint8_t {
    FindClass,
    GetObjectClass,
    GetMethodID,
    GetFieldID,
    NewObject,
    NewObjectArray,
    SetObjectArrayElement,
    GetObjectArrayElement,
    GetArrayLength,
    SetField,
    GetIntField,
    NewStringUTF,
    NewArray,
    SetArrayRegion,
    GetLongArrayRegion,
    GetStringUTFChars,
    ReleaseStringUTFChars,
    CallVoidMethod,
    DeleteLocalRef,
    PushLocalFrame,
    PopLocalFrame,
    ExceptionCheck,
    ExceptionOccurred,
};
const char* JniOpName(JniOp op);

// A reference a step uses: the index of the step that made it, or one of these.
inline constexpr int kSelf = -1, kFirstArgument = -2, kSecondArgument = -3, kNullRef = -4;

// One call, kept small: its texts are interned in the script, its bytes and arguments lie in the
// script's arenas, so a replay of 100 000 records streams through little memory.
struct JniStep {
    JniOp op{};
    char type = 0;          // field, array or value type: Z B C S I J F D, L for objects
    int object = kNullRef;  // the object, class or array the call works on
    int id = -1;            // the step that looked up the field or method
    int value = kNullRef;   // an object value (SetObjectField, SetObjectArrayElement)
    jsize index = 0, length = 0;
    jvalue scalar{};
    const char* name = nullptr;       // lookups; NewStringUTF keeps its text here
    const char* signature = nullptr;  // lookups
    uint32_t data = 0;                // Set*ArrayRegion: offset of its bytes; calls: of their arguments
    uint32_t count = 0;               // how many bytes or arguments
    size_t engineCallsBefore = 0;     // engine calls the method had made when it made this one
};

class JniScript {
public:
    // Records the JNI calls made on this thread while `call` runs, each with the count of engine
    // calls made before it (`engineCalls` answers that count). `self`, `first` and `second` are the
    // objects the call passes to the native method.
    static JniScript Record(JavaVM* vm, jobject self, jobject first, jobject second, size_t (*engineCalls)(),
                            const std::function<void()>& call);

    // Makes the recorded calls, and the engine's in between where the method made them; answers
    // the object the method returned (the step `returned`).
    jobject Replay(JNIEnv* env, jobject self, jobject first, jobject second, EngineScript& engine);

    // The step whose object the replay returns; -1 for none.
    void ReturnStep(int step) { returned_ = step; }
    // The last array made and not deleted: what a method returning an array answers.
    int LastKeptArray() const;

    const std::vector<JniStep>& steps() const { return steps_; }

    // Used while recording: a step's storage.
    std::vector<JniStep>& recordedSteps() { return steps_; }
    const char* Intern(const char* text) { return texts_.insert(text).first->c_str(); }
    uint32_t KeepBytes(const void* bytes, size_t n);
    void KeepArgument(jvalue value, int ref);
    uint32_t argumentsKept() const { return static_cast<uint32_t>(argumentValues_.size()); }
    // How many calls of each kind, e.g. "GetFieldID 42, FindClass 3, ...".
    std::map<std::string, int> Counts() const;
    // Lookups made more than once by the same name (and signature), e.g. "FindClass ...DevInfo x2".
    std::vector<std::string> RepeatedLookups() const;

private:
    void Prepare();
    jobject Ref(int ref, jobject self, jobject first, jobject second) const;

    std::vector<JniStep> steps_;
    std::unordered_set<std::string> texts_;
    std::vector<uint8_t> bytes_;
    std::vector<jvalue> argumentValues_;
    std::vector<int> argumentRefs_;  // kNullRef for scalar arguments
    int returned_ = -1;
    // Replay storage, sized once.
    std::vector<jobject> objects_;
    std::vector<jfieldID> fields_;
    std::vector<jmethodID> methods_;
    std::vector<const char*> chars_;
    std::vector<jlong> longs_;
    std::vector<jvalue> arguments_;
};

}  // namespace vrxbench
