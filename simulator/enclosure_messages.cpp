// The messages of enclosure processors beyond the SCSI pass-through.
#include "messages.h"

namespace vrxsim {

std::span<const MessageEntry> enclosureMessages() { return {}; }

}  // namespace vrxsim
