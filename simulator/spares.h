// Global hot spares: RAID objects of type FEh over one free disk, and their takeover of a lost
// member of a redundant array on their controller.
#pragma once

#include "model.h"
#include "outcome.h"

#include <cstdint>

namespace vrxsim {

// The hot spare object over `disk`, with the tag given; the disk takes it as its RAID parent. The
// object is added to the model, so references into model.devices are no longer valid.
Device& assignSpare(Model& model, uint32_t diskTag, uint32_t spareTag, Identity identity);
// Dissolves the hot spare named by its own tag or by its disk's: the disk is a plain disk again.
// WrongObject for any other device.
Outcome removeSpare(Model& model, uint32_t tag, uint64_t nowMs);
// A hot spare object reports its disk's state.
void followSpareDisk(Device& spare, const Device& disk);

// Notes that the array became degraded; the takeover waits for takeOverSpares, which runs where no
// reference into model.devices is held.
void takeOverSpare(Model& model, const Device& array, uint64_t nowMs);
// For each array noted, still degraded and not rebuilding: the first fit hot spare of its controller
// (optimal, of the array's block size, holding a member's share) takes the place of the first lost
// member, which leaves the array, and a rebuild starts from the time the array became degraded.
void takeOverSpares(Model& model);

}  // namespace vrxsim
