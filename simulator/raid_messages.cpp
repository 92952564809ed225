// The messages of RAID configuration: new, commit, build, delete, update, names, mirror targets.
#include "messages.h"

#include "raid_config.h"

namespace vrxsim {

namespace {

inline constexpr size_t kNameFieldSize = 16;
// MSG_RAID_UPDATE: a u32 value and a u8 before the request.
inline constexpr size_t kUpdateLeadBytes = 5;

// Input: the request. Reply: u32 tag of the new object.
Outcome raidNew(Simulator& sim, const Request& request, Bytes& reply) {
    RaidRequest raid;
    if (Outcome o = readRaidRequest(request.input, 0, raid); o != Outcome::Ok) return o;
    uint32_t tag = 0;
    if (Outcome o = createRaidObject(sim.model(), request.tag, raid, sim.now(), tag); o != Outcome::Ok) return o;
    reply.assign(4, 0);
    put_u32le(reply, 0, tag);
    return Outcome::Ok;
}

// Changes take effect as they are made; the commit confirms them.
Outcome raidCommit(Simulator&, const Request&, Bytes&) { return Outcome::Ok; }

Outcome raidBuild(Simulator& sim, const Request& request, Bytes&) {
    return buildArray(sim.model(), request.tag, sim.now());
}

Outcome raidDelete(Simulator& sim, const Request& request, Bytes&) {
    return deleteRaidObject(sim.model(), request.tag, sim.now());
}

Outcome raidUpdate(Simulator& sim, const Request& request, Bytes&) {
    RaidRequest raid;
    if (Outcome o = readRaidRequest(request.input, kUpdateLeadBytes, raid); o != Outcome::Ok) return o;
    return expandArray(sim.model(), request.tag, raid, sim.now());
}

// The target of a new mirror: a disk that is a member of a mirror.
Outcome setMirrorTarget(Simulator& sim, const Request& request, Bytes&) {
    return withDevice(sim, request.tag, [&](const Device& disk) {
        const Device* parent = isArrayMember(disk) ? sim.model().findDevice(disk.parentTag) : nullptr;
        return parent != nullptr && parent->raidType == kRaidMirror ? Outcome::Ok : Outcome::WrongObject;
    });
}

// Input: the 16-byte name field, the name up to its first zero byte.
Outcome setName(Simulator& sim, const Request& request, Bytes&) {
    if (request.input.size() < kNameFieldSize) return Outcome::InputTooShort;
    return withDevice(sim, request.tag, [&](Device& array) {
        if (array.kind != DeviceKind::Array) return Outcome::WrongObject;
        const auto* field = reinterpret_cast<const char*>(request.input.data());
        size_t length = 0;
        while (length < kNameFieldSize && field[length] != '\0') ++length;
        array.identity.name.assign(field, length);
        return Outcome::Ok;
    });
}

constexpr MessageEntry kRaidMessages[] = {
    {MSG_RAID_NEW, true, kMutates, raidNew},       {MSG_RAID_COMMIT, true, kMutates, raidCommit},
    {MSG_RAID_BUILD, true, kMutates, raidBuild},   {MSG_SET_NAME, true, kMutates, setName},
    {MSG_RAID_DELETE, true, kMutates, raidDelete}, {MSG_SET_MIRROR_TARGET, true, kMutates, setMirrorTarget},
    {MSG_RAID_UPDATE, true, kMutates, raidUpdate},
};

}  // namespace

std::span<const MessageEntry> raidMessages() { return kRaidMessages; }

}  // namespace vrxsim
