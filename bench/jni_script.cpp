/*
 * Records the JNI calls that one native call makes and plays the same sequence back later, with
 * the engine calls in their old places between them. Record puts the wrappers into the JVM's
 * function table; while the call runs, they append steps to the script through the one global
 * recorder, and Prepare then sizes the arrays a replay fills. A reference, id or string is stored
 * as the index of the step that made it, because the handles mean nothing in a later run. Replay
 * walks the steps in order and files what it gets under the same indexes.
 */
#include "jni_script.h"

#include <jvmti.h>
#include <pthread.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "bench_session.h"

namespace vrxbench {
namespace {

// ---- recording

struct Recorder {
    // The table the wrappers pass their calls on to. It is the unwrapped copy JVMTI hands to
    // Record, so a wrapper does not call itself, and it is null again once the recording is over.
    const JNINativeInterface_* original = nullptr;
    JNINativeInterface_ wrapped{};
    pthread_t thread{};
    bool active = false;
    JniScript* script = nullptr;
    jobject roots[3] = {};
    // From a live handle to the step that made it. The JVM may give the same handle value to a
    // later reference, so DeleteLocalRef and PopLocalFrame take dead ones out.
    std::unordered_map<jobject, int> refs;
    std::unordered_map<jfieldID, int> fields;
    std::unordered_map<jmethodID, int> methods;
    // Keyed by the pointer itself, not by the text: ReleaseStringUTFChars gets the same pointer
    // back and finds the matching step through it.
    std::unordered_map<const char*, int> chars;
    std::vector<int> frames;  // the PushLocalFrame steps of the frames still open
    size_t (*engineCalls)() = nullptr;

    // The wrapped table serves all threads of the JVM, so calls from other threads reach the
    // wrappers too. They are passed on without a step.
    bool Recording() const { return active && pthread_equal(pthread_self(), thread); }

    int RefOf(JNIEnv* env, jobject object) const {
        if (object == nullptr) return kNullRef;
        if (const auto it = refs.find(object); it != refs.end()) return it->second;
        // The three objects given to Record have no step of their own. They are compared as
        // objects, because the bridge receives them through handles other than the ones kept here;
        // the comparison goes through the original table and so leaves no step.
        for (int i = 0; i < 3; ++i) {
            // Relies on kSelf, kFirstArgument and kSecondArgument being consecutive and
            // descending: root 1 becomes kSelf - 1, which Ref has to read as the first argument.
            if (roots[i] != nullptr && original->IsSameObject(env, object, roots[i])) return kSelf - i;
        }
        Fail("step " + std::to_string(script->steps().size()) +
             ": the bridge used a reference the recording did not see made");
    }

