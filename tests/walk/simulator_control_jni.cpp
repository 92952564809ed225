// The natives of vrxwalk.Simulator: the simulated engine's control API, resolved from the engine
// library by its path, so the walk drives the very engine the bridge (or the capture shim) loads.
#include <jni.h>

#include <string>

#include "platform.h"
#include "vrxsim.h"

namespace {

// Lets Java code load a simulator library by path and control it: scenarios, faults, the clock and
// the call log. Java_vrxwalk_Simulator_open must succeed first; it looks up each entry by name,
// fills this table and sets opened, which the other natives test before they use api. The decltype
// members take only the functions' types from the header, so nothing here links against the
// simulator. Natives that can fail return null for success or a reason as a Java string, and null
// as well when a Java exception is pending.
struct ControlApi {
    decltype(&vrxsim_load_scenario) loadScenario = nullptr;
    decltype(&vrxsim_load_scenario_text) loadScenarioText = nullptr;
    decltype(&vrxsim_default_scenario) defaultScenario = nullptr;
    decltype(&vrxsim_add_fault) addFault = nullptr;
    decltype(&vrxsim_clear_faults) clearFaults = nullptr;
    decltype(&vrxsim_advance_clock) advanceClock = nullptr;
    decltype(&vrxsim_clear_log) clearLog = nullptr;
    decltype(&vrxsim_call_count) callCount = nullptr;
    decltype(&vrxsim_call_at) callAt = nullptr;
};

ControlApi api;
bool opened = false;

constexpr size_t kErrorRoom = 512;

// F is deduced from the field passed in, so the untyped symbol address is cast to exactly that
// entry's pointer type. A name that is not found leaves the field null and returns false.
template <typename F>
bool Resolve(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(vrx::platform::FindSymbol(library, name));
    return entry != nullptr;
}

// Null for success, else the reason as a Java string.
jstring Outcome(JNIEnv* env, int failed, const char* error) { return failed == 0 ? nullptr : env->NewStringUTF(error); }

// The text of a Java string; empty when it is null or cannot be had (an exception is then pending).
std::string Text(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) return {};
    // Copies the characters before they are released, since the pointer is not valid after
    // ReleaseStringUTFChars.
    std::string copy = chars;
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// Returns a zeroed record when the simulator is not open or the index is negative. The sign is
// checked before the cast because -1 as a size_t would be a huge index.
VrxSimCall CallAt(jint index) {
    VrxSimCall call{};
    if (opened && index >= 0) api.callAt(static_cast<size_t>(index), &call);
    return call;
}

}  // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_vrxwalk_Simulator_open(JNIEnv* env, jclass, jstring libraryPath) {
    const std::string path = Text(env, libraryPath);
    // With an exception pending, further JNI calls such as NewStringUTF are not allowed, so this
    // returns at once and Java sees the exception instead of a result.
    if (env->ExceptionCheck()) return nullptr;
    void* library = vrx::platform::LoadLibrary(path.c_str());
    if (library == nullptr) return env->NewStringUTF(("cannot load " + path).c_str());
    // Entries are collected in a local table, so a library that lacks one of them leaves an
    // earlier successful open in force.
    ControlApi found;
    const bool complete = Resolve(library, "vrxsim_load_scenario", found.loadScenario) &&
             Resolve(library, "vrxsim_load_scenario_text", found.loadScenarioText) &&
             Resolve(library, "vrxsim_default_scenario", found.defaultScenario) &&
             Resolve(library, "vrxsim_add_fault", found.addFault) &&
             Resolve(library, "vrxsim_clear_faults", found.clearFaults) &&
             Resolve(library, "vrxsim_advance_clock", found.advanceClock) &&
             Resolve(library, "vrxsim_clear_log", found.clearLog) &&
             Resolve(library, "vrxsim_call_count", found.callCount) &&
             Resolve(library, "vrxsim_call_at", found.callAt);
    if (!complete) return env->NewStringUTF((path + " lacks the simulator's control API").c_str());
    // The library stays loaded from here on, because these pointers lead into it.
    api = found;
    opened = true;
    return nullptr;
}

JNIEXPORT jstring JNICALL Java_vrxwalk_Simulator_loadScenario(JNIEnv* env, jclass, jstring scenarioPath) {
    if (!opened) return env->NewStringUTF("the simulator is not open");
    const std::string path = Text(env, scenarioPath);
    if (env->ExceptionCheck()) return nullptr;
    char error[kErrorRoom] = {};
    // A null path picks the built-in scenario. The test is on the Java reference, not on the
    // copied text, so an empty string still goes to loadScenario as a path.
    const int failed = scenarioPath == nullptr ? api.loadScenarioText(api.defaultScenario(), error, sizeof error)
                                               : api.loadScenario(path.c_str(), error, sizeof error);
    return Outcome(env, failed, error);
}

JNIEXPORT jstring JNICALL Java_vrxwalk_Simulator_addFault(JNIEnv* env, jclass, jstring rule) {
    if (!opened) return env->NewStringUTF("the simulator is not open");
    const std::string text = Text(env, rule);
    if (env->ExceptionCheck()) return nullptr;
    char error[kErrorRoom] = {};
    // The error buffer is passed as a pointer, so Outcome reads what addFault wrote whichever
    // argument is evaluated first. It starts zeroed and is therefore an empty string if nothing is
    // written.
    return Outcome(env, api.addFault(text.c_str(), error, sizeof error), error);
}

JNIEXPORT void JNICALL Java_vrxwalk_Simulator_clearFaults(JNIEnv*, jclass) {
    if (opened) api.clearFaults();
}

JNIEXPORT void JNICALL Java_vrxwalk_Simulator_advanceClock(JNIEnv*, jclass, jint milliseconds) {
    // Only positive steps pass: cast to unsigned, -1 would become a jump of 4294967295 ms.
    if (opened && milliseconds > 0) api.advanceClock(static_cast<uint32_t>(milliseconds));
}

JNIEXPORT void JNICALL Java_vrxwalk_Simulator_clearLog(JNIEnv*, jclass) {
    if (opened) api.clearLog();
}

JNIEXPORT jint JNICALL Java_vrxwalk_Simulator_callCount(JNIEnv*, jclass) {
    return opened ? static_cast<jint>(api.callCount()) : 0;
}

JNIEXPORT jint JNICALL Java_vrxwalk_Simulator_callMessage(JNIEnv*, jclass, jint index) {
    // A 0 may also mean that there was no record to read, so callers should keep the index below
    // callCount.
    return static_cast<jint>(CallAt(index).message);
}

JNIEXPORT jint JNICALL Java_vrxwalk_Simulator_callReplyLength(JNIEnv*, jclass, jint index) {
    return static_cast<jint>(CallAt(index).replyLength);
}

}  // extern "C"
