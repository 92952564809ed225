// The messages of RAID configuration: new, commit, build, delete, update, names, mirror targets.
#include "messages.h"

namespace vrxsim {

std::span<const MessageEntry> raidMessages() { return {}; }

}  // namespace vrxsim
