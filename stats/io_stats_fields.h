// The I/O statistics records of the engine as tables of Java field names: counter n (from 0) of a
// record is the u32 at offset 4·n and goes to the long field named by row n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "byte_view.h"

namespace vrx {

inline constexpr size_t kDeviceStatsCounters = 73;  // MSG_GET_DEVICE_IO_STATS, 292 bytes
inline constexpr size_t kHbaStatsCounters = 9;      // MSG_GET_HBA_IO_STATS, 36 bytes

std::span<const char* const, kDeviceStatsCounters> DeviceStatsFields();
std::span<const char* const, kHbaStatsCounters> HbaStatsFields();

// Counter `index` of a record, zero-extended; a counter the reply does not hold whole reads 0.
int64_t StatsCounter(ByteView record, size_t index);

}  // namespace vrx
