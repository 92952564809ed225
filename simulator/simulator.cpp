#include "simulator.h"

#include "messages.h"
#include "outcome.h"
#include "replay.h"
#include "report.h"
#include "scenario.h"
#include "tasks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vrxsim {

namespace {

inline constexpr uint32_t kFirstEngineId = 0x5E510001;

// The input the engine reads: the first writeIndex bytes, never past the buffer's capacity.
ByteView inputOf(const EngineBuffer& input) { return ByteView(input.data, std::min(input.writeIndex, input.capacity)); }

void deliver(EngineBuffer& reply, const Bytes& bytes) {
    const size_t length = std::min<size_t>(bytes.size(), reply.capacity);
    if (length > 0) std::memcpy(reply.data, bytes.data(), length);
    reply.writeIndex = static_cast<uint32_t>(length);
    reply.readIndex = 0;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

Simulator::Simulator() : replay_(startReplay()) { reset(); }

// Only when no scenario is named does the default serve; a named one that cannot be loaded leaves
// the engine refusing connects.
void Simulator::reset() {
    const std::string statePath = environment("VRXSIM_STATE");
    journal_.reset();
    if (!statePath.empty()) journal_.emplace(statePath);
    const std::string path = environment("VRXSIM_SCENARIO");
    std::string error;
    std::optional<ScenarioText> scenario = path.empty() ? defaultScenario() : readScenarioFile(path, error);
    load(std::move(scenario), error);
}

bool Simulator::load(std::optional<ScenarioText> scenario, std::string& error) {
    std::optional<Model> model = scenario ? parseScenario(scenario->text, scenario->source, error) : std::nullopt;
    if (model)
        adopt(std::move(*scenario), std::move(*model));
    else
        refuse(error);
    return model.has_value();
}

void Simulator::adopt(ScenarioText scenario, Model model) {
    scenario_ = std::move(scenario);
    startModel_ = model;
    model_ = std::move(model);
    scenarioError_.clear();
    if (journal_) journal_->modelRestarted();
    clock_.restart(model_.clock);
    rules_.clear();
    log_.clear();
}

void Simulator::refuse(std::string error) {
    adopt({}, Model{});
    scenarioError_ = std::move(error);
    engineId_ = 0;
}

uint64_t Simulator::now() { return clock_.now(); }

void Simulator::advanceClock(uint64_t ms) {
    clock_.advance(ms);
    progressBackground(model_, now());
}

Outcome Simulator::connect(uint32_t& engineId) {
    if (!scenarioError_.empty()) {
        report(scenarioError_ + "; the engine refuses to connect");
        return Outcome::NoScenario;
    }
    if (journal_ && !journal_->restore(*this)) return Outcome::StateFileError;
    engineId = engineId_ = kFirstEngineId + connections_++;
    return Outcome::Ok;
}

void Simulator::disconnect() {
    engineId_ = 0;
    if (journal_) journal_->keepClock(*this);
}

uint32_t Simulator::call(uint32_t engineId, uint32_t message, uint32_t tag, EngineBuffer* reply, EngineBuffer* input) {
    clock_.tickCall();
    progressBackground(model_, now());
    // A copy, so that the input stays as sent even when the caller passes one buffer twice.
    const ByteView sent = input != nullptr ? inputOf(*input) : ByteView();
    Bytes in(sent.begin(), sent.end());
    const Request request{engineId, message, tag, in, reply != nullptr ? reply->capacity : 0};
    Answer answer =
        reply != nullptr && input != nullptr ? respond(request) : Answer{engineStatus(Outcome::NullBuffer), {}};
    if (reply != nullptr) deliver(*reply, answer.reply);
    log_.push_back({engineId, message, tag, answer.status, std::move(in), std::move(answer.reply)});
    return log_.back().status;
}

Answer Simulator::respond(const Request& request) {
    if (replay_) return replayAnswer(request);
    FaultRule rule;
    if (takeRule(request, rule)) return answerWithRule(rule, request);
    return dispatch(request);
}

Answer Simulator::dispatch(const Request& request) {
    const MessageEntry* entry = findMessage(request.message);
    if (entry == nullptr) return {engineStatus(Outcome::UnknownMessage), {}};
    if (entry->needsConnection && (engineId_ == 0 || request.engineId != engineId_))
        return {engineStatus(Outcome::NotConnected), {}};
    Bytes reply;
    Outcome outcome = handle(*entry, request, reply);
    if (!isFailure(outcome) && reply.size() > request.replyCapacity) outcome = Outcome::ReplyTooSmall;
    if (isFailure(outcome)) reply.clear();
    return {engineStatus(outcome), std::move(reply)};
}

// With a state file, a call that may change the state goes through its journal, and a call that
// reads, once connected, sees first what other processes changed.
Outcome Simulator::handle(const MessageEntry& entry, const Request& request, Bytes& reply) {
    if (journal_ && entry.mutates(request.input)) return journal_->record(*this, entry, request, reply);
    if (journal_ && engineId_ != 0 && !journal_->follow(*this)) return Outcome::StateFileError;
    return entry.handle(*this, request, reply);
}

// --- replay of a capture ---

Answer Simulator::replayAnswer(const Request& request) {
    if (auto answer = replay_->answer(request)) return std::move(*answer);
    std::fprintf(stderr,
                 "vrxsim: replay: the capture holds no further exchange for message %u, tag %u, %zu input bytes\n",
                 request.message, request.tag, request.input.size());
    return {VRXSIM_ERR_NOT_CAPTURED, {}};
}

// Takes the first rule that matches and has no calls left to skip, counting the use; a rule used
// up is dropped. A matching rule that still skips counts the call and lets it through.
bool Simulator::takeRule(const Request& request, FaultRule& rule) {
    auto it = std::find_if(rules_.begin(), rules_.end(), [&](FaultRule& r) {
        if (!r.matches(request.message, request.tag)) return false;
        if (r.skip == 0) return true;
        --r.skip;
        return false;
    });
    if (it == rules_.end()) return false;
    rule = *it;
    if (it->count > 0 && --it->count == 0) rules_.erase(it);
    return true;
}

Answer Simulator::answerWithRule(const FaultRule& rule, const Request& request) {
    Bytes reply;
    if (rule.usesRealReply()) {
        reply = dispatch(request).reply;
        if (rule.reply.kind == ReplyChange::Kind::Short) reply.resize(std::min(reply.size(), rule.reply.shortLength));
    } else {
        reply = rule.reply.bytes;
    }
    reply.resize(std::min(reply.size(), request.replyCapacity));
    return {rule.status, std::move(reply)};
}

Simulator& simulator() {
    static Simulator instance;
    return instance;
}

std::mutex& simulatorLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace vrxsim
