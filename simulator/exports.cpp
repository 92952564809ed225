// The library's exported entry points: VRX_Engine and the control API. Each takes the
// simulator's lock and keeps C++ exceptions inside the library.
#include "bridge/engine_contract.h"
#include "fault_rules.h"
#include "outcome.h"
#include "replay.h"
#include "scenario.h"
#include "simulator.h"
#include "tasks.h"
#include "vrxsim.h"

#include <cstring>
#include <exception>

using vrxsim::Simulator;

namespace {

// Runs body on the one simulator with the lock held until the result is built. The mutex is not
// recursive, so a body must not call locked or an exported function that does. If body throws, the
// guard releases the lock on the way out.
template <typename Body>
auto locked(Body body) -> decltype(body(vrxsim::simulator())) {
    std::lock_guard<std::mutex> guard(vrxsim::simulatorLock());
    return body(vrxsim::simulator());
}

// Cuts the text to room - 1 bytes and always terminates it: "no scenario path given" with room 8
// becomes "no scen". A null buffer or a room of 0 means the caller wants no text.
void copyText(const std::string& text, char* out, size_t room) {
    if (out == nullptr || room == 0) return;
    const size_t n = std::min(text.size(), room - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// A scenario that cannot be read or parsed is not replaced by anything: the engine refuses connects.
int loadScenario(std::optional<vrxsim::ScenarioText> scenario, std::string error, char* out, size_t room) {
    // An empty scenario is passed on too, together with the error that explains it, so that
    // sim.load learns of the failure instead of the old state quietly staying.
    const bool loaded = locked([&](Simulator& sim) { return sim.load(std::move(scenario), error); });
    // Success writes an empty string, so a caller's buffer never keeps the message of an earlier
    // failure.
    copyText(loaded ? "" : error, out, room);
    return loaded ? 0 : 1;
}

// A state query on one device; 0 when the tag names none.
template <typename Body>
int queryDevice(uint32_t tag, Body body) {
    return locked([&](Simulator& sim) {
        vrxsim::Device* device = sim.model().findDevice(tag);
        if (device == nullptr) return 0;
        // The body runs under the lock and only for a device that exists. The callers test their
        // out pointer inside it, so a null pointer turns the query into a plain check of the tag.
        body(sim, *device);
        return 1;
    });
}

}  // namespace

extern "C" {

VRXSIM_API EngineStatus VRX_ENGINE_CALL VRX_Engine(uint32_t engineId, uint32_t message, uint32_t tag,
                                                   EngineBuffer* reply, EngineBuffer* input, uint32_t) {
    try {
        return locked([&](Simulator& sim) { return sim.call(engineId, message, tag, reply, input); });
    } catch (const std::exception&) {
        return vrxsim::engineStatus(vrxsim::Outcome::InternalError);
    }
}

VRXSIM_API void vrxsim_reset(void) {
    locked([](Simulator& sim) { sim.reset(); });
}

VRXSIM_API int vrxsim_load_scenario(const char* path, char* error, size_t room) {
    if (path == nullptr) {
        copyText("no scenario path given", error, room);
        return 1;
    }
    std::string problem;
    // The file is read before the lock is taken, so slow file access does not hold up other calls.
    auto scenario = vrxsim::readScenarioFile(path, problem);
    return loadScenario(std::move(scenario), problem, error, room);
}

VRXSIM_API int vrxsim_replay_capture(const char* path, char* error, size_t room) {
    if (path == nullptr) {
        copyText("no capture path given", error, room);
        return 1;
    }
    std::string problem;
    auto replay = vrxsim::Replay::load(path, problem);
    // A capture that fails to load returns here, before the simulator is touched, so a replay
    // already in progress goes on.
    if (!replay) {
        copyText(problem, error, room);
        return 1;
    }
    locked([&](Simulator& sim) { sim.replayFrom(std::make_shared<vrxsim::Replay>(std::move(*replay))); });
    copyText("", error, room);
    return 0;
}

VRXSIM_API void vrxsim_stop_replay(void) {
    // A null replay ends the replaying; it is the counterpart of the shared pointer handed over in
    // vrxsim_replay_capture.
    locked([](Simulator& sim) { sim.replayFrom(nullptr); });
}

VRXSIM_API int vrxsim_load_scenario_text(const char* json, char* error, size_t room) {
    if (json == nullptr) {
        copyText("no scenario text given", error, room);
        return 1;
    }
    return loadScenario(vrxsim::ScenarioText{"scenario text", json}, "", error, room);
}

// Loads the scenario into a local model and leaves the simulator alone, so it needs no lock. With
// a result of 0 the message buffer holds the warnings, one per line, or an empty string if there
// are none; with 1 it holds the error.
VRXSIM_API int vrxsim_check_scenario(const char* path, char* message, size_t room) {
    // Set in advance for a null path, where loadScenarioFile is not called.
    std::string problem = "no scenario path given";
    const std::optional<vrxsim::Model> model = path != nullptr ? vrxsim::loadScenarioFile(path, problem) : std::nullopt;
    if (!model) {
        copyText(problem, message, room);
        return 1;
    }
    std::string warnings;
    for (const std::string& warning : vrxsim::scenarioWarnings(*model)) warnings += warning + "\n";
    copyText(warnings, message, room);
    return 0;
}

VRXSIM_API size_t vrxsim_call_count(void) {
    return locked([](Simulator& sim) { return sim.log().size(); });
}

// The input and reply pointers lead into the log's own storage and are not copies. They must not
// be used after vrxsim_clear_log or anything else that drops the entry, as the lock no longer
// protects them once this returns.
VRXSIM_API int vrxsim_call_at(size_t i, VrxSimCall* out) {
    return locked([&](Simulator& sim) {
        if (out == nullptr || i >= sim.log().size()) return 0;
        const vrxsim::LoggedCall& call = sim.log()[i];
        *out = {call.engineId,     call.message,
                call.tag,          call.status,
                call.input.data(), static_cast<uint32_t>(call.input.size()),
                call.reply.data(), static_cast<uint32_t>(call.reply.size())};
        return 1;
    });
}

VRXSIM_API void vrxsim_clear_log(void) {
    locked([](Simulator& sim) { sim.clearLog(); });
}

VRXSIM_API int vrxsim_add_fault(const char* rule, char* error, size_t room) {
    std::string problem;
    // A null rule is parsed as an empty text, so the parser decides on it. Parsing happens before
    // locking, and a rejected rule leaves the existing ones in place.
    auto parsed = vrxsim::parseFaultRule(rule != nullptr ? rule : "", problem);
    if (!parsed) {
        copyText(problem, error, room);
        return 1;
    }
    locked([&](Simulator& sim) { sim.addRule(std::move(*parsed)); });
    copyText("", error, room);
    return 0;
}

VRXSIM_API void vrxsim_clear_faults(void) {
    locked([](Simulator& sim) { sim.clearRules(); });
}

VRXSIM_API void vrxsim_set_raw_reply(uint32_t message, uint32_t tag, int anyTag, const uint8_t* bytes, size_t length,
                                     uint32_t status, int count) {
    // Accepts -1 and positive counts; 0 and anything below -1 add no rule, and the caller is not
    // told.
    if (count == 0 || count < -1) return;
    vrxsim::FaultRule rule;
    rule.message = message;
    // With anyTag set the rule carries no tag at all and the tag argument is ignored.
    rule.tag = anyTag != 0 ? std::nullopt : std::optional<uint32_t>(tag);
    rule.count = count;
    rule.status = status;
    rule.reply.kind = vrxsim::ReplyChange::Kind::Exact;
    // A null pointer leaves the exact reply empty, whatever length says.
    if (bytes != nullptr) rule.reply.bytes.assign(bytes, bytes + length);
    locked([&](Simulator& sim) { sim.addRule(std::move(rule)); });
}

VRXSIM_API void vrxsim_advance_clock(uint32_t milliseconds) {
    locked([&](Simulator& sim) { sim.advanceClock(milliseconds); });
}

VRXSIM_API uint64_t vrxsim_clock(void) {
    return locked([](Simulator& sim) { return sim.now(); });
}

VRXSIM_API int vrxsim_device_status(uint32_t tag, uint8_t status[4]) {
    return locked([&](Simulator& sim) {
        const vrxsim::Device* device = sim.model().findDevice(tag);
        const vrxsim::Controller* controller = sim.model().findController(tag);
        if (device == nullptr && controller == nullptr) return 0;
        // A device takes precedence if the tag is found as both. The reference into the model is
        // used only while the lock is held.
        const vrxsim::StatusBytes& s = device != nullptr ? device->status : controller->status;
        // The caller's array needs room for four bytes, filled in the order display, flags, main,
        // sub; null just asks whether the tag exists.
        if (status != nullptr) {
            status[0] = s.display;
            status[1] = s.flags;
            status[2] = s.main;
            status[3] = s.sub;
        }
        return 1;
    });
}

VRXSIM_API int vrxsim_device_write_cache(uint32_t tag, int* enabled) {
    return queryDevice(tag, [&](Simulator&, const vrxsim::Device& d) {
        if (enabled != nullptr) *enabled = d.writeCache ? 1 : 0;
    });
}

VRXSIM_API int vrxsim_format_percent(uint32_t tag, int* percent) {
    return queryDevice(tag, [&](Simulator& sim, const vrxsim::Device& d) {
        // The percentage is worked out for the simulator's current clock, so vrxsim_advance_clock
        // can change the answer without any other call.
        if (percent != nullptr) *percent = vrxsim::formatPercent(d, sim.now());
    });
}

VRXSIM_API int vrxsim_task_percent(uint32_t tag, int* percent) {
    return queryDevice(tag, [&](Simulator& sim, const vrxsim::Device& d) {
        if (percent != nullptr) *percent = vrxsim::taskPercent(d, sim.now());
    });
}

VRXSIM_API uint32_t vrxsim_engine_id(void) {
    return locked([](Simulator& sim) { return sim.engineId(); });
}

VRXSIM_API size_t vrxsim_event_count(void) {
    return locked([](Simulator& sim) { return sim.model().events.size(); });
}

// The text pointer refers to the string inside the event, so copy it before a call that may change
// the model's events. An index past the end or a null out gives 0.
VRXSIM_API int vrxsim_event_at(size_t i, VrxSimEvent* out) {
    return locked([&](Simulator& sim) {
        const auto& events = sim.model().events;
        if (out == nullptr || i >= events.size()) return 0;
        const vrxsim::Event& e = events[i];
        *out = {e.sequence, e.code, e.tag, e.timeMs, e.text.c_str()};
        return 1;
    });
}

// Returns a constant text and touches no simulator state, hence no lock.
VRXSIM_API const char* vrxsim_default_scenario(void) { return vrxsim::kDefaultScenarioText; }

}  // extern "C"