    // Appends a step; the reference it made (if any) now stands for this step.
    int Add(JniStep step, jobject made = nullptr) {
        // Ties the step to the engine's progress: with 3 stored here, a replay makes the first
        // three engine calls before this step.
        step.engineCallsBefore = engineCalls();
        std::vector<JniStep>& steps = script->recordedSteps();
        steps.push_back(step);
        const int index = static_cast<int>(steps.size()) - 1;
        // A null result makes no entry, though its step stays. For a handle value seen before, the
        // newer step takes over.
        if (made != nullptr) refs[made] = index;
        return index;
    }
    // The id must have been looked up during this recording, since at() throws for one the map
    // does not hold. An id cached by an earlier call would be such a case.
    const char* SignatureOf(jmethodID method) const { return script->steps()[methods.at(method)].signature; }
};

Recorder recorder;

// The argument types of a method signature, one letter each (L for any reference).
std::string ArgumentTypes(std::string_view signature) {
    // For (I[JLjava/lang/String;)V the result is ILL: the int, the long array and the string. The
    // scan starts behind the opening parenthesis and stops at the closing one, so the return type
    // is left out.
    std::string types;
    for (size_t i = 1; i < signature.size() && signature[i] != ')'; ++i) {
        char c = signature[i];
        if (c == '[') {
            while (signature[i] == '[') ++i;
            c = 'L';
        }
        // The index is left on the semicolon, and the loop's own step moves past it.
        if (signature[i] == 'L') {
            i = signature.find(';', i);
            c = 'L';
        }
        types.push_back(c);
    }
    return types;
}

void TakeArguments(JNIEnv* env, JniStep& step, const char* signature, va_list args) {
    // The arguments of all steps share one list; the step keeps the position of its first one and
    // a count.
    step.data = recorder.script->argumentsKept();
    for (const char type : ArgumentTypes(signature)) {
        jvalue value{};
        int ref = kNullRef;
        // A variadic call widens its arguments: boolean, byte, char and short arrive as int, and
        // float as double. Reading one with its narrow type would be undefined, and so would going
        // on to the arguments behind it.
        switch (type) {
            case 'L': ref = recorder.RefOf(env, va_arg(args, jobject)); break;
            case 'Z': value.z = static_cast<jboolean>(va_arg(args, int)); break;
            case 'B': value.b = static_cast<jbyte>(va_arg(args, int)); break;
            case 'C': value.c = static_cast<jchar>(va_arg(args, int)); break;
            case 'S': value.s = static_cast<jshort>(va_arg(args, int)); break;
            case 'I': value.i = va_arg(args, jint); break;
            case 'J': value.j = va_arg(args, jlong); break;
            case 'F': value.f = static_cast<jfloat>(va_arg(args, double)); break;
            case 'D': value.d = va_arg(args, double); break;
        }
        // A reference is kept as a step index, a number as its value with kNullRef beside it.
        recorder.script->KeepArgument(value, ref);
        ++step.count;
    }
}

// The same from a jvalue array (the A forms, which the floor's replay uses).
void TakeArguments(JNIEnv* env, JniStep& step, const char* signature, const jvalue* args) {
    step.data = recorder.script->argumentsKept();
    const std::string types = ArgumentTypes(signature);
    // The array carries neither a length nor types, so the signature decides how many entries are
    // read and which of them are references.
    for (size_t i = 0; i < types.size(); ++i) {
        recorder.script->KeepArgument(args[i], types[i] == 'L' ? recorder.RefOf(env, args[i].l) : kNullRef);
        ++step.count;
    }
}

JniStep Step(JniOp op) {
    JniStep step;
    step.op = op;
    return step;
}

// FindClass and NewStringUTF: a call with a text that makes a reference.
template <typename R, R (JNICALL* JNINativeInterface_::*Call)(JNIEnv*, const char*), JniOp kOp>
R JNICALL WithText(JNIEnv* env, const char* text) {
    // The call is made first because the step has to be filed under the reference it returns.
    const R result = (recorder.original->*Call)(env, text);
    if (recorder.Recording()) {
        JniStep step = Step(kOp);
        step.name = recorder.script->Intern(text);
        recorder.Add(std::move(step), result);
    }
    return result;
}

jclass JNICALL GetObjectClass(JNIEnv* env, jobject object) {
    const jclass result = recorder.original->GetObjectClass(env, object);
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::GetObjectClass);
        // The object may be one of the roots or the result of an earlier step; anything else ends
        // the process in RefOf.
        step.object = recorder.RefOf(env, object);
        recorder.Add(std::move(step), result);
    }
    return result;
}

template <typename Id, Id (JNICALL* JNINativeInterface_::*Lookup)(JNIEnv*, jclass, const char*, const char*), JniOp kOp>
Id JNICALL GetId(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    const Id result = (recorder.original->*Lookup)(env, cls, name, signature);
    if (recorder.Recording()) {
        JniStep step = Step(kOp);
        step.object = recorder.RefOf(env, cls);
        step.name = recorder.script->Intern(name);
        step.signature = recorder.script->Intern(signature);
        // An id is not a reference, so Add gets no handle. The index goes into the map for fields
        // or methods instead, where later steps find it.
        const int index = recorder.Add(std::move(step));
        // A failed lookup stays in the script as a step, but no later step can refer to it.
        if (result != nullptr) {
            if constexpr (kOp == JniOp::GetFieldID)
                recorder.fields[result] = index;
            else
                recorder.methods[result] = index;
        }
    }
    return result;
}

// A NewObject or CallVoidMethod step, its arguments taken from a va_list or a jvalue array.
template <typename Arguments>
JniStep CallStep(JniOp op, JNIEnv* env, jobject object, jmethodID method, Arguments args) {
    JniStep step = Step(op);
    step.object = recorder.RefOf(env, object);
    // Stores the index of the GetMethodID step. Replay reads the id it got at that step from
    // methods_.
    step.id = recorder.methods.at(method);
    TakeArguments(env, step, recorder.SignatureOf(method), args);
    return step;
}

jobject JNICALL NewObjectV(JNIEnv* env, jclass cls, jmethodID constructor, va_list args) {
    va_list copy;
    // The original call uses up args, and the step can be added only afterwards, when the new
    // object is known. The arguments are therefore read from a copy.
    va_copy(copy, args);
    const jobject result = recorder.original->NewObjectV(env, cls, constructor, args);
    if (recorder.Recording()) recorder.Add(CallStep(JniOp::NewObject, env, cls, constructor, copy), result);
    va_end(copy);
    return result;
}

