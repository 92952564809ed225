// The task messages of arrays: verify, rebuild and abort, and what MSG_GET_TASK_STATUS reports.
#pragma once

#include "model.h"
#include "outcome.h"

#include <cstdint>

namespace vrxsim {

// The 12-byte reply of MSG_GET_TASK_STATUS: two task counters, then the four status bytes in the
// order of the device record.
namespace task_status_record {
inline constexpr size_t kSize = 12;
inline constexpr size_t kDone = 0;    // u32 stripes the task has done
inline constexpr size_t kTotal = 4;   // u32 stripes it has to do
inline constexpr size_t kStatus = 8;  // display, flags, main, sub
}  // namespace task_status_record

// Main statuses while a task runs: build 2, rebuild 3, verify 10, extended verify 11.
uint8_t taskMainStatus(TaskKind kind);

struct TaskProgress {
    uint32_t done = 0;
    uint32_t total = 0;
    StatusBytes status;
};
// The array's status bytes, with the task's main status while one runs (for a striped array over
// sub-arrays that runs none, the task of its first sub-array that runs one).
TaskProgress taskProgress(const Model& model, const Device& array, uint64_t nowMs);

// Verify needs an optimal array with redundancy; rebuild a degraded one, or a striped array over
// sub-arrays of which one is degraded (each degraded sub-array rebuilds). Neither starts while a
// task runs.
Outcome startVerify(Model& model, Device& array, TaskKind kind, uint64_t nowMs);
Outcome startRebuild(Model& model, Device& array, uint64_t nowMs);
Outcome stopTask(Model& model, Device& array, uint64_t nowMs);

// A rebuild that has run its time makes its rebuilding members optimal.
void progressRebuilds(Model& model, uint64_t nowMs);

}  // namespace vrxsim
