// The caching mode page as the engine's mode-page messages carry it: MSG_READ_MODE_PAGE answers
// 4 header bytes and then the page's parameter bytes; MSG_WRITE_MODE_PAGE takes C0h, 00h, the page
// code, the parameter length and the parameter bytes.
#pragma once

#include <array>
#include <cstdint>

#include "engine_connection.h"

namespace vrx {

inline constexpr uint8_t kCachingPage = 0x08;
inline constexpr uint8_t kCurrentValues = 0xC0;  // the page control byte of both messages
inline constexpr uint32_t kModePageHeaderSize = 4;
inline constexpr uint8_t kWriteCacheEnabled = 0x04;  // WCE, in the first parameter byte

using CachingParameters = std::array<uint8_t, 10>;

// Reset, the page code and C0h, Send MSG_READ_MODE_PAGE for `tag`; the reply is left to read.
EngineStatus ReadCachingPage(EngineTag tag);
// Reset, C0h, 00h, the page code, the parameter length and `parameters`, Send MSG_WRITE_MODE_PAGE.
EngineStatus WriteCachingPage(EngineTag tag, const CachingParameters& parameters);

}  // namespace vrx