void JNICALL CallVoidMethodV(JNIEnv* env, jobject object, jmethodID method, va_list args) {
    // There is no result to wait for, so the step goes in before the call. If the Java method
    // enters native code on this thread, the steps made there follow this one.
    if (recorder.Recording()) {
        va_list copy;
        va_copy(copy, args);
        recorder.Add(CallStep(JniOp::CallVoidMethod, env, object, method, copy));
        va_end(copy);
    }
    recorder.original->CallVoidMethodV(env, object, method, args);
}

jobject JNICALL NewObjectA(JNIEnv* env, jclass cls, jmethodID constructor, const jvalue* args) {
    const jobject result = recorder.original->NewObjectA(env, cls, constructor, args);
    // Reading a jvalue array does not use it up, so no copy is needed here.
    if (recorder.Recording()) recorder.Add(CallStep(JniOp::NewObject, env, cls, constructor, args), result);
    return result;
}

void JNICALL CallVoidMethodA(JNIEnv* env, jobject object, jmethodID method, const jvalue* args) {
    if (recorder.Recording()) recorder.Add(CallStep(JniOp::CallVoidMethod, env, object, method, args));
    recorder.original->CallVoidMethodA(env, object, method, args);
}

jobjectArray JNICALL NewObjectArray(JNIEnv* env, jsize length, jclass cls, jobject initial) {
    const jobjectArray result = recorder.original->NewObjectArray(env, length, cls, initial);
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::NewObjectArray);
        step.length = length;
        step.object = recorder.RefOf(env, cls);
        // Often null, in which case RefOf gives kNullRef and the replay passes null as well.
        step.value = recorder.RefOf(env, initial);
        recorder.Add(std::move(step), result);
    }
    return result;
}

void JNICALL SetObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index, jobject value) {
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::SetObjectArrayElement);
        step.object = recorder.RefOf(env, array);
        step.index = index;
        step.value = recorder.RefOf(env, value);
        recorder.Add(std::move(step));
    }
    recorder.original->SetObjectArrayElement(env, array, index, value);
}

jobject JNICALL GetObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index) {
    // Each call makes a new local reference, even for an element fetched before, so each gets a
    // step of its own. A null element is recorded without a handle.
    const jobject result = recorder.original->GetObjectArrayElement(env, array, index);
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::GetObjectArrayElement);
        step.object = recorder.RefOf(env, array);
        step.index = index;
        recorder.Add(std::move(step), result);
    }
    return result;
}

jsize JNICALL GetArrayLength(JNIEnv* env, jarray array) {
    // The length itself is not kept: the script repeats the call and does not act on its answer.
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::GetArrayLength);
        step.object = recorder.RefOf(env, array);
        recorder.Add(std::move(step));
    }
    return recorder.original->GetArrayLength(env, array);
}

template <typename T, void (JNICALL* JNINativeInterface_::*Set)(JNIEnv*, jobject, jfieldID, T), char kType>
void JNICALL SetField(JNIEnv* env, jobject object, jfieldID field, T value) {
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::SetField);
        step.type = kType;
        step.object = recorder.RefOf(env, object);
        step.id = recorder.fields.at(field);
        // A compile-time branch, because RefOf accepts a jobject and would not compile for the
        // number types.
        if constexpr (kType == 'L') {
            step.value = recorder.RefOf(env, value);
        } else {
            // The value lies at the start of the union, where Replay reads it back through the
            // member that belongs to the type letter.
            std::memcpy(&step.scalar, &value, sizeof value);
        }
        recorder.Add(std::move(step));
    }
    (recorder.original->*Set)(env, object, field, value);
}

// As with the array length, the value read is not part of the step.
jint JNICALL GetIntField(JNIEnv* env, jobject object, jfieldID field) {
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::GetIntField);
        step.object = recorder.RefOf(env, object);
        step.id = recorder.fields.at(field);
        recorder.Add(std::move(step));
    }
    return recorder.original->GetIntField(env, object, field);
}

template <typename A, A (JNICALL* JNINativeInterface_::*New)(JNIEnv*, jsize), char kType>
A JNICALL NewArray(JNIEnv* env, jsize length) {
    // One template serves the four primitive array types; the type letter tells Replay which
    // function to call.
    const A result = (recorder.original->*New)(env, length);
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::NewArray);
        step.type = kType;
        step.length = length;
        recorder.Add(std::move(step), result);
    }
    return result;
}

