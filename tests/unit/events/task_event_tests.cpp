// The poll's events: the kind by main status, their elements and the widening of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "task_events.h"

namespace vrx {
namespace {

std::vector<int64_t> Elements(const PollEvent& event) { return {event.values().begin(), event.values().end()}; }

// Lays the counters at bytes 0 and 4 and the four status bytes from byte 8. The main status is the
// third of those, at byte 10.
TaskStatus StatusOf(uint32_t first, uint32_t second, std::array<uint8_t, 4> statusBytes) {
    TaskStatus status;
    PutLe32(status.bytes, 0, first);
    PutLe32(status.bytes, 4, second);
    std::copy(statusBytes.begin(), statusBytes.end(), status.bytes.begin() + 8);
    return status;
}

TEST(TaskEventTest, MainStatusSelectsTheEventKind) {
    // The counter is an int because a uint8_t could never exceed 255 and the loop would not end.
    for (int main = 0; main <= 255; ++main) {
        const bool task = main == 2 || main == 3 || main == 10 || main == 11;
        EXPECT_EQ(IsTaskStatus(static_cast<uint8_t>(main)), task) << main;
    }
}

TEST(TaskEventTest, TaskEventWidensTagAndCountersWithTheirSign) {
    // Main status 3 makes this a task event. Tag 0xFFFFFF80 becomes -128 and counter 0xFFFFFFFF
    // becomes -1; the other status bytes, such as 0xEE, do not appear among the elements.
    const TaskStatus status = StatusOf(0xFFFFFFFFu, 0x80000000u, {0xFF, 0x20, 3, 0xEE});
    const PollEvent event = MakePollEvent(0xFFFFFF80u, status);
    EXPECT_TRUE(event.isTask);
    EXPECT_EQ(Elements(event), (std::vector<int64_t>{-128, 3, -1, -2147483648LL}));
}

TEST(TaskEventTest, ObjectEventZeroExtendsTheStatusBytes) {
    // Main status 255 is not a task status. Sign extension would turn 255 into -1 and 250 into -6,
    // so these values tell the two widenings apart. The counters 7 and 8 are left out of the
    // elements.
    const TaskStatus status = StatusOf(7, 8, {0, 0x20, 255, 250});
    const PollEvent event = MakePollEvent(384, status);
    EXPECT_FALSE(event.isTask);
    EXPECT_EQ(Elements(event), (std::vector<int64_t>{384, 255, 250}));
}

TEST(TaskEventTest, CountersStartAtZeroAndOne) {
    const TaskStatus status;
    EXPECT_EQ(status.firstCounter(), 0u);
    EXPECT_EQ(status.secondCounter(), 1u);
}

}  // namespace
}  // namespace vrx
