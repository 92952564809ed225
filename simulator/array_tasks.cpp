/*
 * Starts, stops and reports the tasks of arrays and moves member disks along with a rebuild. The
 * start functions check the array first and return a refusal before the model is touched. A
 * rebuild lives in two places, the task on the array and the state of its members: members go from
 * Failed to Rebuilding at the start, then to Optimal when the time is up or back to Failed on a
 * stop. For an array over sub-arrays the rebuild tasks sit on the sub-arrays, so starting and
 * reporting go down one level.
 */
#include "array_tasks.h"

#include "tasks.h"

#include <algorithm>

namespace vrxsim {

namespace {

constexpr uint8_t kStatusFlagArray = 0x20;

// A rebuild takes the failed members as replaced: they rebuild while it runs, and are optimal
// when it ends or failed again when it is stopped.
void moveMembers(Model& model, const Device& array, DeviceState from, DeviceState to, uint64_t nowMs) {
    for (const uint32_t tag : array.members) {
        Device* member = model.findDevice(tag);
        // Members in any other state stay as they are, so the healthy disks of the array are not
        // disturbed; a tag that finds no device is passed over.
        if (member != nullptr && member->state == from) setDeviceState(model, *member, to, nowMs);
    }
}

// Holds the checks shared by verify and rebuild, where Ok means no objection. The required state
// differs between the two, so each caller tests it afterwards.
Outcome refusal(const Device& array) {
    if (array.kind != DeviceKind::Array || !isRedundant(array)) return Outcome::WrongObject;
    if (runsTask(array)) return Outcome::Busy;
    return Outcome::Ok;
}

void rebuild(Model& model, Device& array, uint64_t nowMs) {
    startTask(model, array, TaskKind::Rebuild, nowMs);
    moveMembers(model, array, DeviceState::Failed, DeviceState::Rebuilding, nowMs);
}

// A rebuild of a RAID 10 or 50 is the rebuild of each of its degraded sub-arrays.
Outcome rebuildSubArrays(Model& model, const Device& array, uint64_t nowMs) {
    if (runsTask(array)) return Outcome::Busy;
    // Stays WrongState unless at least one sub-array starts. With two degraded sub-arrays of which
    // one already runs a task, the other starts and the result is Ok.
    Outcome outcome = Outcome::WrongState;
    for (const uint32_t tag : array.members) {
        Device* sub = model.findDevice(tag);
        if (sub != nullptr && sub->state == DeviceState::Degraded && !runsTask(*sub)) {
            rebuild(model, *sub, nowMs);
            outcome = Outcome::Ok;
        }
    }
    return outcome;
}

}  // namespace

uint8_t taskMainStatus(TaskKind kind) {
    switch (kind) {
        case TaskKind::Build: return 2;
        case TaskKind::Rebuild: return 3;
        case TaskKind::Verify: return 10;
        case TaskKind::VerifyEx: return 11;
    }
    return 0;
}

TaskProgress taskProgress(const Model& model, const Device& array, uint64_t nowMs) {
    TaskProgress progress{0, array.numStripes, array.status};
    if (!runsTask(array)) {
        // A striped array over sub-arrays reports the task of a sub-array, which the poll does not visit.
        if (isOverSubArrays(model, array))
            for (const uint32_t tag : array.members)
                if (const Device* sub = model.findDevice(tag); sub != nullptr && runsTask(*sub))
                    return taskProgress(model, *sub, nowMs);
        return progress;
    }
    // Capped at the duration, so a task past its end but still present reports no more than the
    // total.
    const uint64_t elapsed = std::min(nowMs - array.task->startMs, array.task->durationMs);
    // With 1000 stripes and 15000 of 60000 ms gone, 250 are done. The product is taken in 64 bits
    // because it can outgrow 32; a zero duration counts as finished and avoids the division.
    progress.done = array.task->durationMs == 0
                        ? array.numStripes
                        : static_cast<uint32_t>(uint64_t{array.numStripes} * elapsed / array.task->durationMs);
    progress.status = {0, kStatusFlagArray, taskMainStatus(array.task->kind), 0};
    return progress;
}

Outcome startVerify(Model& model, Device& array, TaskKind kind, uint64_t nowMs) {
    if (Outcome o = refusal(array); o != Outcome::Ok) return o;
    if (array.state != DeviceState::Optimal) return Outcome::WrongState;
    startTask(model, array, kind, nowMs);
    return Outcome::Ok;
}

Outcome startRebuild(Model& model, Device& array, uint64_t nowMs) {
    // Branches off before refusal, since here the state and tasks of the sub-arrays decide, not
    // the state of the outer array.
    if (array.kind == DeviceKind::Array && isOverSubArrays(model, array)) return rebuildSubArrays(model, array, nowMs);
    if (Outcome o = refusal(array); o != Outcome::Ok) return o;
    if (array.state != DeviceState::Degraded) return Outcome::WrongState;
    rebuild(model, array, nowMs);
    return Outcome::Ok;
}

Outcome stopTask(Model& model, Device& array, uint64_t nowMs) {
    if (array.kind != DeviceKind::Array) return Outcome::WrongObject;
    // Must be read before abortTask ends the task, as the kind decides whether members have to go
    // back to Failed.
    const bool rebuilding = runsTask(array) && array.task->kind == TaskKind::Rebuild;
    if (!abortTask(model, array, nowMs)) return Outcome::NoTask;
    if (rebuilding) moveMembers(model, array, DeviceState::Rebuilding, DeviceState::Failed, nowMs);
    return Outcome::Ok;
}

// Finds its arrays by their due rebuild task and leaves that task in place, so it has to run
// before finished tasks are cleared; otherwise the members would stay Rebuilding.
void progressRebuilds(Model& model, uint64_t nowMs) {
    const auto rebuildDue = [](const Device& array, uint64_t now) {
        return taskDue(array, now) && array.task->kind == TaskKind::Rebuild;
    };
    for (Device* array : dueDevices(model, nowMs, rebuildDue))
        moveMembers(model, *array, DeviceState::Rebuilding, DeviceState::Optimal, nowMs);
}

}  // namespace vrxsim