template <typename A, typename E, void (JNICALL* JNINativeInterface_::*Set)(JNIEnv*, A, jsize, jsize, const E*),
          char kType>
void JNICALL SetArrayRegion(JNIEnv* env, A array, jsize start, jsize length, const E* values) {
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::SetArrayRegion);
        step.type = kType;
        step.object = recorder.RefOf(env, array);
        step.index = start;
        step.length = length;
        // Counts bytes, not elements: 3 ints give 12. A negative length copies nothing, while the
        // step and the original call still receive it unchanged.
        step.count = static_cast<uint32_t>(sizeof(E) * static_cast<size_t>(std::max<jsize>(length, 0)));
        // The values are copied now, because the caller's buffer may be gone or overwritten by the
        // time of the replay.
        step.data = recorder.script->KeepBytes(values, step.count);
        recorder.Add(std::move(step));
    }
    (recorder.original->*Set)(env, array, start, length, values);
}

void JNICALL GetLongArrayRegion(JNIEnv* env, jlongArray array, jsize start, jsize length, jlong* values) {
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::GetLongArrayRegion);
        step.object = recorder.RefOf(env, array);
        step.index = start;
        // Prepare uses this length to size the buffer that a replay reads into.
        step.length = length;
        recorder.Add(std::move(step));
    }
    recorder.original->GetLongArrayRegion(env, array, start, length, values);
}

const char* JNICALL GetStringUTFChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    const char* result = recorder.original->GetStringUTFChars(env, string, isCopy);
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::GetStringUTFChars);
        step.object = recorder.RefOf(env, string);
        // If the JVM returns a pointer it has used before, the newer step replaces the old entry,
        // which is the one a following release means.
        recorder.chars[result] = recorder.Add(std::move(step));
    }
    return result;
}

void JNICALL ReleaseStringUTFChars(JNIEnv* env, jstring string, const char* chars) {
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::ReleaseStringUTFChars);
        step.object = recorder.RefOf(env, string);
        // The index of the GetStringUTFChars step, under which the replay has its own pointer.
        step.id = recorder.chars.at(chars);
        recorder.Add(std::move(step));
    }
    recorder.original->ReleaseStringUTFChars(env, string, chars);
}

void JNICALL DeleteLocalRef(JNIEnv* env, jobject object) {
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::DeleteLocalRef);
        // Looked up while the handle is still valid: RefOf may have to compare it with the roots.
        step.object = recorder.RefOf(env, object);
        recorder.Add(std::move(step));
        // Without this, a later reference with the same handle value, made by a call that is not
        // wrapped, would be taken for the deleted one.
        recorder.refs.erase(object);
    }
    recorder.original->DeleteLocalRef(env, object);
}

jint JNICALL PushLocalFrame(JNIEnv* env, jint capacity) {
    const jint result = recorder.original->PushLocalFrame(env, capacity);
    if (recorder.Recording()) {
        JniStep step = Step(JniOp::PushLocalFrame);
        step.scalar.i = capacity;
        // Remembers where the frame began, so that PopLocalFrame can tell the references made
        // inside it from older ones.
        recorder.frames.push_back(recorder.Add(std::move(step)));
    }
    return result;
}

// The references made inside the frame are gone with it; the one it hands out is made here.
jobject JNICALL PopLocalFrame(JNIEnv* env, jobject result) {
    JniStep step = Step(JniOp::PopLocalFrame);
    // The handle to hand out belongs to the frame and is dead after the original call, so it is
    // resolved before it.
    if (recorder.Recording()) step.object = recorder.RefOf(env, result);
    const jobject kept = recorder.original->PopLocalFrame(env, result);
    if (recorder.Recording()) {
        if (recorder.frames.empty()) Fail("PopLocalFrame without a PushLocalFrame");
        const int pushed = recorder.frames.back();
        recorder.frames.pop_back();
        // If the frame was pushed at step 4, references from steps 5 and 7 are dropped and one
        // from step 2 stays. This must come before Add: the pop has a higher index than the push,
        // so its own result would be erased with them.
        std::erase_if(recorder.refs, [pushed](const auto& made) { return made.second > pushed; });
        recorder.Add(std::move(step), kept);
    }
    return kept;
}

jboolean JNICALL ExceptionCheck(JNIEnv* env) {
    // The answer is not recorded; only the cost of asking belongs to the script.
    if (recorder.Recording()) recorder.Add(Step(JniOp::ExceptionCheck));
    return recorder.original->ExceptionCheck(env);
}

