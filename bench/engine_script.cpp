/*
 * Copies the engine calls from the simulator's log and makes them again directly through the
 * engine's entry function. FromLog builds the script, Begin rewinds it, and ReplayUpTo advances it
 * in portions, so that a caller can put other work between the calls. The two buffers are
 * allocated once and reused for each call.
 */
#include "engine_script.h"

#include <cstring>

namespace vrxbench {
namespace {

// The bridge's buffers: 1024 bytes each way, except the event log's 4096-byte pages.
constexpr uint32_t kInputCapacity = 1024;
constexpr uint32_t kReplyCapacity = 1024;
constexpr uint32_t kLogPageCapacity = 4096;

uint32_t ReplyCapacityOf(uint32_t message) { return message == MSG_READ_LOG ? kLogPageCapacity : kReplyCapacity; }

}  // namespace

EngineScript::Buffer EngineScript::NewBuffer(uint32_t capacity) {
    // Zeroed memory, so both indexes start at 0. It comes from calloc and is released with free by
    // FreeBuffer.
    auto* buffer = static_cast<EngineBuffer*>(std::calloc(1, sizeof(EngineBuffer) + capacity + 16));
    if (buffer == nullptr) Fail("no memory for an engine buffer");
    buffer->capacity = capacity;
    return Buffer(buffer);
}

EngineScript EngineScript::FromLog(const SimulatorControl& sim) {
    EngineScript script;
    for (size_t i = 0; i < sim.callCount(); ++i) {
        VrxSimCall call{};
        sim.callAt(i, &call);
        script.calls_.push_back(
            {call.message, call.tag, call.status, std::vector<uint8_t>(call.input, call.input + call.inputLength)});
    }
    script.entry_ = sim.engine;
    // Allocated at the larger size, so ReplayUpTo can set the capacity to 1024 or 4096 without a
    // new buffer.
    script.reply_ = NewBuffer(kLogPageCapacity);
    script.input_ = NewBuffer(kInputCapacity);
    return script;
}

void EngineScript::Begin() {
    // The diverged flag is kept across replays until ClearDiverged.
    next_ = 0;
    engineId_ = Session::Get().engineId();
}

void EngineScript::ReplayUpTo(size_t n) {
    // The position carries over: after ReplayUpTo(1), ReplayUpTo(3) makes calls 1 and 2, and a
    // second ReplayUpTo(3) makes none.
    for (; next_ < n && next_ < calls_.size(); ++next_) {
        const EngineCallRecord& call = calls_[next_];
        input_->readIndex = 0;
        input_->writeIndex = static_cast<uint32_t>(call.input.size());
        if (!call.input.empty()) std::memcpy(input_->data, call.input.data(), call.input.size());
        reply_->capacity = ReplyCapacityOf(call.message);
        reply_->readIndex = reply_->writeIndex = 0;
        if (entry_(engineId_, call.message, call.tag, reply_.get(), input_.get(), 0) != call.status) diverged_ = true;
    }
}

bool EngineScript::operator==(const EngineScript& other) const {
    // Compares what was recorded; buffers, position and engine id play no part.
    if (calls_.size() != other.calls_.size()) return false;
    for (size_t i = 0; i < calls_.size(); ++i) {
        const EngineCallRecord &a = calls_[i], &b = other.calls_[i];
        if (a.message != b.message || a.tag != b.tag || a.status != b.status || a.input != b.input) return false;
    }
    return true;
}

}  // namespace vrxbench
