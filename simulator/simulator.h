// The simulated engine: the model and everything around it (connection, clock, call log, fault
// rules), and the path of one engine call.
#pragma once

#include "bridge/engine_contract.h"
#include "bytes.h"
#include "clock.h"
#include "fault_rules.h"
#include "model.h"

#include <deque>
#include <memory>
#include <mutex>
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

class Simulator {
public:
    Simulator();

    uint32_t call(uint32_t engineId, uint32_t message, uint32_t tag, EngineBuffer* reply, EngineBuffer* input);

    void reset();
    void replaceModel(Model model);  // keeps the connection; log, faults and clock start anew
    void addRule(FaultRule rule) { rules_.push_back(std::move(rule)); }
    void clearRules() { rules_.clear(); }
    void clearLog() { log_.clear(); }
    void advanceClock(uint64_t ms);
    // From now on every request is answered from the capture (null: from the model again).
    void replayFrom(std::shared_ptr<Replay> replay) { replay_ = std::move(replay); }

    uint64_t now();
    Model& model() { return model_; }
    const std::deque<LoggedCall>& log() const { return log_; }

    // The connection: 0 when not connected; a new nonzero id on every connect.
    uint32_t engineId() const { return engineId_; }
    uint32_t connect();
    void disconnect() { engineId_ = 0; }

private:
    Answer respond(const Request& request);
    Answer dispatch(const Request& request);
    Answer replayAnswer(const Request& request);
    Answer answerWithRule(const FaultRule& rule, const Request& request);
    bool takeRule(const Request& request, FaultRule& rule);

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

// The scenario the simulator starts from: VRXSIM_SCENARIO when set and valid, else the default.
Model startScenario();

}  // namespace vrxsim