jthrowable JNICALL ExceptionOccurred(JNIEnv* env) {
    const jthrowable result = recorder.original->ExceptionOccurred(env);
    // Usually null, and then no handle is filed. A throwable is a local reference like the others
    // and can be named by later steps.
    if (recorder.Recording()) recorder.Add(Step(JniOp::ExceptionOccurred), result);
    return result;
}

// The function table with the recording wrappers in place of the calls the bridge makes.
JNINativeInterface_ Wrapped(const JNINativeInterface_& table) {
    using T = JNINativeInterface_;
    // Starts from a full copy, so functions not replaced below go straight to the JVM and leave no
    // step. A reference made by one of them is unknown to RefOf, so a wrapped call that uses it
    // ends the recording with Fail.
    JNINativeInterface_ w = table;
    w.FindClass = WithText<jclass, &T::FindClass, JniOp::FindClass>;
    w.GetObjectClass = GetObjectClass;
    w.GetMethodID = GetId<jmethodID, &T::GetMethodID, JniOp::GetMethodID>;
    w.GetFieldID = GetId<jfieldID, &T::GetFieldID, JniOp::GetFieldID>;
    // The C++ forms of NewObject and CallVoidMethod in jni.h collect their variable arguments and
    // call the V entries, so wrapping V and A covers them.
    w.NewObjectV = NewObjectV;
    w.CallVoidMethodV = CallVoidMethodV;
    w.NewObjectA = NewObjectA;
    w.CallVoidMethodA = CallVoidMethodA;
    w.NewObjectArray = NewObjectArray;
    w.SetObjectArrayElement = SetObjectArrayElement;
    w.GetObjectArrayElement = GetObjectArrayElement;
    w.GetArrayLength = GetArrayLength;
    // The letter has to agree with the function beside it, because the inner switch of Replay
    // chooses by the letter alone.
    w.SetObjectField = SetField<jobject, &T::SetObjectField, 'L'>;
    w.SetBooleanField = SetField<jboolean, &T::SetBooleanField, 'Z'>;
    w.SetByteField = SetField<jbyte, &T::SetByteField, 'B'>;
    w.SetShortField = SetField<jshort, &T::SetShortField, 'S'>;
    w.SetIntField = SetField<jint, &T::SetIntField, 'I'>;
    w.SetLongField = SetField<jlong, &T::SetLongField, 'J'>;
    w.GetIntField = GetIntField;
    w.NewStringUTF = WithText<jstring, &T::NewStringUTF, JniOp::NewStringUTF>;
    w.NewByteArray = NewArray<jbyteArray, &T::NewByteArray, 'B'>;
    w.NewShortArray = NewArray<jshortArray, &T::NewShortArray, 'S'>;
    w.NewIntArray = NewArray<jintArray, &T::NewIntArray, 'I'>;
    w.NewLongArray = NewArray<jlongArray, &T::NewLongArray, 'J'>;
    w.SetByteArrayRegion = SetArrayRegion<jbyteArray, jbyte, &T::SetByteArrayRegion, 'B'>;
    w.SetShortArrayRegion = SetArrayRegion<jshortArray, jshort, &T::SetShortArrayRegion, 'S'>;
    w.SetIntArrayRegion = SetArrayRegion<jintArray, jint, &T::SetIntArrayRegion, 'I'>;
    w.SetLongArrayRegion = SetArrayRegion<jlongArray, jlong, &T::SetLongArrayRegion, 'J'>;
    w.GetLongArrayRegion = GetLongArrayRegion;
    w.GetStringUTFChars = GetStringUTFChars;
    w.ReleaseStringUTFChars = ReleaseStringUTFChars;
    w.DeleteLocalRef = DeleteLocalRef;
    w.PushLocalFrame = PushLocalFrame;
    w.PopLocalFrame = PopLocalFrame;
    w.ExceptionCheck = ExceptionCheck;
    w.ExceptionOccurred = ExceptionOccurred;
    return w;
}

jvmtiEnv* Jvmti(JavaVM* vm) {
    // The JVMTI environment is fetched once, from the vm of the first call, and reused by later
    // recordings.
    static jvmtiEnv* jvmti = [vm] {
        jvmtiEnv* env = nullptr;
        if (vm->GetEnv(reinterpret_cast<void**>(&env), JVMTI_VERSION_1_2) != JNI_OK) Fail("no JVMTI");
        return env;
    }();
    return jvmti;
}

// ---- replay

