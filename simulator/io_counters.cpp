/*
 * Grows the simulated I/O counters by a fixed rate times the whole seconds elapsed, and lays them
 * out as records. growCounters turns the clock into seconds, moves the model's time mark and
 * visits the devices, then the controllers; trafficOf decides for both which devices carry
 * traffic. The counters move only when growCounters is called, so a late call catches up in one
 * step.
 */
#include "io_counters.h"

#include <algorithm>

namespace vrxsim {

namespace {

// One table row: the index of a counter and what it gains per second.
struct Growth {
    size_t counter;
    uint32_t perSecond;
};

// What one second of host traffic adds on a device the host uses (a plain disk or an array).
constexpr Growth kHostTraffic[] = {
    {device_stats::kReadCmds, 120},     {device_stats::kReadBlksHit, 300}, {device_stats::kReadBlksMissed, 660},
    {device_stats::kHostRead4k, 70},    {device_stats::kHostRead64k, 40},  {device_stats::kHostRead1M, 10},
    {device_stats::kWriteCmds, 80},     {device_stats::kHostWrite4k, 40},  {device_stats::kHostWrite16k, 25},
    {device_stats::kHostWrite128k, 15}, {device_stats::kPhyReadCmds, 120}, {device_stats::kPhyRead4k, 80},
    {device_stats::kPhyRead64k, 40},    {device_stats::kPhyWriteCmds, 80}, {device_stats::kPhyWrite4k, 50},
    {device_stats::kPhyWrite64k, 30},
};
// And what it adds on each member of an array, which sees the array's traffic spread over stripes.
constexpr Growth kMemberTraffic[] = {
    {device_stats::kPhyReadCmds, 40}, {device_stats::kPhyRead64k, 40},   {device_stats::kPhyWriteCmds, 30},
    {device_stats::kPhyWrite64k, 30}, {device_stats::kNumStripeXing, 3},
};
constexpr uint32_t kWriteBackBlksPerSecond = 400;  // with the write cache on; else write-throughs
constexpr uint32_t kCacheBlks = 65536;

enum class Traffic { None, Host, Member };

// A hot spare's disk idles until it takes a member's place.
Traffic trafficOf(const Model& model, const Device& device) {
    // Tested before the kind, so a failed array carries no host traffic either.
    if (device.state == DeviceState::Failed || device.state == DeviceState::Formatting || device.ejected)
        return Traffic::None;
    if (device.kind == DeviceKind::Array) return Traffic::Host;
    if (device.kind != DeviceKind::Disk || isSpareDisk(model, device)) return Traffic::None;
    return isArrayMember(device) ? Traffic::Member : Traffic::Host;
}

// Wraps modulo 2^32: 4294967290 plus 10 gives 4.
void add(uint32_t& counter, uint64_t amount) { counter = static_cast<uint32_t>(counter + amount); }

template <size_t N>
void grow(DeviceCounters& counters, const Growth (&rows)[N], uint64_t seconds) {
    for (const Growth& row : rows) add(counters[row.counter], row.perSecond * seconds);
}

void growDevice(const Model& model, Device& device, uint64_t seconds) {
    switch (trafficOf(model, device)) {
        case Traffic::None: return;
        case Traffic::Member: grow(device.ioCounters, kMemberTraffic, seconds); return;
        case Traffic::Host: break;
    }
    grow(device.ioCounters, kHostTraffic, seconds);
    // The 80 equals the kWriteCmds rate in kHostTraffic: with the cache off, each write command
    // counts as a write-through.
    if (device.writeCache)
        add(device.ioCounters[device_stats::kWriteBackBlks], kWriteBackBlksPerSecond * seconds);
    else
        add(device.ioCounters[device_stats::kWriteThru], 80 * seconds);
}

void growController(Controller& controller, const Model& model, uint64_t seconds) {
    ControllerCounters& c = controller.ioCounters;
    // The 200 is the 120 reads and 80 writes of kHostTraffic, so these rates must change together.
    // Array members are left out because their array already counts the host's commands.
    for (const Device& device : model.devices)
        if (device.controllerTag == controller.tag && trafficOf(model, device) == Traffic::Host)
            add(c[controller_stats::kCmdCount], 200 * seconds);
    c[controller_stats::kTotalCacheBlks] = kCacheBlks;
    // A fill level, not a running total: from zero it reaches 64800 after 72 seconds and stops at
    // 65536 in the next. The minimum is taken in 64 bits, so the cast loses nothing.
    c[controller_stats::kCachedBlks] =
        static_cast<uint32_t>(std::min<uint64_t>(kCacheBlks, c[controller_stats::kCachedBlks] + 900 * seconds));
    // Derived from the level just updated, so it must come after it; a full cache gives 8192.
    c[controller_stats::kDirtyBlks] = c[controller_stats::kCachedBlks] / 8;
    add(c[controller_stats::kLookAheadBlks], 50 * seconds);
}

template <size_t N>
Bytes counterRecord(const std::array<uint32_t, N>& counters) {
    Bytes record(4 * N, 0);
    for (size_t i = 0; i < N; ++i) put_u32le(record, 4 * i, counters[i]);
    return record;
}

}  // namespace

void growCounters(Model& model, uint64_t nowMs) {
    // Also returns when the clock is behind the mark, before the unsigned subtraction below could
    // wrap.
    if (nowMs < model.countersMs + 1000) return;
    const uint64_t seconds = (nowMs - model.countersMs) / 1000;
    // Moves the mark by whole seconds only, so the rest is carried over: from mark 1000 to time
    // 3700, two seconds are added, the mark becomes 3000 and 700 ms wait for the next call.
    model.countersMs += seconds * 1000;
    for (Device& device : model.devices) growDevice(model, device, seconds);
    for (Controller& controller : model.controllers) growController(controller, model, seconds);
}

Bytes deviceStatsRecord(const DeviceCounters& counters) { return counterRecord(counters); }
Bytes controllerStatsRecord(const ControllerCounters& counters) { return counterRecord(counters); }

}  // namespace vrxsim
