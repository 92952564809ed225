// The messages of tasks, the event log and the I/O counters.
#include "messages.h"

namespace vrxsim {

std::span<const MessageEntry> eventMessages() { return {}; }

}  // namespace vrxsim
