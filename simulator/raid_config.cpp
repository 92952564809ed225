/*
 * Creates, expands, builds and deletes RAID objects on request. A request read from raw bytes is
 * checked against its level and members, then laid out in a Device outside the model, and only
 * after the last check does that device enter the model and claim its members, so a refused
 * creation or expansion changes nothing. Deletion runs the other way: the task is aborted, the
 * members are released, the event is logged and the array is removed. Hot spares branch off to the
 * spare logic, builds to the task logic.
 */
#include "raid_config.h"

#include "spares.h"
#include "tasks.h"

#include <algorithm>
#include <optional>
#include <string>

namespace vrxsim {

namespace {

inline constexpr uint32_t kFirstArrayTag = 0x180;
inline constexpr uint64_t kBytesPerMb = 1024 * 1024;
inline constexpr uint8_t kArrayHeads = 255;

// A mirror or parity array: what a striped array may be built over.
bool isSubArrayLevel(const Device& d) {
    return d.kind == DeviceKind::Array && (d.raidType == kRaidMirror || d.raidType == kRaidParity);
}

// The members named by a request: they exist, are distinct, free and ready, of one kind (disks, or
// for a striped array sub-arrays), on one controller and of one block size.
Outcome checkMembers(const Model& model, const std::vector<uint32_t>& tags, bool subArraysAllowed,
                     uint32_t& controllerTag) {
    // Both are empty until the first member sets them, so value_or lets that member agree with
    // itself and holds the later ones to it. controllerTag has no empty state, hence the i > 0
    // test below.
    std::optional<bool> overSubArrays;
    std::optional<uint32_t> blockSize;
    for (size_t i = 0; i < tags.size(); ++i) {
        const Device* member = model.findDevice(tags[i]);
        if (member == nullptr) return Outcome::UnknownTag;
        if (std::find(tags.begin(), tags.begin() + i, tags[i]) != tags.begin() + i) return Outcome::InvalidParameter;
        const bool subArray = member->kind == DeviceKind::Array;
        if (subArray ? !subArraysAllowed || !isSubArrayLevel(*member) : !isDisk(*member)) return Outcome::WrongObject;
        // The disk of a hot spare is busy too, since the bit is set for any RAID parent.
        if (isArrayMember(*member)) return Outcome::Busy;
        // Degraded, rebuilding and missing members pass; the new array's first state is worked out
        // from them.
        if (member->state == DeviceState::Failed || member->state == DeviceState::Formatting || member->ejected)
            return Outcome::NotReady;
        if (overSubArrays.value_or(subArray) != subArray ||
            blockSize.value_or(member->blockSize) != member->blockSize ||
            (i > 0 && member->controllerTag != controllerTag))
            return Outcome::InvalidParameter;
        overSubArrays = subArray;
        blockSize = member->blockSize;
        controllerTag = member->controllerTag;
    }
    return Outcome::Ok;
}

// Controllers and devices share one tag space, so both are asked. The lowest free tag from the
// first one on wins, which means a deleted array's tag can come back.
uint32_t unusedArrayTag(const Model& model) {
    uint32_t tag = kFirstArrayTag;
    while (model.findDevice(tag) != nullptr || model.findController(tag) != nullptr) ++tag;
    return tag;
}

// Size, stripes and geometry from the members: whole stripes of the smallest member, as many data
// members as the level has, cut to the size asked for.
Outcome layOut(Model& model, Device& array, uint32_t sizeMb) {
    uint64_t smallest = UINT64_MAX;
    for (const uint32_t tag : array.members) {
        const Device* member = model.findDevice(tag);
        smallest = std::min<uint64_t>(smallest, uint64_t{member->hostLastBlock} + 1);
        array.blockSize = member->blockSize;
    }
    // Only whole stripes count: a smallest member of 1000 blocks with stripes of 64 gives 15
    // stripes and 960 blocks per member, so a parity array of three holds 1920. Without a stripe
    // size, which createRaidObject allows for mirrors, the whole member is used.
    array.numStripes = array.stripeSize == 0 ? 0 : static_cast<uint32_t>(smallest / array.stripeSize);
    const uint64_t perMember = array.stripeSize == 0 ? smallest : uint64_t{array.numStripes} * array.stripeSize;
    // The last block number has 32 bits, so 2^32 blocks is the most it can address.
    uint64_t blocks = std::min<uint64_t>(dataMembers(array) * perMember, 0x100000000ull);
    if (sizeMb != 0) {
        // At 512 bytes a block, 100 MB is 204800 blocks. A size of 0 asks for all the members can
        // hold.
        const uint64_t asked = sizeMb * kBytesPerMb / array.blockSize;
        if (asked > blocks) return Outcome::InvalidParameter;
        blocks = asked;
    }
    // Happens, for example, when the smallest member is shorter than one stripe; blocks - 1 would
    // wrap.
    if (blocks == 0) return Outcome::InvalidParameter;
    array.lastBlock = array.hostLastBlock = static_cast<uint32_t>(blocks - 1);
    array.geometry = defaultGeometry(array.lastBlock, kArrayHeads, 0);
    return Outcome::Ok;
}

void adoptMembers(Model& model, const Device& array) {
    for (const uint32_t tag : array.members) joinParent(array, *model.findDevice(tag));
}

void releaseMembers(Model& model, const Device& array) {
    for (const uint32_t tag : array.members)
        if (Device* member = model.findDevice(tag)) leaveParent(*member);
}

Outcome makeHotSpare(Model& model, const RaidRequest& request, uint64_t nowMs, uint32_t& newTag) {
    const Device& disk = *model.findDevice(request.members.front());
    const Controller& controller = *model.findController(disk.controllerTag);
    newTag = unusedArrayTag(model);
    assignSpare(model, disk.tag, newTag,
                {controller.identity.vendor, "HOT SPARE", controller.identity.firmware.substr(0, 31), {}});
    // The tag comes from the request because a reference into model.devices, as disk is, may
    // dangle once a device has been added.
    appendEvent(model, nowMs, EVENT_NOTE, request.members.front(), "Hot spare assigned");
    return Outcome::Ok;
}

Outcome checkTarget(Model& model, uint32_t target, uint32_t controllerTag) {
    if (target == 0 || target == controllerTag) return Outcome::Ok;
    if (model.findController(target) != nullptr) return Outcome::InvalidParameter;
    return model.findDevice(target) != nullptr ? Outcome::WrongObject : Outcome::UnknownTag;
}

// A striped array over mirrors is a RAID-10, over parity arrays a RAID-50.
std::string productName(const Model& model, const RaidRequest& request) {
    const Device* first = model.findDevice(request.members.front());
    const uint16_t level = first->kind == DeviceKind::Array ? first->raidType * 10 : request.raidType;
    return "RAID-" + std::to_string(level);
}

Device newArray(const Model& model, const Controller& controller, const RaidRequest& request) {
    Device array;
    array.kind = DeviceKind::Array;
    array.tag = unusedArrayTag(model);
    array.controllerTag = controller.tag;
    // The index is a distance between pointers, so controller must be an element of
    // model.controllers and not a copy.
    array.controllerIndex = static_cast<uint8_t>(&controller - model.controllers.data());
    array.address.hba = controller.number;
    array.identity = {
        controller.identity.vendor, productName(model, request), controller.identity.firmware.substr(0, 31), {}};
    array.raidType = request.raidType;
    array.stripeSize = request.stripeSize;
    array.members = request.members;
    return array;
}

}  // namespace

Outcome readRaidRequest(ByteView input, size_t offset, RaidRequest& request) {
    if (input.size() < offset + kRaidDefinitionSize) return Outcome::InputTooShort;
    request.raidType = get_u16le(input, offset + 2);
    request.sizeMb = get_u32le(input, offset + 4);
    request.stripeSize = get_u32le(input, offset + 8);
    request.members.clear();
    // The components fill the rest of the input; an incomplete one at the end is dropped.
    for (size_t at = offset + kRaidDefinitionSize; at + kRaidComponentSize <= input.size(); at += kRaidComponentSize)
        request.members.push_back(get_u32le(input, at));
    return Outcome::Ok;
}

Outcome createRaidObject(Model& model, uint32_t target, const RaidRequest& request, uint64_t nowMs, uint32_t& newTag) {
    const RaidLevel* rule = raidLevel(request.raidType);
    // Also guarantees at least one member, which the later calls to front() need.
    if (rule == nullptr || request.members.size() < rule->minimum || request.members.size() > rule->maximum)
        return Outcome::InvalidParameter;
    uint32_t controllerTag = 0;
    if (Outcome o = checkMembers(model, request.members, request.raidType == kRaidStriped, controllerTag);
        o != Outcome::Ok)
        return o;
    if (Outcome o = checkTarget(model, target, controllerTag); o != Outcome::Ok) return o;
    if (request.raidType == kRaidTypeHotSpare) return makeHotSpare(model, request, nowMs, newTag);
    if (request.raidType != kRaidMirror && request.stripeSize == 0) return Outcome::InvalidParameter;

    const Controller& controller = *model.findController(controllerTag);
    Device array = newArray(model, controller, request);
    if (Outcome o = layOut(model, array, request.sizeMb); o != Outcome::Ok) return o;
    array.state = arrayState(model, array);
    array.status = statusFor(array.kind, array.state);
    newTag = array.tag;
    // Adding may move the devices in memory, so the new one is fetched again and its members are
    // looked up afresh.
    model.devices.push_back(std::move(array));
    Device& created = model.devices.back();
    adoptMembers(model, created);
    appendEvent(model, nowMs, EVENT_NOTE, created.tag,
                created.identity.product + " " + arrayLabel(created) + " created");
    return Outcome::Ok;
}

Outcome deleteRaidObject(Model& model, uint32_t tag, uint64_t nowMs) {
    Device* object = model.findDevice(tag);
    if (object == nullptr) return noDevice(model, tag);
    if (object->kind == DeviceKind::HotSpare || isSpareDisk(model, *object)) return removeSpare(model, tag, nowMs);
    if (object->kind != DeviceKind::Array) return Outcome::WrongObject;
    if (isArrayMember(*object)) return Outcome::Busy;
    abortTask(model, *object, nowMs);
    releaseMembers(model, *object);
    // Logged before the removal, while the tag still leads to its controller.
    appendEvent(model, nowMs, EVENT_NOTE, tag, arrayLabel(*object) + " deleted");
    removeDevice(model, tag);
    return Outcome::Ok;
}

Outcome expandArray(Model& model, uint32_t tag, const RaidRequest& request, uint64_t nowMs) {
    Device* array = model.findDevice(tag);
    if (array == nullptr) return noDevice(model, tag);
    if (array->kind != DeviceKind::Array || isArrayMember(*array) || isOverSubArrays(model, *array))
        return Outcome::WrongObject;
    if (request.raidType != array->raidType || request.members.empty()) return Outcome::InvalidParameter;
    if (runsTask(*array)) return Outcome::Busy;
    uint32_t controllerTag = 0;
    if (Outcome o = checkMembers(model, request.members, false, controllerTag); o != Outcome::Ok) return o;
    // checkMembers compares the new disks only with each other; here they are held to the array
    // they join.
    const Device* first = model.findDevice(array->members.front());
    if (controllerTag != array->controllerTag || first->blockSize != model.findDevice(request.members[0])->blockSize)
        return Outcome::InvalidParameter;
    // Works on a copy, so a refusal by the checks below leaves the array as it was.
    Device grown = *array;
    grown.members.insert(grown.members.end(), request.members.begin(), request.members.end());
    if (grown.members.size() > raidLevel(grown.raidType)->maximum) return Outcome::InvalidParameter;
    // Size 0 takes all the space, so an array once cut to a smaller size grows to its members'
    // full capacity.
    if (Outcome o = layOut(model, grown, 0); o != Outcome::Ok) return o;
    *array = std::move(grown);
    // The old members join again as well, since each disk carries a copy of the stripe count,
    // which the new layout may have changed.
    adoptMembers(model, *array);
    appendEvent(model, nowMs, EVENT_NOTE, tag, arrayLabel(*array) + " expanded");
    return Outcome::Ok;
}

Outcome buildArray(Model& model, uint32_t tag, uint64_t nowMs) {
    Device* array = model.findDevice(tag);
    if (array == nullptr) return noDevice(model, tag);
    if (array->kind != DeviceKind::Array) return Outcome::WrongObject;
    // Plain striping has no redundancy to build; over sub-arrays it is accepted.
    if (array->raidType == kRaidStriped && !isOverSubArrays(model, *array)) return Outcome::WrongObject;
    if (runsTask(*array)) return Outcome::Busy;
    startTask(model, *array, TaskKind::Build, nowMs);
    return Outcome::Ok;
}

}  // namespace vrxsim
