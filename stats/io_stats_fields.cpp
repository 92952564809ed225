/*
 * Names the counters of two statistics records and reads a counter by its position. The place of a
 * name in its table is the index StatsCounter takes, so one loop over a table can pair each name
 * with its value. Both tables therefore have to follow the order of the counters in the record.
 */
#include "io_stats_fields.h"

namespace vrx {
namespace {

// Entry 0 belongs to the bytes at offset 0, entry 1 to those at offset 4. A name inserted in the
// middle moves all later names to other counters.
constexpr const char* kDeviceFields[] = {
    "read_cmds",
    "read_notCached",
    "read_lookAheadCmds",
    "read_lookAheadBlks",
    "read_lookAheadHits",
    "read_blksMissed",
    "read_blksHit",
    "read_seqLAblks",
    "read_seqLAhits",
    "hostReadSize_num1k",
    "hostReadSize_num2k",
    "hostReadSize_num4k",
    "hostReadSize_num8k",
    "hostReadSize_num16k",
    "hostReadSize_num32k",
    "hostReadSize_num64k",
    "hostReadSize_num128k",
    "hostReadSize_num256k",
    "hostReadSize_num512k",
    "hostReadSize_num1M",
    "hostReadSize_num1Mplus",
    "write_cmds",
    "write_notCached",
    "write_writeThru",
    "write_writeArounds",
    "write_softErrors",
    "write_blksHit",
    "write_idleWrBacks",
    "write_activeWrBacks",
    "write_wrBackBlks",
    "write_wrCleanBlks",
    "hostWriteSize_num1k",
    "hostWriteSize_num2k",
    "hostWriteSize_num4k",
    "hostWriteSize_num8k",
    "hostWriteSize_num16k",
    "hostWriteSize_num32k",
    "hostWriteSize_num64k",
    "hostWriteSize_num128k",
    "hostWriteSize_num256k",
    "hostWriteSize_num512k",
    "hostWriteSize_num1M",
    "hostWriteSize_num1Mplus",
    "disconnects",
    "numPassThru",
    "numSG",
    "numStripeXing",
    "phyReadSize_num1k",
    "phyReadSize_num2k",
    "phyReadSize_num4k",
    "phyReadSize_num8k",
    "phyReadSize_num16k",
    "phyReadSize_num32k",
    "phyReadSize_num64k",
    "phyReadSize_num128k",
    "phyReadSize_num256k",
    "phyReadSize_num512k",
    "phyReadSize_num1M",
    "phyReadSize_num1Mplus",
    "phyReadSize_cmds",
    "phyWriteSize_num1k",
    "phyWriteSize_num2k",
    "phyWriteSize_num4k",
    "phyWriteSize_num8k",
    "phyWriteSize_num16k",
    "phyWriteSize_num32k",
    "phyWriteSize_num64k",
    "phyWriteSize_num128k",
    "phyWriteSize_num256k",
    "phyWriteSize_num512k",
    "phyWriteSize_num1M",
    "phyWriteSize_num1Mplus",
    "phyWriteSize_cmds",
};
// Catches a missing or extra name, but not two names that changed places.
static_assert(std::size(kDeviceFields) == kDeviceStatsCounters);

// The same rule for the adapter's record: badBlocks is entry 7, at offset 28.
constexpr const char* kHbaFields[] = {
    "scsiResets",    "totalCacheBlks", "cachedBlks", "dirtyBlks", "lockedBlks",
    "unalignedXfrs", "lookAheadBlks",  "badBlocks",  "cmdCount",
};
static_assert(std::size(kHbaFields) == kHbaStatsCounters);

constexpr size_t kCounterWidth = 4;

}  // namespace

// The span points into a table that lasts as long as the program, so callers may keep it.
std::span<const char* const, kDeviceStatsCounters> DeviceStatsFields() { return kDeviceFields; }
std::span<const char* const, kHbaStatsCounters> HbaStatsFields() { return kHbaFields; }

int64_t StatsCounter(ByteView record, size_t index) {
    const size_t offset = index * kCounterWidth;
    // A counter that is not wholly inside the record reads as 0, just like a true zero. In a
    // 10-byte record, index 1 ends at 8 and is read; index 2 would end at 12 and gives 0.
    if (offset + kCounterWidth > record.size()) return 0;
    return int64_t{record.U32(offset)};
}

}  // namespace vrx