template <typename A, typename E>
void ReplayRegion(JNIEnv* env, const JniStep& step, jobject array, const uint8_t* bytes,
                  void (JNIEnv::*set)(A, jsize, jsize, const E*)) {
    (env->*set)(static_cast<A>(array), step.index, step.length, reinterpret_cast<const E*>(bytes + step.data));
}

}  // namespace

// The names are indexed by the value of JniOp, so both lists must have the same order and length.
// Names with a star stand for a family of functions that share one operation.
const char* JniOpName(JniOp op) {
    static constexpr const char* kNames[] = {"FindClass",
                                             "GetObjectClass",
                                             "GetMethodID",
                                             "GetFieldID",
                                             "NewObject",
                                             "NewObjectArray",
                                             "SetObjectArrayElement",
                                             "GetObjectArrayElement",
                                             "GetArrayLength",
                                             "Set*Field",
                                             "GetIntField",
                                             "NewStringUTF",
                                             "New*Array",
                                             "Set*ArrayRegion",
                                             "GetLongArrayRegion",
                                             "GetStringUTFChars",
                                             "ReleaseStringUTFChars",
                                             "CallVoidMethod",
                                             "DeleteLocalRef",
                                             "PushLocalFrame",
                                             "PopLocalFrame",
                                             "ExceptionCheck",
                                             "ExceptionOccurred"};
    return kNames[static_cast<int>(op)];
}

JniScript JniScript::Record(JavaVM* vm, jobject self, jobject first, jobject second, size_t (*engineCalls)(),
                            const std::function<void()>& call) {
    JniScript script;
    jniNativeInterface* table = nullptr;
    jvmtiEnv* jvmti = Jvmti(vm);
    // JVMTI returns a copy in memory of its own, which the caller has to give back with
    // Deallocate.
    if (jvmti->GetJNIFunctionTable(&table) != JVMTI_ERROR_NONE) Fail("no JNI function table");
    recorder.original = table;
    recorder.wrapped = Wrapped(*table);
    recorder.thread = pthread_self();
    recorder.script = &script;
    recorder.engineCalls = engineCalls;
    // The roots are kept as plain handles, so the caller must keep them valid until the recording
    // has ended.
    recorder.roots[0] = self;
    recorder.roots[1] = first;
    recorder.roots[2] = second;
    // Handles, ids and pointers of an earlier recording would point to steps of another script.
    recorder.refs.clear();
    recorder.fields.clear();
    recorder.methods.clear();
    recorder.chars.clear();
    recorder.frames.clear();
    if (jvmti->SetJNIFunctionTable(&recorder.wrapped) != JVMTI_ERROR_NONE) Fail("cannot wrap the JNI functions");
    // Switched on after the table is in place and off before it is restored, so that the steps
    // come from the call alone.
    recorder.active = true;
    call();
    recorder.active = false;
    jvmti->SetJNIFunctionTable(table);
    // The original table is given back last, after the JVM has stopped using the wrappers that
    // call through it. The pointer is then cleared with it.
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(table));
    recorder.original = nullptr;
    // Needs the finished list of steps, because the arrays it sizes have one entry for each.
    script.Prepare();
    return script;
}

void JniScript::Prepare() {
    // One slot per step in each array wastes some space, but lets Replay use a step's index
    // directly, without searching or growing anything.
    objects_.assign(steps_.size(), nullptr);
    fields_.assign(steps_.size(), nullptr);
    methods_.assign(steps_.size(), nullptr);
    chars_.assign(steps_.size(), nullptr);
    size_t longs = 0, arguments = 0;
    for (const JniStep& step : steps_) {
        // One buffer serves all the region reads, so it takes the longest: reads of 8 and 100
        // longs give 100 entries.
        if (step.op == JniOp::GetLongArrayRegion) longs = std::max(longs, static_cast<size_t>(step.length));
        if (step.op == JniOp::NewObject || step.op == JniOp::CallVoidMethod)
            arguments = std::max<size_t>(arguments, step.count);
    }
    longs_.assign(longs, 0);
    // The argument buffer is shared in the same way and is filled anew before each call.
    arguments_.assign(arguments, jvalue{});
}

uint32_t JniScript::KeepBytes(const void* bytes, size_t n) {
    // An offset, not a pointer, because the vector may move its contents as it grows. After 12
    // bytes, the next block starts at 12.
    const auto offset = static_cast<uint32_t>(bytes_.size());
    const auto* first = static_cast<const uint8_t*>(bytes);
    if (n > 0) bytes_.insert(bytes_.end(), first, first + n);
    return offset;
}

