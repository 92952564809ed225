// The system information record and the operating-system names of its flags.
#pragma once

#include <cstdint>

namespace vrx {

inline constexpr uint32_t kSystemInfoSize = 92;
inline constexpr uint32_t kSystemOsFlagsOffset = 16;
inline constexpr uint32_t kSystemOsMajorOffset = 20;
inline constexpr uint32_t kSystemOsMinorOffset = 21;

// The name of the first flag set, in the engine's order of precedence; "Unknown OS" for none.
const char* OperatingSystemName(uint32_t flags);

}  // namespace vrx
