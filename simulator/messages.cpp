/*
 * Answers the engine's messages. findMessage maps a code to a MessageEntry, whose handler checks
 * the input, resolves the tag, then fills the reply or changes the model. Handlers share one
 * signature so that they fit the table, and they report refusals as an Outcome. Input bytes are
 * read only after needInput has confirmed their number, and withDevice turns an unknown tag into
 * the noDevice refusal.
 */
#include "messages.h"

#include "controller_records.h"
#include "mode_pages.h"
#include "records.h"
#include "scsi_target.h"
#include "signature.h"

#include <unordered_map>

namespace vrxsim {

namespace {

inline constexpr uint32_t kConnectWord = 4;
// Demanded in the input of both mode page messages and echoed in the read reply.
inline constexpr uint8_t kModePageCurrent = 0xC0;

// A lower bound only: longer input is accepted and the extra bytes are ignored.
Outcome needInput(const Request& request, size_t length) {
    return request.input.size() < length ? Outcome::InputTooShort : Outcome::Ok;
}

// --- connection ---

Outcome connect(Simulator& sim, const Request& request, Bytes& reply) {
    // Two bytes must be present, though their values are not looked at here.
    if (Outcome o = needInput(request, 2); o != Outcome::Ok) return o;
    uint32_t engineId = 0;
    // The reply is built only after the simulator accepts the connection, so a refusal leaves it
    // untouched.
    if (Outcome o = sim.connect(engineId); o != Outcome::Ok) return o;
    reply.assign(8, 0);
    put_u32le(reply, 0, kConnectWord);
    put_u32le(reply, 4, engineId);
    return Outcome::Ok;
}

Outcome disconnect(Simulator& sim, const Request&, Bytes&) {
    sim.disconnect();
    return Outcome::Ok;
}

// Has nothing to do, because the list handlers read the model afresh at each call and there is no
// scan result to renew.
Outcome scanSystem(Simulator&, const Request&, Bytes&) { return Outcome::Ok; }

// --- lists ---

using DeviceFilter = bool (*)(const Model&, const Device&);

// Hot spare objects are RAID objects but no logical disks: no list but a controller's components
// holds them. A spare disk is no array member: it is listed with the physicals.
bool anyPhysical(const Model&, const Device& d) {
    return d.kind != DeviceKind::Array && d.kind != DeviceKind::HotSpare;
}
// Unlike anyPhysical, hides the disks that are part of an array.
bool visiblePhysical(const Model& m, const Device& d) { return anyPhysical(m, d) && !inArray(m, d); }
bool logical(const Model&, const Device& d) { return d.kind == DeviceKind::Array; }
// Arrays and hot spare objects pass as well as free disks, which is what a controller's components
// need.
bool topLevel(const Model& m, const Device& d) { return !inArray(m, d); }

// A list that does not fit the caller's capacity still puts its reply in place; ListCut tells the
// caller that it is incomplete.
Outcome listReplyOf(const std::vector<const Device*>& devices, const Request& request, Bytes& reply) {
    bool cut = false;
    reply = listReply(devices, request.replyCapacity, cut);
    return cut ? Outcome::ListCut : Outcome::Ok;
}

// The devices passing `filter`, of the whole system (tag 0) or of one controller.
Outcome listUnder(Simulator& sim, const Request& request, DeviceFilter filter, Bytes& reply) {
    Model& model = sim.model();
    // A tag that names a device and no controller is refused here too, so an empty list always
    // means that nothing passed the filter.
    if (request.tag != 0 && model.findController(request.tag) == nullptr) return noController(model, request.tag);
    // The pointers lead into the model's devices, so the model must not gain or lose devices until
    // the reply is built.
    std::vector<const Device*> devices;
    for (const Device& d : model.devices)
        if (filter(model, d) && (request.tag == 0 || d.controllerTag == request.tag)) devices.push_back(&d);
    return listReplyOf(devices, request, reply);
}

Outcome idPhysicals(Simulator& sim, const Request& r, Bytes& reply) {
    return listUnder(sim, r, visiblePhysical, reply);
}
Outcome idAllPhysicals(Simulator& sim, const Request& r, Bytes& reply) { return listUnder(sim, r, anyPhysical, reply); }
Outcome idLogicals(Simulator& sim, const Request& r, Bytes& reply) { return listUnder(sim, r, logical, reply); }

// Keeps the order of the tags and skips those that no longer name a device, so the result can be
// shorter than the input.
std::vector<const Device*> devicesByTag(const Model& model, const std::vector<uint32_t>& tags) {
    std::vector<const Device*> devices;
    for (uint32_t tag : tags)
        if (const Device* d = model.findDevice(tag)) devices.push_back(d);
    return devices;
}

// Components: of the system its controllers; of a controller its top-level objects; of an array or
// a hot spare its members; of an enclosure processor the disks in its slots; a disk has none.
Outcome idComponents(Simulator& sim, const Request& request, Bytes& reply) {
    Model& model = sim.model();
    // Tag 0 stands for the whole system and is handled before any lookup; controllers are then
    // tried before devices.
    if (request.tag == 0) {
        bool cut = false;
        reply = controllerListReply(model.controllers, request.replyCapacity, cut);
        return cut ? Outcome::ListCut : Outcome::Ok;
    }
    if (model.findController(request.tag) != nullptr) return listUnder(sim, request, topLevel, reply);
    return withDevice(sim, request.tag, [&](Device& d) {
        const bool raidObject = d.kind == DeviceKind::Array || d.kind == DeviceKind::HotSpare;
        // Whatever is no RAID object goes by its slots, so a plain disk gives an empty list as
        // long as it has none.
        const std::vector<uint32_t>& tags = raidObject ? d.members : d.slots;
        return listReplyOf(devicesByTag(model, tags), request, reply);
    });
}

// --- information ---

Outcome getInfo(Simulator& sim, const Request& request, Bytes& reply) {
    // Controllers are looked up first; a tag that names neither kind ends in the noDevice refusal.
    if (Controller* controller = sim.model().findController(request.tag))
        return answer(controllerRecord(*controller), reply);
    return withDevice(sim, request.tag, [&](Device& d) { return answer(deviceRecord(d), reply); });
}

Outcome engineSig(Simulator&, const Request&, Bytes& reply) { return answer(engineSignature(), reply); }

Outcome driverSig(Simulator& sim, const Request&, Bytes& reply) {
    return answer(driverSignature(sim.model().driver), reply);
}

Outcome systemInfo(Simulator& sim, const Request&, Bytes& reply) {
    return answer(systemRecord(sim.model().system), reply);
}

// Reports the status stored in the model and changes nothing, which is why its table row is
// kReads.
Outcome updateStatus(Simulator& sim, const Request& request, Bytes& reply) {
    if (Controller* controller = sim.model().findController(request.tag))
        return answer(statusRecord(controller->status), reply);
    return withDevice(sim, request.tag, [&](Device& d) { return answer(statusRecord(d.status), reply); });
}

// --- device operations ---

Outcome scsiPassThru(Simulator& sim, const Request& request, Bytes& reply) {
    // The command bytes are the whole input. The table pairs this handler with scsiCommandMutates,
    // which judges the same bytes to decide whether the state may have changed.
    return withDevice(sim, request.tag, [&](Device& d) {
        return runScsiCommand(sim.model(), d, request.input, request.replyCapacity, sim.now(), reply);
    });
}

// Input: u8 page code, u8 C0h. Reply: u8 page code, u8 C0h, u16 parameter length, parameters.
Outcome readModePage(Simulator& sim, const Request& request, Bytes& reply) {
    if (Outcome o = needInput(request, 2); o != Outcome::Ok) return o;
    if (request.input[1] != kModePageCurrent) return Outcome::InvalidParameter;
    return withDevice(sim, request.tag, [&](Device& d) {
        // Empty both for an unknown page code and for a page this device does not offer; either
        // way the caller gets UnsupportedPage.
        auto page = modePage(d, request.input[0], PageControl::Current);
        if (!page) return Outcome::UnsupportedPage;
        reply.assign(4, 0);
        put_u8(reply, 0, request.input[0]);
        put_u8(reply, 1, kModePageCurrent);
        // The page starts with its own two-byte header, which the four-byte reply header replaces.
        // The caching page has 20 bytes, so the length is 18 and the reply 22 bytes.
        put_u16le(reply, 2, static_cast<uint16_t>(page->size() - 2));
        reply.insert(reply.end(), page->begin() + 2, page->end());
        return Outcome::Ok;
    });
}

// Input: u8 C0h, u8 00h, u8 page code, u8 parameter length, parameters. Only the caching
// page's write cache bit is kept.
Outcome writeModePage(Simulator& sim, const Request& request, Bytes&) {
    if (Outcome o = needInput(request, 4); o != Outcome::Ok) return o;
    const ByteView in = request.input;
    if (in[0] != kModePageCurrent || in[1] != 0) return Outcome::InvalidParameter;
    const uint8_t pageCode = in[2];
    const uint8_t length = in[3];
    // A second check, since the length is known only once the fixed four bytes are there: a length
    // of 18 needs 22 bytes in all.
    if (Outcome o = needInput(request, 4 + size_t{length}); o != Outcome::Ok) return o;
    return withDevice(sim, request.tag, [&](Device& d) {
        // The device must offer the page and it must be the caching page; other pages can be read
        // but not written.
        if (!modePage(d, pageCode, PageControl::Current) || pageCode != kPageCaching) return Outcome::UnsupportedPage;
        // Must come before in[4] is read, as with no parameters that byte need not exist.
        if (length < 1) return Outcome::InvalidParameter;
        // The first parameter byte is byte 2 of the page, where cachingPage puts the same bit.
        const bool enable = (in[4] & kCachingWce) != 0;
        // Writing the value already set succeeds without an event, so the log shows real changes
        // only.
        if (enable != d.writeCache) {
            d.writeCache = enable;
            appendEvent(sim.model(), sim.now(), EVENT_CACHE_CHANGED, d.tag,
                        enable ? "write cache enabled" : "write cache disabled");
        }
        return Outcome::Ok;
    });
}

// Input: u8 state, 0 optimal or 3 failed.
Outcome setDeviceStateMessage(Simulator& sim, const Request& request, Bytes&) {
    if (Outcome o = needInput(request, 1); o != Outcome::Ok) return o;
    const uint8_t state = request.input[0];
    // Checked before the tag is resolved, so a bad state on an unknown device gives
    // InvalidParameter.
    if (state != 0 && state != 3) return Outcome::InvalidParameter;
    return withDevice(sim, request.tag, [&](Device& d) {
        if (!isDisk(d)) return Outcome::WrongObject;  // arrays follow their members; processors do not fail
        // A running format is not interrupted: the state stays Formatting and the caller has to
        // try again later.
        if (d.state == DeviceState::Formatting) return Outcome::Busy;
        setDeviceState(sim.model(), d, state == 0 ? DeviceState::Optimal : DeviceState::Failed, sim.now());
        return Outcome::Ok;
    });
}

// Input: u16 block size (512 or 4096). The format runs with the clock.
Outcome formatDevice(Simulator& sim, const Request& request, Bytes&) {
    if (Outcome o = needInput(request, 2); o != Outcome::Ok) return o;
    const uint16_t blockSize = get_u16le(request.input, 0);
    if (blockSize != 512 && blockSize != 4096) return Outcome::InvalidParameter;
    return withDevice(sim, request.tag, [&](Device& d) {
        if (!isDisk(d)) return Outcome::WrongObject;
        // The order decides the answer: a failed disk that is still an array member gets Busy, not
        // NotReady.
        if (isArrayMember(d) || d.state == DeviceState::Formatting) return Outcome::Busy;
        if (d.state == DeviceState::Failed || d.state == DeviceState::Missing || d.ejected) return Outcome::NotReady;
        // Only starts the format and returns; Ok therefore does not mean that it has finished.
        startFormat(sim.model(), d, sim.now());
        return Outcome::Ok;
    });
}

// Each row gives the code, whether a connection is needed, the test for a state change and the
// handler. Only MSG_CONNECT works without a connection, since it is what makes one. A handler that
// changes the model needs kMutates or a test of its own, or the state file will not record the
// change.
constexpr MessageEntry kMessages[] = {
    {MSG_CONNECT, false, kReads, connect},
    {MSG_DISCONNECT, true, kReads, disconnect},
    {MSG_IO_SCAN_SYSTEM, true, kReads, scanSystem},
    {MSG_ID_PHYSICALS, true, kReads, idPhysicals},
    {MSG_ID_ALL_PHYSICALS, true, kReads, idAllPhysicals},
    {MSG_ID_LOGICALS, true, kReads, idLogicals},
    {MSG_ID_COMPONENTS, true, kReads, idComponents},
    {MSG_READ_MODE_PAGE, true, kReads, readModePage},
    {MSG_GET_INFO, true, kReads, getInfo},
    {MSG_GET_ENGINE_SIG, true, kReads, engineSig},
    {MSG_GET_DRIVER_SIG, true, kReads, driverSig},
    {MSG_GET_SYSTEM_INFO, true, kReads, systemInfo},
    {MSG_SET_DEVICE_STATE, true, kMutates, setDeviceStateMessage},
    {MSG_UPDATE_STATUS, true, kReads, updateStatus},
    {MSG_SCSI_PASS_THRU, true, scsiCommandMutates, scsiPassThru},
    {MSG_FORMAT_DEVICE, true, kMutates, formatDevice},
    {MSG_WRITE_MODE_PAGE, true, kMutates, writeModePage},
};

}  // namespace

// Every family's table, by code, made at the first call; a code in two tables is the first's.
const MessageEntry* findMessage(uint32_t code) {
    // The map holds pointers into the tables, so the spans the families return must refer to
    // tables that live as long as the program. emplace keeps an existing entry, which gives
    // kMessages precedence over the other families.
    static const auto byCode = [] {
        std::unordered_map<uint32_t, const MessageEntry*> entries;
        for (const std::span<const MessageEntry> table :
             {std::span<const MessageEntry>(kMessages), controllerMessages(), raidMessages(), eventMessages()})
            for (const MessageEntry& entry : table) entries.emplace(entry.code, &entry);
        return entries;
    }();
    const auto it = byCode.find(code);
    return it == byCode.end() ? nullptr : it->second;
}

}  // namespace vrxsim
