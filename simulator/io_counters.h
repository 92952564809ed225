// The I/O counters the engine keeps per device and per controller: they grow with the simulated
// host traffic and are answered by MSG_GET_DEVICE_IO_STATS and MSG_GET_HBA_IO_STATS.
#pragma once

#include "bytes.h"
#include "model.h"

#include <cstdint>

namespace vrxsim {

// Counter n of a record is the u32 at offset 4·n. The counters the simulated traffic moves:
namespace device_stats {
inline constexpr size_t kReadCmds = 0;
inline constexpr size_t kReadBlksMissed = 5;
inline constexpr size_t kReadBlksHit = 6;
inline constexpr size_t kHostRead4k = 11;
inline constexpr size_t kHostRead64k = 15;
inline constexpr size_t kHostRead1M = 19;
inline constexpr size_t kWriteCmds = 21;
inline constexpr size_t kWriteThru = 23;
inline constexpr size_t kWriteBackBlks = 29;
inline constexpr size_t kHostWrite4k = 33;
inline constexpr size_t kHostWrite16k = 35;
inline constexpr size_t kHostWrite128k = 38;
inline constexpr size_t kNumStripeXing = 46;
inline constexpr size_t kPhyRead4k = 49;
inline constexpr size_t kPhyRead64k = 53;
inline constexpr size_t kPhyReadCmds = 59;
inline constexpr size_t kPhyWrite4k = 62;
inline constexpr size_t kPhyWrite64k = 66;
inline constexpr size_t kPhyWriteCmds = 72;
}  // namespace device_stats

namespace controller_stats {
inline constexpr size_t kTotalCacheBlks = 1;
inline constexpr size_t kCachedBlks = 2;
inline constexpr size_t kDirtyBlks = 3;
inline constexpr size_t kLookAheadBlks = 6;
inline constexpr size_t kCmdCount = 8;
}  // namespace controller_stats

// Adds the traffic of every whole second since the counters last grew.
void growCounters(Model& model, uint64_t nowMs);

Bytes deviceStatsRecord(const DeviceCounters& counters);
Bytes controllerStatsRecord(const ControllerCounters& counters);

}  // namespace vrxsim
