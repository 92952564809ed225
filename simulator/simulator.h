// The simulated engine: the model and everything around it (connection, clock, call log, fault
// rules), and the path of one engine call.
#pragma once

#include "bridge/engine_contract.h"
#include "bytes.h"
#include "clock.h"
#include "fault_rules.h"
#include "model.h"
#include "outcome.h"
#include "scenario.h"
#include "state_journal.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vrxsim {

class Replay;

struct Request {
    uint32_t engineId;
    uint32_t message;
    uint32_t tag;
    ByteView input;
    size_t replyCapacity;
};

struct LoggedCall {
    uint32_t engineId;
    uint32_t message;
    uint32_t tag;
    uint32_t status;
    Bytes input;
    Bytes reply;
};

struct Answer {
    uint32_t status;
    Bytes reply;
};

struct MessageEntry;

class Simulator {
public:
    Simulator();

    uint32_t call(uint32_t engineId, uint32_t message, uint32_t tag, EngineBuffer* reply, EngineBuffer* input);

    // Back to the scenario VRXSIM_SCENARIO names (or the default), with VRXSIM_STATE's state file.
    void reset();
    // The scenario, when it was read (else `error` says why) and parses; otherwise refuse(error).
    bool load(std::optional<ScenarioText> scenario, std::string& error);
    // A scenario in place of the current one; keeps the connection; log, faults and clock start anew.
    void adopt(ScenarioText scenario, Model model);
    // No scenario could be loaded: the connection is dropped and connects are refused with `error`.
    void refuse(std::string error);
    void addRule(FaultRule rule) { rules_.push_back(std::move(rule)); }
    void clearRules() { rules_.clear(); }
    void clearLog() { log_.clear(); }
    void advanceClock(uint64_t ms);
    // From now on every request is answered from the capture (null: from the model again).
    void replayFrom(std::shared_ptr<Replay> replay) { replay_ = std::move(replay); }

    uint64_t now();
    Clock& clock() { return clock_; }
    Model& model() { return model_; }
    // The scenario in use, and its model as it was before any call.
    const ScenarioText& scenario() const { return scenario_; }
    const Model& startModel() const { return startModel_; }
    const std::deque<LoggedCall>& log() const { return log_; }

    // The connection: 0 when not connected; a new nonzero id on every connect. With a state file,
    // connecting restores the state it holds.
    uint32_t engineId() const { return engineId_; }
    Outcome connect(uint32_t& engineId);
    void disconnect();

private:
    Answer respond(const Request& request);
    Answer dispatch(const Request& request);
    Outcome handle(const MessageEntry& entry, const Request& request, Bytes& reply);
    Answer replayAnswer(const Request& request);
    Answer answerWithRule(const FaultRule& rule, const Request& request);
    bool takeRule(const Request& request, FaultRule& rule);

    ScenarioText scenario_;                // what startModel_ was read from
    Model startModel_;                     // the scenario's model, before any call
    std::string scenarioError_;            // nonempty: no scenario could be loaded, connects are refused
    std::optional<StateJournal> journal_;  // VRXSIM_STATE
    Model model_;
    Clock clock_;
    std::vector<FaultRule> rules_;
    std::deque<LoggedCall> log_;
    std::shared_ptr<Replay> replay_;
    uint32_t engineId_ = 0;
    uint32_t connections_ = 0;
};

// The one simulator of the process, behind its lock.
Simulator& simulator();
std::mutex& simulatorLock();

}  // namespace vrxsim
