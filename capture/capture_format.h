// The capture file: JSON lines, one object each. The first line names the format and its version,
// the engine that was captured and when the capture started; every further line is one exchange
// with the engine, in the order the calls returned.
//
//   {"format":"vrxcapture","version":1,"started":"2026-12-23T16:30:00Z","engine":"C:\\vrx\\vrxeng32.dll"}
//   {"ms":12,"engineId":0,"message":16,"tag":0,"input":"0100","status":0,"reply":"0400000001005e5e"}
//
// ms counts milliseconds since the capture started; input and reply are the bytes the engine read
// and wrote, in lower-case hexadecimal (null when the caller passed no buffer).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vrx::capture {

inline constexpr const char* kFormatName = "vrxcapture";
inline constexpr unsigned kFormatVersion = 1;

struct Exchange {
    uint64_t ms = 0;
    uint32_t engineId = 0;
    uint32_t message = 0;
    uint32_t tag = 0;
    std::optional<std::string_view> input;  // the bytes, or nullopt when there was no buffer
    uint32_t status = 0;
    std::optional<std::string_view> reply;
};

// Each line ends with a line feed.
std::string HeaderLine(std::string_view startedUtc, std::string_view engine);
std::string ExchangeLine(const Exchange& exchange);

}  // namespace vrx::capture
