// The SCSI target behind MSG_SCSI_PASS_THRU: checks the request block and runs the command on
// the device (opcode -> handler).
#pragma once

#include "bytes.h"
#include "model.h"
#include "outcome.h"

namespace vrxsim {

// The request block: u16 direction at 0, u32 data length at 2, 12-byte command block at 6,
// data-out from 18 for direction 0040h.
namespace scsi_request {
inline constexpr size_t kDirection = 0;
inline constexpr size_t kDataLength = 2;
inline constexpr size_t kCdb = 6;
inline constexpr size_t kCdbLength = 12;
inline constexpr size_t kDataOut = 18;
inline constexpr uint16_t kDataIn = 0x0080;
inline constexpr uint16_t kDataOutFlag = 0x0040;
}  // namespace scsi_request

// Whether the request's command may change the state (its row says); a request that names no
// command this target knows fails, and is taken as one that may.
bool scsiCommandMutates(ByteView request);

// `reply` receives the data the device returns, never more than the data length asked for nor
// `replyCapacity`.
Outcome runScsiCommand(Model& model, Device& device, ByteView request, size_t replyCapacity, uint64_t nowMs,
                       Bytes& reply);

}  // namespace vrxsim
