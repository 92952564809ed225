/*
 * Keeps a simulator's model in step with a state file that several processes may share. restore,
 * record and follow take the lock and go through catchUp, which reads the file and has replaySaved
 * run the calls the model lacks. replayed_ counts the calls already in the model, seen_ is the
 * stamp of the file last looked at, and broken_ marks a file that could not be used. The three
 * have to change together with the model, or calls would be replayed twice or skipped.
 */
#include "state_journal.h"

#include "messages.h"
#include "report.h"
#include "simulator.h"
#include "tasks.h"

#include <cstdio>

namespace vrxsim {

namespace {

// A recorded call, run again at the clock time it was made at.
Outcome rerun(Simulator& sim, const RecordedCall& call) {
    // Clock and background work come first, so that the handler meets formats and tasks as far
    // along as they were when the call was recorded.
    sim.clock().advanceTo(call.timeMs);
    progressBackground(sim.model(), sim.now());
    const MessageEntry* entry = findMessage(call.message);
    if (entry == nullptr) return Outcome::UnknownMessage;
    // Needed by the handler but dropped: a replay is run for its effect on the model.
    Bytes reply;
    return entry->handle(sim, {sim.engineId(), call.message, call.tag, call.input, call.replyCapacity}, reply);
}

std::string statusText(Outcome outcome) {
    char status[16];
    std::snprintf(status, sizeof status, "0x%08X", static_cast<unsigned>(engineStatus(outcome)));
    return status;
}

}  // namespace

bool StateJournal::restore(Simulator& sim) {
    StateLock lock(file_.path());
    if (!taken(lock)) return false;
    sim.model() = sim.startModel();
    sim.clock().restart(sim.model().clock);
    // With the model fresh, the count has to be zero for catchUp to replay the file from its first
    // call.
    replayed_ = 0;
    std::optional<SavedState> saved;
    if (!catchUp(sim, saved)) return false;
    // The saved clock can be later than the last call, since keepClock moves it without adding
    // one.
    if (saved) sim.clock().advanceTo(saved->clockMs);
    progressBackground(sim.model(), sim.now());
    return true;
}

Outcome StateJournal::record(Simulator& sim, const MessageEntry& entry, const Request& request, Bytes& reply) {
    // Held until return, so that no other process can add a call between the catch-up and the
    // write.
    StateLock lock(file_.path());
    std::optional<SavedState> saved;
    if (!taken(lock) || !catchUp(sim, saved)) return Outcome::StateFileError;
    const Outcome outcome = entry.handle(sim, request, reply);
    // A failed call is not recorded; replaySaved would stop at it on every later replay.
    if (isFailure(outcome)) return outcome;
    if (!saved) saved = SavedState{sim.scenario(), 0, {}};
    saved->calls.push_back({sim.now(), request.message, request.tag, static_cast<uint32_t>(request.replyCapacity),
                            Bytes(request.input.begin(), request.input.end())});
    saved->clockMs = sim.now();
    std::string error;
    if (!file_.write(*saved, error)) {
        failure(error);
        return Outcome::StateFileError;
    }
    replayed_ = saved->calls.size();
    // The stamp of this process's own write, so that follow does not take it for a change by
    // another.
    seen_ = file_.stamp();
    return outcome;
}

bool StateJournal::follow(Simulator& sim) {
    // Compared without the lock, which keeps the common case, an unchanged file, cheap. No file
    // now and none seen before also count as equal.
    if (file_.stamp() == seen_) return !broken_;
    StateLock lock(file_.path());
    std::optional<SavedState> saved;
    return taken(lock) && catchUp(sim, saved);
}

void StateJournal::keepClock(Simulator& sim) {
    StateLock lock(file_.path());
    if (!taken(lock)) return;
    std::string error;
    std::optional<SavedState> saved = file_.read(error);
    // The clock in the file never goes back: if another process has already saved a later or equal
    // time, that one stays.
    if (!saved || saved->scenario.text != sim.scenario().text || saved->clockMs >= sim.now()) return;
    saved->clockMs = sim.now();
    if (file_.write(*saved, error))
        seen_ = file_.stamp();
    else
        failure(error);
}

// Brings the model up to the file: replays the calls not yet in it. A file that is gone, or holds
// fewer calls than were replayed, was removed or replaced: the model starts from the scenario. So
// it does after a file that could not serve, since a replay cut short leaves the model unknown.
bool StateJournal::catchUp(Simulator& sim, std::optional<SavedState>& saved) {
    std::string error;
    saved = file_.read(error);
    seen_ = file_.stamp();
    // With 5 calls replayed and 3 in the file, the model holds calls the file does not, and they
    // cannot be undone singly; it is rebuilt and all 3 are replayed.
    if (broken_ || !saved || saved->calls.size() < replayed_) {
        sim.model() = sim.startModel();
        replayed_ = 0;
    }
    broken_ = !error.empty() || (saved && !replaySaved(sim, *saved));
    // Only a read error is reported here, as replaySaved reports its own.
    if (!error.empty()) failure(error);
    return !broken_;
}

bool StateJournal::replaySaved(Simulator& sim, const SavedState& saved) {
    const ScenarioText& scenario = sim.scenario();
    // The texts decide, not the sources: the same scenario loaded from another path still fits.
    if (saved.scenario.text != scenario.text)
        return failure(file_.path() + ": the state was saved from the scenario \"" + saved.scenario.source +
                       "\", which differs from the one in use, \"" + scenario.source +
                       "\"; remove the state file to start afresh");
    // With replayed_ at 3 and 5 calls saved, calls 3 and 4 run.
    for (size_t i = replayed_; i < saved.calls.size(); ++i) {
        const RecordedCall& call = saved.calls[i];
        const Outcome outcome = rerun(sim, call);
        if (isFailure(outcome))
            return failure(file_.path() + ": recorded call " + std::to_string(i) + " (message " +
                           std::to_string(call.message) + ", tag " + std::to_string(call.tag) +
                           ") fails on replay with status " + statusText(outcome) +
                           "; remove the state file to start afresh");
    }
    replayed_ = saved.calls.size();
    return true;
}

bool StateJournal::taken(const StateLock& lock) const {
    return lock.held() || failure(file_.path() + ".lock: cannot lock the state file");
}

bool StateJournal::failure(const std::string& problem) const {
    report(problem);
    return false;
}

}  // namespace vrxsim
