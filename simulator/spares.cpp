/*
 * Creates and dissolves hot spare objects, and puts a spare's disk in the place of a lost array
 * member. A takeover has two stages: takeOverSpare queues the array's tag and the time in
 * model.wantSpare, and takeOverSpares later empties that queue and does the work. Devices are
 * named by tag between steps, because adding or removing one can invalidate pointers into
 * model.devices.
 */
#include "spares.h"

#include "tasks.h"

#include <algorithm>
#include <string>

namespace vrxsim {

namespace {

// A tag with no device left in the model counts as lost too; a rebuilding member does not.
bool lost(const Model& model, uint32_t tag) {
    const Device* member = model.findDevice(tag);
    return member == nullptr || member->state == DeviceState::Failed || member->state == DeviceState::Missing;
}

// The blocks each member gives the array: its data spread over the data members.
uint64_t memberShare(const Device& array) {
    const uint64_t data = std::max<uint64_t>(dataMembers(array), 1);
    // Rounded up, so that a remainder still fits: lastBlock 999 over 3 data members gives (1000 +
    // 2) / 3 = 334. The 64-bit sum keeps the largest lastBlock from wrapping to 0.
    return (uint64_t{array.lastBlock} + 1 + data - 1) / data;
}

// The first match in model order wins, not the smallest. The pointer is good only until the device
// list changes.
const Device* fitSpare(const Model& model, const Device& array) {
    for (const Device& spare : model.devices) {
        if (spare.kind != DeviceKind::HotSpare || spare.controllerTag != array.controllerTag ||
            spare.state != DeviceState::Optimal)
            continue;
        const Device* disk = model.findDevice(spare.members.front());
        if (disk != nullptr && disk->blockSize == array.blockSize &&
            uint64_t{disk->hostLastBlock} + 1 >= memberShare(array))
            return &spare;
    }
    return nullptr;
}

void takeOver(Model& model, uint32_t arrayTag, uint64_t sinceMs) {
    Device* array = model.findDevice(arrayTag);
    const auto place =
        std::find_if(array->members.begin(), array->members.end(), [&](uint32_t tag) { return lost(model, tag); });
    const Device* spare = fitSpare(model, *array);
    // Nothing has been changed up to here, so an array without a lost member or a fit spare simply
    // stays degraded.
    if (place == array->members.end() || spare == nullptr) return;
    const size_t index = static_cast<size_t>(place - array->members.begin());
    // Copied now because removeDevice destroys the spare and may move the array, which is looked
    // up again after it.
    const uint32_t lostTag = *place, spareTag = spare->tag, diskTag = spare->members.front();

    removeDevice(model, spareTag);
    array = model.findDevice(arrayTag);
    if (Device* gone = model.findDevice(lostTag)) leaveParent(*gone);
    Device& disk = *model.findDevice(diskTag);
    // The disk takes the same index, so the order of the members is kept.
    array->members[index] = diskTag;
    joinParent(*array, disk);
    appendEvent(model, sinceMs, EVENT_NOTE, arrayTag,
                arrayLabel(*array) + ": hot spare " + std::to_string(diskTag) + " takes the place of " +
                    std::to_string(lostTag));
    abortTask(model, *array, sinceMs);  // a verify or build stops for the rebuild
    startTask(model, *array, TaskKind::Rebuild, sinceMs);
    // While rebuilding, the disk no longer counts as lost, and its slot reads noncritical.
    setDeviceState(model, disk, DeviceState::Rebuilding, sinceMs);
}

}  // namespace

Device& assignSpare(Model& model, uint32_t diskTag, uint32_t spareTag, Identity identity) {
    const Device& disk = *model.findDevice(diskTag);
    Device spare;
    spare.tag = spareTag;
    spare.kind = DeviceKind::HotSpare;
    spare.raidType = kRaidTypeHotSpare;
    spare.controllerTag = disk.controllerTag;
    spare.controllerIndex = disk.controllerIndex;
    spare.address.hba = disk.address.hba;
    spare.identity = std::move(identity);
    spare.blockSize = disk.blockSize;
    spare.lastBlock = disk.lastBlock;
    spare.hostLastBlock = disk.hostLastBlock;
    spare.geometry = disk.geometry;
    spare.members = {diskTag};
    followSpareDisk(spare, disk);
    // `disk` must not be used after this line, as the list may have moved; the disk is looked up
    // again by tag.
    model.devices.push_back(std::move(spare));
    Device& added = model.devices.back();
    joinParent(added, *model.findDevice(diskTag));
    return added;
}

Outcome removeSpare(Model& model, uint32_t tag, uint64_t nowMs) {
    Device* spare = model.findDevice(tag);
    if (spare == nullptr) return noDevice(model, tag);
    // A spare's disk leads to the spare object through its RAID parent; any other device stays as
    // it is and fails the next check.
    if (isSpareDisk(model, *spare)) spare = raidParent(model, *spare);
    if (spare->kind != DeviceKind::HotSpare) return Outcome::WrongObject;
    const uint32_t diskTag = spare->members.front();
    if (Device* disk = model.findDevice(diskTag)) leaveParent(*disk);
    appendEvent(model, nowMs, EVENT_NOTE, diskTag, "Hot spare removed");
    removeDevice(model, spare->tag);
    return Outcome::Ok;
}

void followSpareDisk(Device& spare, const Device& disk) {
    spare.state = disk.state;
    // The status is worked out for the spare's own kind, not copied from the disk.
    spare.status = statusFor(spare.kind, disk.state);
}

void takeOverSpare(Model& model, const Device& array, uint64_t nowMs) {
    if (isRedundant(array)) model.wantSpare.emplace_back(array.tag, nowMs);
}

void takeOverSpares(Model& model) {
    if (model.wantSpare.empty()) return;
    // The queue is emptied first, so anything noted during a takeover waits for the next call
    // instead of disturbing this loop. A request that finds no spare is not queued again.
    const auto wanted = std::exchange(model.wantSpare, {});
    for (const auto& [tag, sinceMs] : wanted) {
        const Device* array = model.findDevice(tag);
        if (array != nullptr && array->state == DeviceState::Degraded && !runsRebuild(*array))
            takeOver(model, tag, sinceMs);
    }
}

}  // namespace vrxsim