// The two lists grow together, so one index finds both the value and the reference of an argument.
void JniScript::KeepArgument(jvalue value, int ref) {
    argumentValues_.push_back(value);
    argumentRefs_.push_back(ref);
}

// Finds the newest primitive array whose local reference is still alive at the end of the script.
// A first pass marks dead steps, a second searches from the back; arrays made with NewObjectArray
// are not considered.
int JniScript::LastKeptArray() const {
    std::vector<bool> deleted(steps_.size(), false);
    std::vector<size_t> frames;
    for (size_t i = 0; i < steps_.size(); ++i) {
        const JniStep& step = steps_[i];
        // Negative numbers stand for the roots and null, which have no step to mark.
        if (step.op == JniOp::DeleteLocalRef && step.object >= 0) deleted[static_cast<size_t>(step.object)] = true;
        if (step.op == JniOp::PushLocalFrame) frames.push_back(i);
        if (step.op == JniOp::PopLocalFrame && !frames.empty()) {
            // A frame pushed at step 2 and popped at step 6 marks steps 2 to 5. With nested
            // frames, the last one pushed is closed first.
            std::fill(deleted.begin() + static_cast<std::ptrdiff_t>(frames.back()), deleted.begin() + i, true);
            frames.pop_back();
        }
    }
    for (size_t i = steps_.size(); i-- > 0;) {
        if (steps_[i].op == JniOp::NewArray && !deleted[i]) return static_cast<int>(i);
    }
    // No such array was made, or none outlived its deletion or its frame.
    return -1;
}

jobject JniScript::Ref(int ref, jobject self, jobject first, jobject second) const {
    switch (ref) {
        case kSelf: return self;
        case kFirstArgument: return first;
        case kSecondArgument: return second;
        case kNullRef: return nullptr;
        // A step index: the object this replay got at that step. Steps refer back to earlier ones,
        // so the slot has already been filled in this run.
        default: return objects_[static_cast<size_t>(ref)];
    }
}

