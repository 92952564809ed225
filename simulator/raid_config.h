// RAID configuration as the engine keeps it: new arrays over disks or over sub-arrays, hot spares,
// deletion, expansion. Changes take effect at once; a commit only confirms them.
#pragma once

#include "bytes.h"
#include "model.h"
#include "outcome.h"

#include <cstdint>
#include <vector>

namespace vrxsim {

// Definition (16 bytes: reserved u16, RAID type u16, size u32 in MB with 0 for all the space,
// stripe size u32 in 512-byte blocks, reserved u32), then one 16-byte component per member.
struct RaidRequest {
    uint16_t raidType = 0;
    uint32_t sizeMb = 0;
    uint32_t stripeSize = 0;
    std::vector<uint32_t> members;
};

inline constexpr size_t kRaidDefinitionSize = 16;
inline constexpr size_t kRaidComponentSize = 16;

// The request that starts at `offset` of the input; InputTooShort without a whole definition.
Outcome readRaidRequest(ByteView input, size_t offset, RaidRequest& request);

// MSG_RAID_NEW for `target` (0 or the members' controller): an array over free disks, a striped
// array over free sub-arrays, or a hot spare of one free disk. `newTag` is the new object's tag.
Outcome createRaidObject(Model& model, uint32_t target, const RaidRequest& request, uint64_t nowMs, uint32_t& newTag);
// MSG_RAID_DELETE: an array (its members are freed) or a hot spare (a plain disk again).
Outcome deleteRaidObject(Model& model, uint32_t tag, uint64_t nowMs);
// MSG_RAID_UPDATE: the request's disks join the array, which must keep its RAID type.
Outcome expandArray(Model& model, uint32_t tag, const RaidRequest& request, uint64_t nowMs);
// MSG_RAID_BUILD: a build task on a mirror, a parity array or a striped array over sub-arrays.
Outcome buildArray(Model& model, uint32_t tag, uint64_t nowMs);

}  // namespace vrxsim
