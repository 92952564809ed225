// Replay of a capture made by the capture shim: the engine answers each request with the reply
// recorded for the same message, tag and input, in the order they were recorded, and reports
// every request the capture does not hold.
#pragma once

#include "simulator.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace vrxsim {

class Replay {
public:
    // The exchanges of one run of a capture file (a file the shim appended to holds several, each
    // after its header line): the run VRXSIM_REPLAY_RUN names, 1 for the first, or the last one.
    // nullopt (and `error` naming file, line and problem) when the file cannot be read, is not a
    // capture this simulator reads, or holds no such run.
    static std::optional<Replay> load(const std::string& path, std::string& error);

    // The next recorded answer to this request; nullopt when the capture holds no further one.
    std::optional<Answer> answer(const Request& request);

private:
    using Key = std::tuple<uint32_t, uint32_t, Bytes>;  // message, tag, input
    std::map<Key, std::deque<Answer>> recorded_;
};

// The replay VRXSIM_REPLAY names, or null when it names none. A capture that cannot be loaded is
// reported on stderr and replays as an empty one: every request is then reported as not held,
// never answered from a scenario instead.
std::shared_ptr<Replay> startReplay();

}  // namespace vrxsim
