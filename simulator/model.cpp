/*
 * Answers questions about the simulated devices and carries their state changes through the model.
 * setDeviceState takes the status bytes of a new state from one table, logs the change and passes
 * it to the RAID parent; an array works out its own state from its members, passes a change
 * further up and, once degraded, goes to the spare logic. Formats follow a path of their own:
 * startFormat enters the disk in the model's running set, and progressFormats must be called with
 * the current time to end them.
 */
#include "model.h"

#include "spares.h"

#include <algorithm>

namespace vrxsim {

namespace {

// Status bytes (display, flags, main, sub) per kind of object and state, chosen so that the
// bridge's status mapping gives each state its own summary: physical devices carry flag 40h
// (summaries 0, 2, 3, 5), arrays flag 20h (0, 1, 4); display status 7 marks a device that is not
// there. README.md shows the table with the summaries.
struct StatusRow {
    bool array;
    DeviceState state;
    StatusBytes bytes;
};

// A row matches on both the array flag and the state, so hot spares and enclosure processors share
// the disks' rows. A formatting array has no row, and statusFor gives it zero bytes.
constexpr StatusRow kStatusTable[] = {
    {false, DeviceState::Optimal, {0, 0x40, 0, 0}},    {false, DeviceState::Degraded, {3, 0x40, 4, 1}},
    {false, DeviceState::Rebuilding, {3, 0x40, 2, 1}}, {false, DeviceState::Formatting, {3, 0x40, 2, 2}},
    {false, DeviceState::Failed, {2, 0x40, 4, 3}},     {false, DeviceState::Missing, {7, 0x40, 0, 0}},
    {true, DeviceState::Optimal, {0, 0x20, 0, 0}},     {true, DeviceState::Degraded, {3, 0x20, 4, 4}},
    {true, DeviceState::Rebuilding, {3, 0x20, 1, 0}},  {true, DeviceState::Failed, {2, 0x20, 4, 2}},
    {true, DeviceState::Missing, {7, 0x20, 0, 0}},
};

struct StateName {
    DeviceState state;
    const char* name;
};

constexpr StateName kStateNames[] = {
    {DeviceState::Optimal, "optimal"}, {DeviceState::Degraded, "degraded"}, {DeviceState::Rebuilding, "rebuilding"},
    {DeviceState::Failed, "failed"},   {DeviceState::Missing, "missing"},   {DeviceState::Formatting, "formatting"},
};

constexpr RaidLevel kRaidLevels[] = {
    {kRaidStriped, 2, 64, 0},
    {kRaidMirror, 2, 64, -1},
    {kRaidParity, 3, 64, 1},
    {kRaidTypeHotSpare, 1, 1, 0},
};

// A mirror of three gives 3 - 1 = 2, a parity array 1 at whatever size. A RAID type outside the
// table survives no loss.
int toleratedFailures(const Device& array) {
    const RaidLevel* level = raidLevel(array.raidType);
    if (level == nullptr) return 0;
    return level->toleratedFailures < 0 ? static_cast<int>(array.members.size()) - 1 : level->toleratedFailures;
}

// Whether a format or a task of the device has not ended.
bool runsInBackground(const Device& device) { return (device.format && !device.format->done) || runsTask(device); }

std::string describe(const Device& device, const char* what) {
    return (device.identity.name.empty() ? std::string("device") : device.identity.name) + " " + what;
}

}  // namespace

Controller* Model::findController(uint32_t tag) { return controllers.find(tag); }

Device* Model::findDevice(uint32_t tag) { return devices.find(tag); }

const Controller* Model::findController(uint32_t tag) const { return controllers.find(tag); }

const Device* Model::findDevice(uint32_t tag) const { return devices.find(tag); }

const RaidLevel* raidLevel(uint16_t raidType) {
    for (const RaidLevel& level : kRaidLevels)
        if (level.raidType == raidType) return &level;
    return nullptr;
}

// Of four members, a mirror counts 1, a parity array 3 and a striped array 4. A parity array needs
// at least one member here, because n is unsigned and 0 - 1 would wrap.
uint64_t dataMembers(const Device& array) {
    const uint64_t n = array.members.size();
    return array.raidType == kRaidMirror ? 1 : array.raidType == kRaidParity ? n - 1 : n;
}

// Sets only the member's side of the link; the parent's member list is left to the caller. A
// sub-array keeps its own stripe values, which describe its own layout.
void joinParent(const Device& parent, Device& member) {
    member.attributes |= kAttributeHasParent;
    member.parentTag = parent.tag;
    if (member.kind == DeviceKind::Array) {
        member.attributes |= kAttributeGoesWithArray;
    } else if (parent.kind == DeviceKind::Array) {
        member.numStripes = parent.numStripes;
        member.stripeSize = parent.stripeSize;
    }
}

void leaveParent(Device& member) {
    member.attributes &= static_cast<uint16_t>(~kAttributeHasParent);
    member.parentTag = 0;
    if (member.kind != DeviceKind::Array) member.numStripes = member.stripeSize = 0;
}

void removeDevice(Model& model, uint32_t tag) { model.devices.remove(tag); }

Geometry defaultGeometry(uint32_t lastBlock, uint8_t heads, uint16_t rotationRate) {
    constexpr uint32_t kSectorsPerTrack = 63;
    const uint64_t blocks = static_cast<uint64_t>(lastBlock) + 1;
    // With 255 heads a cylinder is 255 * 63 = 16065 blocks, so 2097152 blocks give 130 cylinders
    // and the remainder is dropped. Zero heads would divide by zero.
    return {static_cast<uint32_t>(std::min<uint64_t>(blocks / (heads * kSectorsPerTrack), 0xFFFFFF)), heads,
            rotationRate};
}

Outcome noDevice(const Model& model, uint32_t tag) {
    return model.findController(tag) != nullptr ? Outcome::WrongObject : Outcome::UnknownTag;
}

Outcome noController(const Model& model, uint32_t tag) {
    return model.findDevice(tag) != nullptr ? Outcome::WrongObject : Outcome::UnknownTag;
}

bool isDisk(const Device& device) { return device.kind == DeviceKind::Disk; }

bool isArrayMember(const Device& device) { return (device.attributes & kAttributeHasParent) != 0; }

Device* raidParent(Model& model, const Device& device) {
    return isArrayMember(device) ? model.findDevice(device.parentTag) : nullptr;
}

const Device* raidParent(const Model& model, const Device& device) {
    return isArrayMember(device) ? model.findDevice(device.parentTag) : nullptr;
}

bool inArray(const Model& model, const Device& device) {
    const Device* parent = raidParent(model, device);
    return parent != nullptr && parent->kind == DeviceKind::Array;
}

bool isSpareDisk(const Model& model, const Device& device) {
    const Device* parent = raidParent(model, device);
    return parent != nullptr && parent->kind == DeviceKind::HotSpare;
}

bool isRedundant(const Device& array) { return array.raidType == kRaidMirror || array.raidType == kRaidParity; }

bool runsTask(const Device& array) { return array.task && !array.task->done; }

bool runsRebuild(const Device& array) { return runsTask(array) && array.task->kind == TaskKind::Rebuild; }

bool isOverSubArrays(const Model& model, const Device& array) {
    const Device* first = array.members.empty() ? nullptr : model.findDevice(array.members.front());
    return first != nullptr && first->kind == DeviceKind::Array;
}

StatusBytes statusFor(DeviceKind kind, DeviceState state) {
    const bool array = kind == DeviceKind::Array;
    for (const StatusRow& row : kStatusTable)
        if (row.array == array && row.state == state) return row.bytes;
    return {};
}

const char* stateName(DeviceState state) {
    for (const StateName& entry : kStateNames)
        if (entry.state == state) return entry.name;
    return "unknown";
}

std::optional<DeviceState> scenarioState(std::string_view name) {
    for (const StateName& entry : kStateNames)
        if (entry.name == name && entry.state != DeviceState::Formatting) return entry.state;
    return std::nullopt;
}

std::string arrayLabel(const Device& array) {
    return array.identity.name.empty() ? "array " + std::to_string(array.tag) : array.identity.name;
}

// An event goes to the log of the device's controller, or of the controller the tag itself names;
// any other tag gives 0. A device must therefore still be in the model when its event is logged,
// which is why deletion logs before it removes.
void appendEvent(Model& model, uint64_t nowMs, uint32_t code, uint32_t tag, std::string text) {
    const uint32_t sequence = model.events.empty() ? 1 : model.events.back().sequence + 1;
    const Device* device = model.findDevice(tag);
    const uint32_t controllerTag = device != nullptr ? device->controllerTag : model.findController(tag) ? tag : 0;
    model.events.push_back({sequence, nowMs, code, tag, std::move(text), controllerTag});
}

// A lost member (failed or missing) counts against the failures the level survives; a degraded or
// rebuilding sub-array makes its striped array degraded or rebuilding.
DeviceState arrayState(const Model& model, const Device& array) {
    size_t missing = 0, failed = 0, rebuilding = 0, degraded = 0;
    for (uint32_t tag : array.members) {
        const Device* member = model.findDevice(tag);
        const DeviceState state = member == nullptr ? DeviceState::Missing : member->state;
        missing += state == DeviceState::Missing;
        failed += state == DeviceState::Failed;
        rebuilding += state == DeviceState::Rebuilding;
        // Only sub-arrays count here: a disk that is merely at risk does not degrade its array. A
        // null member has the state Missing, so the first test keeps it from being dereferenced.
        degraded += state == DeviceState::Degraded && member->kind == DeviceKind::Array;
    }
    const auto lost = static_cast<int>(missing + failed);
    // The order of the tests decides. A striped pair with both disks missing is missing, with one
    // missing it is failed (1 > 0). A parity array of three with one disk lost is degraded, or
    // rebuilding while a rebuild runs; a second loss makes it failed (2 > 1).
    if (!array.members.empty() && missing == array.members.size()) return DeviceState::Missing;
    if (lost > toleratedFailures(array)) return DeviceState::Failed;
    if (rebuilding > 0 || (lost > 0 && runsRebuild(array))) return DeviceState::Rebuilding;
    return lost > 0 || degraded > 0 ? DeviceState::Degraded : DeviceState::Optimal;
}

void refreshArrayState(Model& model, Device& array, uint64_t nowMs) {
    const DeviceState state = arrayState(model, array);
    // An unchanged state stops the walk upwards, so parents are neither recomputed nor logged
    // again.
    if (state == array.state) return;
    array.state = state;
    array.status = statusFor(array.kind, state);
    appendEvent(model, nowMs, EVENT_ARRAY_STATE, array.tag, describe(array, stateName(state)));
    // The parent learns of the change before a spare is sought for this array, so its event comes
    // ahead of what the spare takeover brings.
    if (Device* parent = raidParent(model, array)) refreshArrayState(model, *parent, nowMs);
    if (state == DeviceState::Degraded) takeOverSpare(model, array, nowMs);
}

void setDeviceState(Model& model, Device& device, DeviceState state, uint64_t nowMs) {
    if (device.state == state) return;
    device.state = state;
    device.status = statusFor(device.kind, state);
    appendEvent(model, nowMs, EVENT_DEVICE_STATE, device.tag, describe(device, stateName(state)));
    Device* parent = raidParent(model, device);
    if (parent == nullptr) return;
    if (parent->kind == DeviceKind::HotSpare)
        followSpareDisk(*parent, device);
    else
        refreshArrayState(model, *parent, nowMs);
}

std::vector<Device*> dueDevices(Model& model, uint64_t nowMs, DueTest due) {
    std::vector<Device*> devices;
    // The pass also drops tags whose device is gone or whose work has ended. A device picked as
    // due stays in the set until a later call, because its work is ended by the caller afterwards.
    std::erase_if(model.running, [&](uint32_t tag) {
        Device* device = model.findDevice(tag);
        if (device == nullptr || !runsInBackground(*device)) return true;
        if (due(*device, nowMs)) devices.push_back(device);
        return false;
    });
    // The set is ordered by tag, which need not be the model order. The pointers hold only until a
    // device is added or removed.
    std::sort(devices.begin(), devices.end());  // pointers into one vector: model order
    return devices;
}

// The state is set directly, so the log gets a format event instead of a state event. Starting
// again on a formatting disk restarts its time.
void startFormat(Model& model, Device& disk, uint64_t nowMs) {
    model.running.insert(disk.tag);
    disk.format = FormatTask{nowMs, model.formatDurationMs, false};
    disk.state = DeviceState::Formatting;
    disk.status = statusFor(disk.kind, DeviceState::Formatting);
    appendEvent(model, nowMs, EVENT_FORMAT_STARTED, disk.tag, describe(disk, "format started"));
}

void progressFormats(Model& model, uint64_t nowMs) {
    const auto due = [](const Device& d, uint64_t now) {
        // A format started at 5000 for 10000 ms is due from 15000 on. The clock must not run back
        // before the start, as the unsigned difference would wrap and look overdue.
        return d.format && !d.format->done && now - d.format->startMs >= d.format->durationMs;
    };
    for (Device* disk : dueDevices(model, nowMs, due)) {
        disk->format->done = true;
        disk->state = DeviceState::Optimal;
        disk->status = statusFor(disk->kind, DeviceState::Optimal);
        appendEvent(model, nowMs, EVENT_FORMAT_DONE, disk->tag, describe(*disk, "format complete"));
    }
}

int formatPercent(const Device& disk, uint64_t nowMs) {
    if (!disk.format) return -1;
    if (disk.format->done || disk.format->durationMs == 0) return 100;
    const uint64_t elapsed = nowMs - disk.format->startMs;
    // Capped at 99 because only progressFormats declares a format ended: 2500 of 10000 ms gives
    // 25, and 10000 ms still gives 99 until that call.
    return static_cast<int>(std::min<uint64_t>(99, elapsed * 100 / disk.format->durationMs));
}

}  // namespace vrxsim
