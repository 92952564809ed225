// Background tasks of arrays (build, rebuild, verify): started by the RAID and task messages,
// moved on by the clock, ended with a change of the array's state and an event.
#pragma once

#include "model.h"

#include <cstdint>

namespace vrxsim {

// Starts `kind` on the array, in place of any task it runs; the task takes model.taskDurationMs.
void startTask(Model& model, Device& array, TaskKind kind, uint64_t nowMs);
// Stops the array's task before its end; false when it runs none.
bool abortTask(Model& model, Device& array, uint64_t nowMs);
// Whether the array runs a task whose time is up.
bool taskDue(const Device& array, uint64_t nowMs);
// Ends every task whose time is up.
void progressTasks(Model& model, uint64_t nowMs);
// 0 to 99 while the task runs; 100 once it has ended; -1 when the array never ran one.
int taskPercent(const Device& array, uint64_t nowMs);

// Ends every battery calibration whose time is up.
void progressCalibrations(Model& model, uint64_t nowMs);

// Moves everything that runs in the background on to `nowMs`: hot spare takeovers, formats, tasks,
// and what the families add (battery calibration, counters).
void progressBackground(Model& model, uint64_t nowMs);

}  // namespace vrxsim
