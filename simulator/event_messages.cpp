// The messages of tasks, the event log and the I/O counters.
#include "array_tasks.h"
#include "event_log.h"
#include "io_counters.h"
#include "messages.h"
#include "records.h"

namespace vrxsim {

namespace {

// --- tasks ---

Outcome taskStatus(Simulator& sim, const Request& request, Bytes& reply) {
    return withDevice(sim, request.tag, [&](Device& d) {
        // Progress is reported for arrays only; a tag that names another kind of device gets
        // WrongObject and the reply is not touched.
        if (d.kind != DeviceKind::Array) return Outcome::WrongObject;
        const TaskProgress progress = taskProgress(sim.model(), d, sim.now());
        // The reply takes its full size first, because the put calls below write at fixed offsets
        // into it.
        reply.assign(task_status_record::kSize, 0);
        put_u32le(reply, task_status_record::kDone, progress.done);
        put_u32le(reply, task_status_record::kTotal, progress.total);
        putStatus(reply, task_status_record::kStatus, progress.status);
        return Outcome::Ok;
    });
}

// Starts the task at the simulator's current time and returns the outcome of startVerify
// unchanged; there is no reply data.
Outcome verify(Simulator& sim, const Request& request, Bytes&) {
    return withDevice(sim, request.tag,
                      [&](Device& d) { return startVerify(sim.model(), d, TaskKind::Verify, sim.now()); });
}

// Differs from verify only in the task kind.
Outcome verifyEx(Simulator& sim, const Request& request, Bytes&) {
    return withDevice(sim, request.tag,
                      [&](Device& d) { return startVerify(sim.model(), d, TaskKind::VerifyEx, sim.now()); });
}

Outcome rebuild(Simulator& sim, const Request& request, Bytes&) {
    return withDevice(sim, request.tag, [&](Device& d) { return startRebuild(sim.model(), d, sim.now()); });
}

Outcome abort(Simulator& sim, const Request& request, Bytes&) {
    return withDevice(sim, request.tag, [&](Device& d) { return stopTask(sim.model(), d, sim.now()); });
}

// --- event log ---

// Input: u32 cursor.
Outcome readLog(Simulator& sim, const Request& request, Bytes& reply) {
    // Checked before the cursor is read from the input, and before the controller is looked up, so
    // a short input is reported whatever the tag.
    if (request.input.size() < 4) return Outcome::InputTooShort;
    return withController(sim, request.tag, [&](Controller& c) {
        // readLogPage first takes new model events into the controller's log. It then answers
        // InvalidParameter unless the cursor is the start of a record or the log's end; cursor 0
        // is the first record. The reply capacity limits how many whole records fit.
        return readLogPage(sim.model(), c, get_u32le(request.input, 0), request.replyCapacity, sim.now(), reply);
    });
}

// Changes nothing: the reader keeps its own cursor, so there is no position to store. The lookup
// still checks the tag.
Outcome readLogDone(Simulator& sim, const Request& request, Bytes&) {
    return withController(sim, request.tag, [](Controller&) { return Outcome::Ok; });
}

// --- I/O counters ---

Outcome deviceStats(Simulator& sim, const Request& request, Bytes& reply) {
    return withDevice(sim, request.tag, [&](Device& d) { return answer(deviceStatsRecord(d.ioCounters), reply); });
}

Outcome clearDeviceStats(Simulator& sim, const Request& request, Bytes&) {
    return withDevice(sim, request.tag, [](Device& d) {
        // Resets the whole counter structure at once, so a counter added to it later is cleared as
        // well.
        d.ioCounters = {};
        return Outcome::Ok;
    });
}

Outcome controllerStats(Simulator& sim, const Request& request, Bytes& reply) {
    return withController(sim, request.tag,
                          [&](Controller& c) { return answer(controllerStatsRecord(c.ioCounters), reply); });
}

Outcome clearControllerStats(Simulator& sim, const Request& request, Bytes&) {
    return withController(sim, request.tag, [](Controller& c) {
        c.ioCounters = {};
        return Outcome::Ok;
    });
}

// Ties each message code to its handler and marks it as reading or mutating; a new handler is
// unreachable through this table until it has a row here.
constexpr MessageEntry kMessages[] = {
    {MSG_RAID_REBUILD, true, kMutates, rebuild},
    {MSG_RAID_VERIFY, true, kMutates, verify},
    {MSG_RAID_VERIFY_EX, true, kMutates, verifyEx},
    {MSG_ABORT_TASK, true, kMutates, abort},
    {MSG_GET_TASK_STATUS, true, kReads, taskStatus},
    {MSG_GET_DEVICE_IO_STATS, true, kReads, deviceStats},
    {MSG_CLEAR_DEVICE_IO_STATS, true, kMutates, clearDeviceStats},
    {MSG_GET_HBA_IO_STATS, true, kReads, controllerStats},
    {MSG_CLEAR_HBA_IO_STATS, true, kMutates, clearControllerStats},
    {MSG_READ_LOG, true, kReads, readLog},
    {MSG_READ_LOG_DONE, true, kMutates, readLogDone},
};

}  // namespace

// The span refers to the constexpr table, which has static storage, so it stays valid after the
// return.
std::span<const MessageEntry> eventMessages() { return kMessages; }

}  // namespace vrxsim
