// The simulated engine's control API, resolved from the very library the bridge loads, so the
// tests see the engine's state and call log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vrxsim.h"

namespace vrxtest {

struct EngineCall {
    uint32_t engineId, message, tag, status;
    std::vector<uint8_t> input, reply;
};

class Simulator {
public:
    static Simulator& Get();

    void Reset() const { reset_(); }
    // Loads a scenario from JSON text; fails the test on a refusal.
    void LoadScenarioText(const std::string& json) const;
    std::vector<EngineCall> Calls() const;
    // The calls of one message, in order.
    std::vector<EngineCall> CallsOf(uint32_t message) const;
    void ClearLog() const { clearLog_(); }
    void AddFault(const std::string& rule) const;
    void RawReply(uint32_t message, uint32_t tag, const std::vector<uint8_t>& bytes, uint32_t status = 0,
                  int count = 1) const;
    void AdvanceClock(uint32_t ms) const { advanceClock_(ms); }
    uint32_t EngineId() const { return engineId_(); }
    std::string DefaultScenario() const { return defaultScenario_(); }

private:
    Simulator();
    decltype(&vrxsim_reset) reset_;
    decltype(&vrxsim_load_scenario_text) loadText_;
    decltype(&vrxsim_call_count) callCount_;
    decltype(&vrxsim_call_at) callAt_;
    decltype(&vrxsim_clear_log) clearLog_;
    decltype(&vrxsim_add_fault) addFault_;
    decltype(&vrxsim_set_raw_reply) rawReply_;
    decltype(&vrxsim_advance_clock) advanceClock_;
    decltype(&vrxsim_engine_id) engineId_;
    decltype(&vrxsim_default_scenario) defaultScenario_;
};

}  // namespace vrxtest
