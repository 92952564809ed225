// The messages the engine answers: message code -> handler.
#pragma once

#include "outcome.h"
#include "simulator.h"

#include <span>

namespace vrxsim {

using MessageHandler = Outcome (*)(Simulator&, const Request&, Bytes& reply);

struct MessageEntry {
    uint32_t code;
    bool needsConnection;
    MessageHandler handle;
};

// The entry for a message code, or null when the engine does not know the message.
const MessageEntry* findMessage(uint32_t code);

// The messages of each family, each table in its family's source file.
std::span<const MessageEntry> controllerMessages();
std::span<const MessageEntry> enclosureMessages();
std::span<const MessageEntry> raidMessages();
std::span<const MessageEntry> eventMessages();

}  // namespace vrxsim
