/*
 * Runs array tasks on the virtual clock. startTask stores the kind, start time and duration;
 * nothing counts down, and taskDue and taskPercent work out progress from the time they are given.
 * progressTasks ends what is due, and progressBackground calls it along with the other background
 * work.
 */
#include "tasks.h"

#include "array_tasks.h"
#include "io_counters.h"
#include "spares.h"

#include <algorithm>

namespace vrxsim {

namespace {

const char* taskName(TaskKind kind) {
    switch (kind) {
        case TaskKind::Build: return "build";
        case TaskKind::Rebuild: return "rebuild";
        case TaskKind::Verify: return "verify";
        case TaskKind::VerifyEx: return "extended verify";
    }
    return "task";
}

std::string describeTask(const Device& array, TaskKind kind, const char* what) {
    const std::string name = array.identity.name.empty() ? std::string("array") : array.identity.name;
    return name + " " + taskName(kind) + " " + what;
}

}  // namespace

void startTask(Model& model, Device& array, TaskKind kind, uint64_t nowMs) {
    model.running.insert(array.tag);
    array.task = ArrayTask{kind, nowMs, model.taskDurationMs, false};
    appendEvent(model, nowMs, EVENT_TASK_STARTED, array.tag, describeTask(array, kind, "started"));
}

bool abortTask(Model& model, Device& array, uint64_t nowMs) {
    if (!array.task || array.task->done) return false;
    // The task stays on the array, marked as done, so taskPercent answers 100 after an abort too.
    array.task->done = true;
    appendEvent(model, nowMs, EVENT_TASK_ENDED, array.tag, describeTask(array, array.task->kind, "aborted"));
    return true;
}

bool taskDue(const Device& array, uint64_t nowMs) {
    // The subtraction is unsigned, so nowMs must not be before the task's start.
    return runsTask(array) && nowMs - array.task->startMs >= array.task->durationMs;
}

void progressTasks(Model& model, uint64_t nowMs) {
    for (Device* array : dueDevices(model, nowMs, taskDue)) {
        // Marked before refreshArrayState runs, so that the state is worked out with the task
        // ended.
        array->task->done = true;
        appendEvent(model, nowMs, EVENT_TASK_ENDED, array->tag, describeTask(*array, array->task->kind, "complete"));
        refreshArrayState(model, *array, nowMs);
    }
}

int taskPercent(const Device& array, uint64_t nowMs) {
    if (!array.task) return -1;
    // A zero duration also has to leave here, ahead of the division below.
    if (array.task->done || array.task->durationMs == 0) return 100;
    const uint64_t elapsed = nowMs - array.task->startMs;
    // Started at 1000 for 4000 ms, a task is at 25 at 2000. At 5000 the quotient is 100, but 99 is
    // given until the task is marked as done.
    return static_cast<int>(std::min<uint64_t>(99, elapsed * 100 / array.task->durationMs));
}

void progressBackground(Model& model, uint64_t nowMs) {
    takeOverSpares(model);
    progressFormats(model, nowMs);
    progressRebuilds(model, nowMs);
    progressTasks(model, nowMs);
    progressCalibrations(model, nowMs);
    growCounters(model, nowMs);
}

}  // namespace vrxsim
