// The simulated engine's control API for the Java tests of the typed API: the natives of
// com.qel.sysmgt.raidmgr.api.SimulatedEngine, resolved from the very library the bridge loads
// (dlopen of the same path gives the same library), so the tests reset, fault and inspect the
// engine the session talks to.
#include <dlfcn.h>
#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vrxsim.h"

namespace {

void* Library() {
    static void* library = dlopen(VRX_SIMULATOR_PATH, RTLD_NOW);
    return library;
}

template <typename F>
F Resolve(const char* name) {
    void* library = Library();
    return library == nullptr ? nullptr : reinterpret_cast<F>(dlsym(library, name));
}

// Throws IllegalStateException naming what is missing; the caller returns at once.
void ThrowMissing(JNIEnv* env, const char* name) {
    jclass failure = env->FindClass("java/lang/IllegalStateException");
    if (failure != nullptr) env->ThrowNew(failure, (std::string("the simulator lacks ") + name).c_str());
}

// The text of a Java string, or false with a NullPointerException pending.
bool Text(JNIEnv* env, jstring text, std::string& out) {
    if (text == nullptr) {
        jclass npe = env->FindClass("java/lang/NullPointerException");
        if (npe != nullptr) env->ThrowNew(npe, "text");
        return false;
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) return false;
    out = chars;
    env->ReleaseStringUTFChars(text, chars);
    return true;
}

// Runs a control function that takes a text and fills an error text: null on success, else the error.
jstring WithText(JNIEnv* env, jstring text, const char* name) {
    auto function = Resolve<int (*)(const char*, char*, size_t)>(name);
    if (function == nullptr) {
        ThrowMissing(env, name);
        return nullptr;
    }
    std::string value;
    if (!Text(env, text, value)) return nullptr;
    char error[512] = {};
    return function(value.c_str(), error, sizeof error) == 0 ? nullptr : env->NewStringUTF(error);
}

template <typename F, typename... Args>
void Call(JNIEnv* env, const char* name, Args... args) {
    auto function = Resolve<F>(name);
    if (function == nullptr) {
        ThrowMissing(env, name);
        return;
    }
    function(args...);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_qel_sysmgt_raidmgr_api_SimulatedEngine_reset(JNIEnv* env, jclass) {
    Call<decltype(&vrxsim_reset)>(env, "vrxsim_reset");
}

JNIEXPORT jstring JNICALL Java_com_qel_sysmgt_raidmgr_api_SimulatedEngine_loadScenarioText(JNIEnv* env, jclass,
                                                                                           jstring json) {
    return WithText(env, json, "vrxsim_load_scenario_text");
}

JNIEXPORT jstring JNICALL Java_com_qel_sysmgt_raidmgr_api_SimulatedEngine_addFaultRule(JNIEnv* env, jclass,
                                                                                       jstring rule) {
    return WithText(env, rule, "vrxsim_add_fault");
}

JNIEXPORT void JNICALL Java_com_qel_sysmgt_raidmgr_api_SimulatedEngine_clearLog(JNIEnv* env, jclass) {
    Call<decltype(&vrxsim_clear_log)>(env, "vrxsim_clear_log");
}

JNIEXPORT void JNICALL Java_com_qel_sysmgt_raidmgr_api_SimulatedEngine_advanceClock(JNIEnv* env, jclass,
                                                                                   jint milliseconds) {
    Call<decltype(&vrxsim_advance_clock)>(env, "vrxsim_advance_clock", static_cast<uint32_t>(milliseconds));
}

// The call log, oldest first: the message code and the tag of each call.
JNIEXPORT jintArray JNICALL Java_com_qel_sysmgt_raidmgr_api_SimulatedEngine_calls(JNIEnv* env, jclass) {
    auto count = Resolve<decltype(&vrxsim_call_count)>("vrxsim_call_count");
    auto at = Resolve<decltype(&vrxsim_call_at)>("vrxsim_call_at");
    if (count == nullptr || at == nullptr) {
        ThrowMissing(env, "vrxsim_call_count or vrxsim_call_at");
        return nullptr;
    }
    std::vector<jint> messages;
    VrxSimCall call{};
    for (size_t i = 0; i < count() && at(i, &call); ++i) {
        messages.push_back(static_cast<jint>(call.message));
        messages.push_back(static_cast<jint>(call.tag));
    }
    jintArray array = env->NewIntArray(static_cast<jsize>(messages.size()));
    if (array != nullptr) env->SetIntArrayRegion(array, 0, static_cast<jsize>(messages.size()), messages.data());
    return array;
}

JNIEXPORT jstring JNICALL Java_com_qel_sysmgt_raidmgr_api_SimulatedEngine_defaultScenario(JNIEnv* env, jclass) {
    auto text = Resolve<decltype(&vrxsim_default_scenario)>("vrxsim_default_scenario");
    if (text == nullptr) {
        ThrowMissing(env, "vrxsim_default_scenario");
        return nullptr;
    }
    return env->NewStringUTF(text());
}

}  // extern "C"
