// Scenarios the benchmarks make from the simulator's default one, with its clock standing still:
// more disks, arrays or events.
#pragma once

#include <string>

namespace vrxbench {

inline constexpr unsigned kBenchController = 256;  // the default scenario's first controller
inline constexpr unsigned kFirstBenchTag = 0x10000;

// The default scenario.
std::string DefaultScenario();
// The controller's physical list holds `devices` entries (its own disks and enclosures included).
std::string WithPhysicals(unsigned devices);
// The controller's arrays are `arrays` two-disk RAID 0 arrays, tags kFirstBenchTag and up.
std::string WithArrays(unsigned arrays);
// One RAID 0 array of `members` disks, tag kFirstBenchTag.
std::string WithArrayOf(unsigned members);
// The event log holds `events` records.
std::string WithEvents(unsigned events);

}  // namespace vrxbench
