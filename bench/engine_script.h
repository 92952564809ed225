// The engine calls a native method made, taken from the simulator's call log, and replayed
// straight into VRX_Engine with buffers of the same capacities: the engine half of a floor.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_session.h"
#include "engine_contract.h"

namespace vrxbench {

struct EngineCallRecord {
    uint32_t message, tag, status;
    std::vector<uint8_t> input;
};

class EngineScript {
public:
    // The calls in the simulator's log, oldest first.
    static EngineScript FromLog(const SimulatorControl& sim);

    // A replay: Begin, then ReplayUpTo(n) makes the calls up to the n-th.
    void Begin();
    void ReplayUpTo(size_t n);
    // True when a replayed call was answered with another status than the recorded one.
    bool diverged() const { return diverged_; }
    void ClearDiverged() { diverged_ = false; }

    const std::vector<EngineCallRecord>& calls() const { return calls_; }
    bool operator==(const EngineScript& other) const;

private:
    struct FreeBuffer {
        void operator()(EngineBuffer* buffer) const { std::free(buffer); }
    };
    using Buffer = std::unique_ptr<EngineBuffer, FreeBuffer>;
    static Buffer NewBuffer(uint32_t capacity);

    std::vector<EngineCallRecord> calls_;
    Buffer reply_, input_;
    EngineEntry entry_ = nullptr;
    uint32_t engineId_ = 0;
    size_t next_ = 0;
    bool diverged_ = false;
};

}  // namespace vrxbench
