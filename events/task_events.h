// The events the poll hands to the Java application: the reply of MSG_GET_TASK_STATUS for an array
// and the long arrays of updateTask and updateState made from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "byte_view.h"
#include "engine_contract.h"

namespace vrx {

// The 12-byte reply as the record it is: two task counters (u32), then the four status bytes in the
// order of the device information record (display status, status flags, main status, sub status).
// A pass starts with the counters at 0 and 1; a short reply replaces only the bytes it holds.
struct TaskStatus {
    static constexpr size_t kSize = 12;
    std::array<uint8_t, kSize> bytes{0, 0, 0, 0, 1};

    uint32_t firstCounter() const { return ByteView(bytes).U32(0); }
    uint32_t secondCounter() const { return ByteView(bytes).U32(4); }
    uint8_t mainStatus() const { return bytes[10]; }
    uint8_t subStatus() const { return bytes[11]; }
};

// Main statuses 2, 3, 10 and 11 mark a running task (build, rebuild, verify); all others a state.
constexpr bool IsTaskStatus(uint8_t mainStatus) {
    return mainStatus == 2 || mainStatus == 3 || mainStatus == 10 || mainStatus == 11;
}

inline constexpr size_t kTaskEventLength = 4;
inline constexpr size_t kObjectEventLength = 3;

// The elements of the event for `tag`: tag, main status and both counters for a task; tag, main and
// sub status otherwise. The tag and the counters are signed 32-bit values widened; the status bytes
// are zero-extended. Answers the elements used.
struct PollEvent {
    std::array<int64_t, kTaskEventLength> elements{};
    size_t length = 0;
    bool isTask = false;

    std::span<const int64_t> values() const { return {elements.data(), length}; }
};
PollEvent MakePollEvent(EngineTag tag, const TaskStatus& status);

}  // namespace vrx