// Makes the recorded calls one after the other, whatever they return: a result is stored for later
// steps or dropped, and the order does not change. The object returned is a local reference of the
// caller's frame.
jobject JniScript::Replay(JNIEnv* env, jobject self, jobject first, jobject second, EngineScript& engine) {
    const auto ref = [&](int r) { return Ref(r, self, first, second); };
    engine.Begin();
    for (size_t i = 0; i < steps_.size(); ++i) {
        const JniStep& s = steps_[i];
        // Engine calls come before the JNI step they preceded in the recording, which keeps the
        // two kinds interleaved as they were.
        engine.ReplayUpTo(s.engineCallsBefore);
        jobject object = ref(s.object);
        switch (s.op) {
            case JniOp::FindClass: objects_[i] = env->FindClass(s.name); break;
            case JniOp::GetObjectClass: objects_[i] = env->GetObjectClass(object); break;
            case JniOp::GetMethodID:
                methods_[i] = env->GetMethodID(static_cast<jclass>(object), s.name, s.signature);
                break;
            case JniOp::GetFieldID:
                fields_[i] = env->GetFieldID(static_cast<jclass>(object), s.name, s.signature);
                break;
            case JniOp::NewObject:
            case JniOp::CallVoidMethod:
                for (uint32_t a = 0; a < s.count; ++a) {
                    arguments_[a] = argumentValues_[s.data + a];
                    // A recorded handle is no longer valid, so the object of this run takes its
                    // place. For kNullRef the stored value is passed as it is.
                    if (argumentRefs_[s.data + a] != kNullRef) arguments_[a].l = ref(argumentRefs_[s.data + a]);
                }
                if (s.op == JniOp::NewObject) {
                    // The arguments are already in an array, so the A form is used here; the
                    // recorder wraps it as well and files it under the same operation.
                    objects_[i] = env->NewObjectA(static_cast<jclass>(object), methods_[s.id], arguments_.data());
                } else {
                    env->CallVoidMethodA(object, methods_[s.id], arguments_.data());
                }
                break;
            case JniOp::NewObjectArray:
                objects_[i] = env->NewObjectArray(s.length, static_cast<jclass>(object), ref(s.value));
                break;
            case JniOp::SetObjectArrayElement:
                env->SetObjectArrayElement(static_cast<jobjectArray>(object), s.index, ref(s.value));
                break;
            case JniOp::GetObjectArrayElement:
                objects_[i] = env->GetObjectArrayElement(static_cast<jobjectArray>(object), s.index);
                break;
            case JniOp::GetArrayLength: env->GetArrayLength(static_cast<jarray>(object)); break;
            case JniOp::SetField: {
                // The id was fetched again by an earlier step of this replay, so its lookup is
                // part of the cost.
                const jfieldID field = fields_[s.id];
                switch (s.type) {
                    case 'L': env->SetObjectField(object, field, ref(s.value)); break;
                    case 'Z': env->SetBooleanField(object, field, s.scalar.z); break;
                    case 'B': env->SetByteField(object, field, s.scalar.b); break;
                    case 'S': env->SetShortField(object, field, s.scalar.s); break;
                    case 'I': env->SetIntField(object, field, s.scalar.i); break;
                    case 'J': env->SetLongField(object, field, s.scalar.j); break;
                }
                break;
            }
            case JniOp::GetIntField: env->GetIntField(object, fields_[s.id]); break;
            case JniOp::NewStringUTF: objects_[i] = env->NewStringUTF(s.name); break;
            case JniOp::NewArray:
                switch (s.type) {
                    case 'B': objects_[i] = env->NewByteArray(s.length); break;
                    case 'S': objects_[i] = env->NewShortArray(s.length); break;
                    case 'I': objects_[i] = env->NewIntArray(s.length); break;
                    case 'J': objects_[i] = env->NewLongArray(s.length); break;
                }
                break;
            case JniOp::SetArrayRegion:
                switch (s.type) {
                    case 'B': ReplayRegion(env, s, object, bytes_.data(), &JNIEnv::SetByteArrayRegion); break;
                    case 'S': ReplayRegion(env, s, object, bytes_.data(), &JNIEnv::SetShortArrayRegion); break;
                    case 'I': ReplayRegion(env, s, object, bytes_.data(), &JNIEnv::SetIntArrayRegion); break;
                    case 'J': ReplayRegion(env, s, object, bytes_.data(), &JNIEnv::SetLongArrayRegion); break;
                }
                break;
            case JniOp::GetLongArrayRegion:
                // The values land in the shared buffer and are not looked at.
                env->GetLongArrayRegion(static_cast<jlongArray>(object), s.index, s.length, longs_.data());
                break;
            case JniOp::GetStringUTFChars:
                chars_[i] = env->GetStringUTFChars(static_cast<jstring>(object), nullptr);
                break;
            case JniOp::ReleaseStringUTFChars:
                env->ReleaseStringUTFChars(static_cast<jstring>(object), chars_[s.id]);
                break;
            case JniOp::DeleteLocalRef: env->DeleteLocalRef(object); break;
            case JniOp::PushLocalFrame: env->PushLocalFrame(s.scalar.i); break;
            // The popped frame invalidates the handle passed in; later steps refer to the new one
            // stored under this index.
            case JniOp::PopLocalFrame: objects_[i] = env->PopLocalFrame(object); break;
            case JniOp::ExceptionCheck: env->ExceptionCheck(); break;
            case JniOp::ExceptionOccurred: objects_[i] = env->ExceptionOccurred(); break;
        }
    }
    // Makes the engine calls that came after the last JNI step, or all of them when the script has
    // no steps.
    engine.ReplayUpTo(engine.calls().size());
    // A negative index means that the script has no object to return.
    return returned_ >= 0 ? objects_[static_cast<size_t>(returned_)] : nullptr;
}

std::map<std::string, int> JniScript::Counts() const {
    std::map<std::string, int> counts;
    // Steps are grouped by name, so arrays of bytes and of longs both count under New*Array. An
    // operation that did not occur has no entry.
    for (const JniStep& step : steps_) ++counts[JniOpName(step.op)];
    return counts;
}

std::vector<std::string> JniScript::RepeatedLookups() const {
    // Counts lookups by their text and reports those made more than once, in alphabetical order
    // because the map is sorted. Three FindClass steps with one name give a single entry ending in
    // x3.
    std::map<std::string, int> lookups;
    for (const JniStep& step : steps_) {
        if (step.op == JniOp::FindClass) ++lookups[std::string("FindClass ") + step.name];
        if (step.op == JniOp::GetMethodID) ++lookups[std::string("GetMethodID ") + step.name + step.signature];
        if (step.op == JniOp::GetFieldID) ++lookups[std::string("GetFieldID ") + step.name + " " + step.signature];
    }
    std::vector<std::string> repeated;
    for (const auto& [lookup, count] : lookups) {
        if (count > 1) repeated.push_back(lookup + " x" + std::to_string(count));
    }
    return repeated;
}

}  // namespace vrxbench
