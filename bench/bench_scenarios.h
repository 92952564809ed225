// Scenarios the benchmarks make from the simulator's default one (`base`, its JSON text), with its
// clock standing still: more disks, arrays or events.
#pragma once

#include <string>

namespace vrxbench {

inline constexpr unsigned kBenchController = 256;  // the default scenario's first controller
inline constexpr unsigned kFirstBenchTag = 0x10000;

// The default scenario.
std::string DefaultScenario(const std::string& base);
// The controller's physical list holds `devices` entries (its own disks and enclosures included).
std::string WithPhysicals(const std::string& base, unsigned devices);
// The controller's arrays are `arrays` two-disk RAID 0 arrays, tags kFirstBenchTag and up.
std::string WithArrays(const std::string& base, unsigned arrays);
// One RAID 0 array of `members` disks, tag kFirstBenchTag.
std::string WithArrayOf(const std::string& base, unsigned members);
// The event log holds `events` records.
std::string WithEvents(const std::string& base, unsigned events);

}  // namespace vrxbench
