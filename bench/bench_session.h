// One embedded JVM for the benchmarks (without -Xcheck:jni: the checks would be measured), the
// bridge loaded by absolute path, the simulator found through a registry file, and one connected
// MarloDataProc to call through.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>

#include "engine_contract.h"
#include "vrxsim.h"

namespace vrxbench {

// The simulator's control API, resolved from the library the bridge loaded.
struct SimulatorControl {
    decltype(&vrxsim_load_scenario_text) loadScenarioText;
    decltype(&vrxsim_call_count) callCount;
    decltype(&vrxsim_call_at) callAt;
    decltype(&vrxsim_clear_log) clearLog;
    decltype(&vrxsim_engine_id) engineId;
    decltype(&vrxsim_default_scenario) defaultScenario;
    EngineEntry engine;
};

class Session {
public:
    static Session& Get();

    JNIEnv* env() const { return env_; }
    JavaVM* vm() const { return vm_; }
    jobject proc() const { return proc_; }
    const SimulatorControl& sim() const { return sim_; }

    // Loads a scenario (JSON text), the bridge connected to the engine from the first one on;
    // aborts on a refusal.
    void Connect(const std::string& scenario);
    // The connection's engine id, which stays from one scenario to the next.
    uint32_t engineId() const { return engineId_; }
    // Empties what the host's callbacks recorded and the simulator's call log.
    void Clear() const;

    jmethodID ProcMethod(const char* name, const char* signature) const;
    // Bench.floor, the replay of a recorded script through Java.
    jobject Floor(int script, jobject first, jobject second) const;

private:
    Session();
    jclass benchClass_ = nullptr;
    jmethodID clear_ = nullptr;
    jmethodID floor_ = nullptr;
    jclass procClass_ = nullptr;
    jobject proc_ = nullptr;
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    SimulatorControl sim_{};
    uint32_t engineId_ = 0;
    std::string registryPath_;
};

// Ends the process with a message: a benchmark that cannot set itself up measures nothing.
[[noreturn]] void Fail(const std::string& what);

}  // namespace vrxbench
