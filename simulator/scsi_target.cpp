/*
 * Runs one SCSI request, packed in a byte buffer, against a simulated device. runScsiCommand
 * parses the request header, finds the opcode's row in kCommands, checks the data direction and
 * calls the row's handler, then cuts the data to what the caller can take. Handlers get the model
 * and device by reference, so a change they make takes effect at once. scsiCommandMutates reads
 * the same table but knows no device, so it can be asked from the request bytes alone.
 */
#include "scsi_target.h"

#include "enclosure_targets.h"
#include "mode_pages.h"

#include <algorithm>

namespace vrxsim {

namespace {

struct ScsiCommand {
    uint16_t direction = 0;
    uint32_t dataLength = 0;
    // cdb and dataOut are views into the request buffer, which must outlive the command.
    ByteView cdb;
    ByteView dataOut;
};

struct ScsiContext {
    Model& model;
    Device& device;
    const ScsiCommand& command;
    uint64_t nowMs;
};

enum class Transfer { None, In, Out };

inline constexpr uint8_t kSenseNotReady = 0x02;

// Fixed-format sense data, 18 bytes.
Bytes fixedSense(uint8_t key, uint8_t asc, uint8_t ascq) {
    Bytes sense(18, 0);
    put_u8(sense, 0, 0x70);
    put_u8(sense, 2, key);
    // Additional length counts the bytes after this one: 18 - 8 = 10.
    put_u8(sense, 7, 10);
    put_u8(sense, 12, asc);
    put_u8(sense, 13, ascq);
    return sense;
}

// Only TEST UNIT READY asks this; INQUIRY, MODE SENSE and REQUEST SENSE also answer for a failed
// or ejected unit.
Outcome readiness(const ScsiContext& c) {
    const Device& d = c.device;
    const bool ready = !d.ejected && d.state != DeviceState::Failed && d.state != DeviceState::Formatting &&
                       d.state != DeviceState::Missing;
    return ready ? Outcome::Ok : Outcome::NotReady;
}

Outcome testUnitReady(ScsiContext& c, Bytes&) { return readiness(c); }

Outcome inquiry(ScsiContext& c, Bytes& data) {
    if ((c.command.cdb[1] & 0x01) != 0)  // vital product data pages are not offered
        return Outcome::CheckCondition;
    const Device& d = c.device;
    data.assign(36, 0);
    put_u8(data, 0, static_cast<uint8_t>(d.deviceType & 0x1F));
    put_u8(data, 1, d.removable ? 0x80 : 0x00);  // RMB
    put_u8(data, 2, 0x05);
    put_u8(data, 3, 0x02);
    // Additional length again: the 36 standard bytes less the first five.
    put_u8(data, 4, 31);
    put_u8(data, 6, d.kind == DeviceKind::SesProcessor ? 0x40 : 0x00);  // EncServ
    put_u8(data, 7, d.inquiryFlags);
    put_padded(data, 8, 8, d.identity.vendor);
    put_padded(data, 16, 16, d.identity.product);
    put_padded(data, 32, 4, d.identity.firmware);
    if (isSafteProcessor(d)) appendSafteInquiry(d, data);
    // A short allocation length (bytes 3 and 4 of the command) cuts the answer without an error.
    data.resize(std::min<size_t>(data.size(), get_u16be(c.command.cdb, 3)));
    return Outcome::Ok;
}

// Mode parameter header (4 bytes), a block descriptor unless DBD is set, then the page; the
// header's length byte is filled last.
Outcome modeSense6(ScsiContext& c, Bytes& data) {
    const ByteView cdb = c.command.cdb;
    const bool disableBlockDescriptors = (cdb[1] & 0x08) != 0;
    const auto control = static_cast<PageControl>(cdb[2] >> 6);
    // The top two bits of byte 2 choose the kind of values and the low six the page: 0x88 is
    // control 2, page 8. A nonzero subpage byte is refused just like a page the device lacks.
    auto page = cdb[3] == 0 ? modePage(c.device, cdb[2] & 0x3F, control) : std::nullopt;
    if (!page) return Outcome::CheckCondition;
    data.assign(4, 0);
    if (!disableBlockDescriptors) {
        put_u8(data, 3, 8);
        Bytes descriptor(8, 0);
        // The block count is the last block plus one, so 999 gives 1000. Capping before adding
        // keeps 0xFFFFFFFF from wrapping to 0 and the result within the field's 24 bits.
        put_u24be(descriptor, 1, std::min<uint32_t>(c.device.lastBlock, 0xFFFFFE) + 1);
        put_u24be(descriptor, 5, c.device.blockSize);
        append(data, descriptor);
    }
    append(data, *page);
    // The length excludes its own byte: 4 + 8 + a page of 20 gives 31. It is set before the cut
    // below, so a caller with a small buffer still learns the full size.
    put_u8(data, 0, static_cast<uint8_t>(data.size() - 1));
    data.resize(std::min<size_t>(data.size(), cdb[4]));
    return Outcome::Ok;
}

// Sense describing what is pending: a running format with its progress, a failed or ejected
// unit; all zero past the response code when nothing is.
Outcome requestSense(ScsiContext& c, Bytes& data) {
    const Device& d = c.device;
    // Sense comes from the device's present state, not from an earlier refused command. The order
    // of the tests decides when several apply: a running format hides an ejected medium, which
    // hides a failure.
    if (d.state == DeviceState::Formatting) {
        data = fixedSense(kSenseNotReady, 0x04, 0x04);
        // Progress is in 65536ths: 50 percent gives 32768. 100 percent would give 65536, one too
        // many for 16 bits, hence the cap.
        const uint32_t progress = static_cast<uint32_t>(formatPercent(d, c.nowMs)) * 65536 / 100;
        put_u8(data, 15, 0x80);  // sense-key specific bytes valid
        put_u16be(data, 16, static_cast<uint16_t>(std::min<uint32_t>(progress, 0xFFFF)));
    } else if (d.ejected) {
        data = fixedSense(kSenseNotReady, 0x3A, 0x00);
    } else if (d.state == DeviceState::Failed || d.state == DeviceState::Missing) {
        data = fixedSense(kSenseNotReady, 0x04, 0x03);
    } else {
        data = fixedSense(0, 0, 0);
    }
    data.resize(std::min<size_t>(data.size(), c.command.cdb[4]));
    return Outcome::Ok;
}

// A fixed disk refuses load and eject (ILLEGAL REQUEST, as for an invalid field in the command).
Outcome startStopUnit(ScsiContext& c, Bytes&) {
    const uint8_t flags = c.command.cdb[4];
    const bool loadEject = (flags & 0x02) != 0;
    const bool start = (flags & 0x01) != 0;
    if (loadEject && !c.device.removable) return Outcome::CheckCondition;
    // Equal flags mean a real change: ejected and asked to load, or loaded and asked to eject.
    // Repeating a request thus adds no second event, and a plain start or stop succeeds without
    // changing anything.
    if (loadEject && c.device.ejected == start) {
        c.device.ejected = !start;
        appendEvent(c.model, c.nowMs, EVENT_MEDIUM_EJECTED, c.device.tag, start ? "medium loaded" : "medium ejected");
    }
    return Outcome::Ok;
}

// Enclosure processors' commands (enclosure_targets.h).
Outcome receiveDiagnostic(ScsiContext& c, Bytes& data) {
    return sesReceiveDiagnostic(c.model, c.device, c.command.cdb, data);
}
Outcome sendDiagnostic(ScsiContext& c, Bytes&) { return sesSendDiagnostic(c.device, c.command.cdb, c.command.dataOut); }
Outcome readBuffer(ScsiContext& c, Bytes& data) { return safteReadBuffer(c.model, c.device, c.command.cdb, data); }
Outcome writeBuffer(ScsiContext& c, Bytes&) { return safteWriteBuffer(c.device, c.command.cdb, c.command.dataOut); }

bool anyDevice(const Device&) { return true; }
bool directAccess(const Device& d) { return d.deviceType == kDeviceTypeDisk; }

struct CommandEntry {
    uint8_t opcode;
    Transfer transfer;
    bool (*supportedBy)(const Device&);
    bool mutates;  // may change the state: the state file records the request
    Outcome (*run)(ScsiContext&, Bytes&);
};

// Opcodes must stay unique here, or their rows agree on mutates: findCommand also matches the
// device, but scsiCommandMutates takes the first row with the opcode.
constexpr CommandEntry kCommands[] = {
    {0x00, Transfer::None, anyDevice, false, testUnitReady},
    {0x03, Transfer::In, anyDevice, false, requestSense},
    {0x12, Transfer::In, anyDevice, false, inquiry},
    {0x1A, Transfer::In, directAccess, false, modeSense6},
    {0x1B, Transfer::None, directAccess, true, startStopUnit},
    {0x1C, Transfer::In, isSesProcessor, false, receiveDiagnostic},
    {0x1D, Transfer::Out, isSesProcessor, true, sendDiagnostic},
    {0x3B, Transfer::Out, isSafteProcessor, true, writeBuffer},
    {0x3C, Transfer::In, isSafteProcessor, true, readBuffer},
};

// Null both for an unknown opcode and for one this kind of device does not support; the caller
// answers the two alike.
const CommandEntry* findCommand(uint8_t opcode, const Device& device) {
    for (const CommandEntry& entry : kCommands)
        if (entry.opcode == opcode && entry.supportedBy(device)) return &entry;
    return nullptr;
}

// A data-in command must be sent with direction 0080h; a data-out one with 0040h and its data.
Outcome checkTransfer(const ScsiCommand& command, Transfer transfer) {
    using namespace scsi_request;
    // With a data length of 0 nothing is returned, so either direction passes.
    if (transfer == Transfer::In && command.dataLength > 0 && command.direction != kDataIn)
        return Outcome::InvalidParameter;
    if (transfer == Transfer::Out && command.direction != kDataOutFlag) return Outcome::InvalidParameter;
    return Outcome::Ok;
}

Outcome parseRequest(ByteView request, ScsiCommand& command) {
    using namespace scsi_request;
    // The request must reach the data offset even when it carries no data. This also keeps the
    // subtraction below from wrapping.
    if (request.size() < kDataOut) return Outcome::InputTooShort;
    command.direction = get_u16le(request, kDirection);
    command.dataLength = get_u32le(request, kDataLength);
    command.cdb = request.subspan(kCdb, kCdbLength);
    if (command.direction != kDataIn && command.direction != kDataOutFlag) return Outcome::InvalidParameter;
    if (command.direction == kDataOutFlag) {
        if (request.size() - kDataOut < command.dataLength) return Outcome::InputTooShort;
        command.dataOut = request.subspan(kDataOut, command.dataLength);
    }
    return Outcome::Ok;
}

}  // namespace

// Errs towards true: a request too short to hold an opcode, or an opcode not in the table, counts
// as changing the state.
bool scsiCommandMutates(ByteView request) {
    if (request.size() <= scsi_request::kCdb) return true;
    const uint8_t opcode = request[scsi_request::kCdb];
    const auto row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [opcode](const CommandEntry& entry) { return entry.opcode == opcode; });
    return row == std::end(kCommands) || row->mutates;
}

// Each failure returns before reply is assigned, so the caller's buffer changes only on Ok.
Outcome runScsiCommand(Model& model, Device& device, ByteView request, size_t replyCapacity, uint64_t nowMs,
                       Bytes& reply) {
    ScsiCommand command;
    if (Outcome parsed = parseRequest(request, command); parsed != Outcome::Ok) return parsed;
    const CommandEntry* entry = findCommand(command.cdb[0], device);
    if (entry == nullptr) return Outcome::CheckCondition;
    if (Outcome transfer = checkTransfer(command, entry->transfer); transfer != Outcome::Ok) return transfer;
    ScsiContext context{model, device, command, nowMs};
    Bytes data;
    const Outcome outcome = entry->run(context, data);
    if (outcome != Outcome::Ok) return outcome;
    // The smaller of the requested length and the caller's capacity wins: 36 bytes of INQUIRY data
    // with a data length of 24 and room for 100 return 24. Other transfers return no data.
    const size_t limit = entry->transfer == Transfer::In ? std::min<size_t>(command.dataLength, replyCapacity) : 0;
    data.resize(std::min(data.size(), limit));
    reply = std::move(data);
    return Outcome::Ok;
}

}  // namespace vrxsim
