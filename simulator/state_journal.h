// The journal kept in a state file (VRXSIM_STATE, state_file.h): a call that may change the state
// runs under the file's lock after the calls other processes recorded since, and is appended when
// it succeeds; a call that only reads first catches up when the file changed; a connect starts from
// the scenario with the file's calls replayed; a disconnect keeps the clock time reached. Every
// problem goes to stderr and fails the call.
#pragma once

#include "bytes.h"
#include "outcome.h"
#include "state_file.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vrxsim {

class Simulator;
struct MessageEntry;
struct Request;

class StateJournal {
public:
    explicit StateJournal(std::string path) : file_(std::move(path)) {}

    // The simulator's model is the scenario's again: it holds none of the file's calls.
    void modelRestarted() { replayed_ = 0; }
    // At connect: the scenario's model and clock, and on them the calls the file holds.
    bool restore(Simulator& sim);
    // The entry's handler, caught up with the file first; the call is recorded when it succeeds.
    Outcome record(Simulator& sim, const MessageEntry& entry, const Request& request, Bytes& reply);
    // Before a call that only reads: the calls other processes recorded since the file was last
    // seen, so that a long-running reader (a monitor) sees their changes. False while the file
    // cannot serve: the problem is reported once for each version of the file.
    bool follow(Simulator& sim);
    // At disconnect: the clock time reached, so that the next run goes on from it (formats and tasks
    // advance across runs). Only into a file that exists and is this scenario's.
    void keepClock(Simulator& sim);

private:
    bool catchUp(Simulator& sim, std::optional<SavedState>& saved);
    bool replaySaved(Simulator& sim, const SavedState& saved);
    bool taken(const StateLock& lock) const;         // false, and the reason on stderr, when not held
    bool failure(const std::string& problem) const;  // the problem on stderr; false

    StateFile file_;
    size_t replayed_ = 0;  // how many of the file's calls the model holds
    std::optional<FileStamp> seen_;  // the file as the model last caught up with it
    bool broken_ = false;            // the file seen last could not be replayed
};

}  // namespace vrxsim
