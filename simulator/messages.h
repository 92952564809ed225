// The messages the engine answers: message code -> handler.
#pragma once

#include "outcome.h"
#include "simulator.h"

#include <span>
#include <utility>

namespace vrxsim {

using MessageHandler = Outcome (*)(Simulator&, const Request&, Bytes& reply);

// Whether a successful call with this input may have changed the state, so that the state file
// records it. Most messages always or never do; a pass-through does as its SCSI command does.
using MutatesTest = bool (*)(ByteView input);
inline constexpr MutatesTest kReads = [](ByteView) { return false; };
inline constexpr MutatesTest kMutates = [](ByteView) { return true; };

struct MessageEntry {
    uint32_t code;
    bool needsConnection;
    MutatesTest mutates;
    MessageHandler handle;
};

// Runs `body` on the device (or the controller) the tag names; otherwise the refusal noDevice (or
// noController) gives.
template <typename Body>
Outcome withDevice(Simulator& sim, uint32_t tag, Body body) {
    if (Device* device = sim.model().findDevice(tag)) return body(*device);
    return noDevice(sim.model(), tag);
}

template <typename Body>
Outcome withController(Simulator& sim, uint32_t tag, Body body) {
    if (Controller* controller = sim.model().findController(tag)) return body(*controller);
    return noController(sim.model(), tag);
}

// A reply that is one whole record.
inline Outcome answer(Bytes record, Bytes& reply) {
    reply = std::move(record);
    return Outcome::Ok;
}

// The entry for a message code, or null when the engine does not know the message.
const MessageEntry* findMessage(uint32_t code);

// The messages of each family, each table in its family's source file.
std::span<const MessageEntry> controllerMessages();
std::span<const MessageEntry> raidMessages();
std::span<const MessageEntry> eventMessages();

}  // namespace vrxsim
