/*
 * Loads the simulator library, resolves its C functions once and wraps them for the tests. Get()
 * builds the single instance on first use, and a missing library or symbol throws there instead of
 * failing in a later call. Recorded calls are copied out, while scenarios, faults and raw replies
 * are passed in.
 */
#include "simulator_control.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace vrxtest {
namespace {

void* SimulatorLibrary() {
    // Loading a library file that is already loaded gives the same instance, so state set through
    // these functions is shared with other code in the process that loads this file.
    static void* library = dlopen(VRX_SIMULATOR_PATH, RTLD_NOW);
    if (library == nullptr) throw std::runtime_error(std::string("cannot load the simulator: ") + dlerror());
    return library;
}

template <typename F>
F Resolve(const char* name) {
    void* symbol = dlsym(SimulatorLibrary(), name);
    if (symbol == nullptr) throw std::runtime_error(std::string("simulator lacks ") + name);
    return reinterpret_cast<F>(symbol);
}

}  // namespace

Simulator::Simulator()
    : reset_(Resolve<decltype(reset_)>("vrxsim_reset")),
      loadText_(Resolve<decltype(loadText_)>("vrxsim_load_scenario_text")),
      callCount_(Resolve<decltype(callCount_)>("vrxsim_call_count")),
      callAt_(Resolve<decltype(callAt_)>("vrxsim_call_at")),
      clearLog_(Resolve<decltype(clearLog_)>("vrxsim_clear_log")),
      addFault_(Resolve<decltype(addFault_)>("vrxsim_add_fault")),
      rawReply_(Resolve<decltype(rawReply_)>("vrxsim_set_raw_reply")),
      advanceClock_(Resolve<decltype(advanceClock_)>("vrxsim_advance_clock")),
      engineId_(Resolve<decltype(engineId_)>("vrxsim_engine_id")),
      defaultScenario_(Resolve<decltype(defaultScenario_)>("vrxsim_default_scenario")) {}

Simulator& Simulator::Get() {
    static Simulator simulator;
    return simulator;
}

void Simulator::LoadScenarioText(const std::string& json) const {
    char error[512] = {};
    // ASSERT_EQ returns from this function only: the test is marked as failed, but its body
    // carries on unless it checks for that.
    ASSERT_EQ(loadText_(json.c_str(), error, sizeof error), 0) << error;
}

std::vector<EngineCall> Simulator::Calls() const {
    std::vector<EngineCall> calls;
    for (size_t i = 0; i < callCount_(); ++i) {
        VrxSimCall call{};
        if (!callAt_(i, &call)) break;
        // The input and reply bytes are copied into vectors, so the result no longer depends on
        // the simulator's log and can be kept across ClearLog.
        calls.push_back({call.engineId,
                         call.message,
                         call.tag,
                         call.status,
                         {call.input, call.input + call.inputLength},
                         {call.reply, call.reply + call.replyLength}});
    }
    return calls;
}

std::vector<EngineCall> Simulator::CallsOf(uint32_t message) const {
    std::vector<EngineCall> calls;
    // The loop keeps the temporary vector alive until it ends, so matching calls can be moved out
    // of it without copying their bytes; their order is kept.
    for (EngineCall& call : Calls()) {
        if (call.message == message) calls.push_back(std::move(call));
    }
    return calls;
}

void Simulator::AddFault(const std::string& rule) const {
    char error[512] = {};
    ASSERT_EQ(addFault_(rule.c_str(), error, sizeof error), 0) << rule << ": " << error;
}

void Simulator::RawReply(uint32_t message, uint32_t tag, const std::vector<uint8_t>& bytes, uint32_t status,
                         int count) const {
    rawReply_(message, tag, 0, bytes.data(), bytes.size(), status, count);
}

}  // namespace vrxtest
