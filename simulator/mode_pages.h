// Mode pages of the simulated disks and logical disks: page code -> getter.
#pragma once

#include "bytes.h"
#include "model.h"

#include <optional>

namespace vrxsim {

inline constexpr uint8_t kPageRigidGeometry = 0x04;
inline constexpr uint8_t kPageCaching = 0x08;
inline constexpr uint8_t kPageInformationalExceptions = 0x1C;

inline constexpr uint8_t kCachingWce = 0x04;  // first parameter byte of the caching page

enum class PageControl : uint8_t { Current = 0, Changeable = 1, Default = 2, Saved = 3 };

// The whole page (code, length, parameters), or none when the device does not have it.
std::optional<Bytes> modePage(const Device& device, uint8_t pageCode, PageControl control);

}  // namespace vrxsim
