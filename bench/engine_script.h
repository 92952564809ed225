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

    // Makes the calls; false when a status differs from the recorded one.
    bool Replay(const SimulatorControl& sim);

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
};

}  // namespace vrxbench
