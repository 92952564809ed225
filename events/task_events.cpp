/*
 * Turns a task status reply into the values for updateTask or updateState, chosen by the main
 * status.
 */
#include "task_events.h"

namespace vrx {
namespace {

// The signed step makes 0xFFFFFFFF arrive as -1, not 4294967295.
int64_t Widened(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

PollEvent MakePollEvent(EngineTag tag, const TaskStatus& status) {
    PollEvent event;
    event.isTask = IsTaskStatus(status.mainStatus());
    if (event.isTask) {
        event.elements = {Widened(tag), status.mainStatus(), Widened(status.firstCounter()),
                          Widened(status.secondCounter())};
        event.length = kTaskEventLength;
    } else {
        // The trailing 0 lies beyond the length of 3, so values() leaves it out.
        event.elements = {Widened(tag), status.mainStatus(), status.subStatus(), 0};
        event.length = kObjectEventLength;
    }
    return event;
}

}  // namespace vrx
