// The messages of controllers: settings record, alarm, rebuild rate, battery, memory banks, temperature, pause and
// resume.
#include "messages.h"

namespace vrxsim {

std::span<const MessageEntry> controllerMessages() { return {}; }

}  // namespace vrxsim
