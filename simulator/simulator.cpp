#include "simulator.h"

#include "messages.h"
#include "outcome.h"
#include "replay.h"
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

bool isFailure(Outcome outcome) { return outcome != Outcome::Ok && outcome != Outcome::ListCut; }

Model defaultModel() {
    std::string error;
    auto model = parseScenario(kDefaultScenarioText, "built-in default scenario", error);
    if (!model) {  // the build's own scenario: a fault here is a bug in scenarios/default.json
        std::fprintf(stderr, "vrxsim: %s\n", error.c_str());
        return Model{};
    }
    return std::move(*model);
}

}  // namespace

Model startScenario() {
    const char* path = std::getenv("VRXSIM_SCENARIO");
    if (path == nullptr || *path == '\0') return defaultModel();
    std::string error;
    auto model = loadScenarioFile(path, error);
    if (model) return std::move(*model);
    std::fprintf(stderr, "vrxsim: %s; using the built-in default scenario\n", error.c_str());
    return defaultModel();
}

Simulator::Simulator() : replay_(startReplay()) { replaceModel(startScenario()); }

void Simulator::reset() { replaceModel(startScenario()); }

void Simulator::replaceModel(Model model) {
    model_ = std::move(model);
    clock_.restart(model_.clock);
    rules_.clear();
    log_.clear();
}

uint64_t Simulator::now() { return clock_.now(); }

void Simulator::advanceClock(uint64_t ms) {
    clock_.advance(ms);
    progressBackground(model_, now());
}

uint32_t Simulator::connect() {
    engineId_ = kFirstEngineId + connections_++;
    return engineId_;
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
    Outcome outcome = entry->handle(*this, request, reply);
    if (!isFailure(outcome) && reply.size() > request.replyCapacity) outcome = Outcome::ReplyTooSmall;
    if (isFailure(outcome)) reply.clear();
    return {engineStatus(outcome), std::move(reply)};
}

Answer Simulator::replayAnswer(const Request& request) {
    if (auto answer = replay_->answer(request)) return std::move(*answer);
    std::fprintf(stderr,
                 "vrxsim: replay: the capture holds no further exchange for message %u, tag %u, %zu input bytes\n",
                 request.message, request.tag, request.input.size());
    return {VRXSIM_ERR_NOT_CAPTURED, {}};
}

// Takes the first rule that matches, counting the use; a rule used up is dropped.
bool Simulator::takeRule(const Request& request, FaultRule& rule) {
    auto it = std::find_if(rules_.begin(), rules_.end(),
                           [&](const FaultRule& r) { return r.matches(request.message, request.tag); });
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
