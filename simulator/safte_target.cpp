// The SAF-TE processor: READ BUFFER 00h to 04h in the SAF-TE formats, and the WRITE BUFFER
// commands that change what the next read reports.
#include <algorithm>

#include "enclosure_targets.h"

namespace vrxsim {

namespace {

constexpr uint8_t kModeData = 0x01;
constexpr uint8_t kConfigurationBuffer = 0x00, kStatusBuffer = 0x01, kUsageBuffer = 0x02, kInsertionBuffer = 0x03,
                  kSlotStatusBuffer = 0x04;
constexpr uint8_t kSlotOperation = 0x12, kFanSpeed = 0x13, kActivateSupply = 0x14, kGlobalFlags = 0x15;
constexpr uint8_t kOperationReady = 0x01, kOperationRemoval = 0x02, kOperationIdentify = 0x04;
constexpr uint8_t kAlarmFlag = 0x01;
constexpr size_t kConfigurationSize = 64, kUsageSize = 16;

// Limits a count to what one byte holds: 300 is reported as 255, where a plain cast would give 44.
uint8_t count(size_t n) { return static_cast<uint8_t>(std::min<size_t>(n, 255)); }

Bytes configurationBuffer(const Device& processor) {
    const SafteState& s = processor.enclosure.safte;
    Bytes data(kConfigurationSize, 0);
    put_u8(data, 0, count(s.fans.size()));
    put_u8(data, 1, count(s.supplies.size()));
    put_u8(data, 2, count(processor.slots.size()));
    put_u8(data, 3, s.doorLockInstalled ? 1 : 0);
    put_u8(data, 4, count(s.temperatures.size()));
    put_u8(data, 5, s.alarmInstalled ? 1 : 0);
    put_u8(data, 6, s.celsius ? 0x80 : 0x00);
    return data;
}

// Fan, supply, slot id, door lock, speaker and temperature bytes, then two bytes of
// out-of-range flags.
Bytes statusBuffer(const Model& model, const Device& processor) {
    // The length follows from the enclosure's parts: 2 fans, 2 supplies, 4 slots and 1 temperature
    // give 2 + 2 + 4 + 1 + 1 + 1 + 2 = 13 bytes. A reader needs the counts of the configuration
    // buffer to find its way through them.
    const SafteState& s = processor.enclosure.safte;
    Bytes data;
    // A fan set to speed 0 reads as stopped whatever its stored status says. The loop needs a
    // speed entry for each fan.
    for (size_t i = 0; i < s.fans.size(); ++i) data.push_back(s.fanSpeeds[i] == 0 ? kFanStopped : s.fans[i]);
    append(data, s.supplies);
    for (const uint32_t tag : processor.slots) {
        const Device* disk = model.findDevice(tag);
        // A slot whose tag finds no device reports 0xFF in place of a SCSI id, so the slot keeps
        // its position in the list.
        data.push_back(disk != nullptr ? disk->address.id : 0xFF);
    }
    data.push_back(s.doorLock);
    data.push_back(s.alarm);
    append(data, s.temperatures);
    data.insert(data.end(), {0, 0});
    return data;
}

Bytes usageBuffer(const SafteState& s) {
    Bytes data(kUsageSize, 0);
    // Multi-byte numbers in these buffers are big-endian, as is usual in SCSI data, unlike the
    // little-endian device records. Bytes 8 to 15 stay zero.
    put_u32be(data, 0, s.powerOnMinutes);
    put_u32be(data, 4, s.powerCycles);
    return data;
}

Bytes insertionBuffer(const SafteState& s) {
    Bytes data(2 * s.slots.size(), 0);
    for (size_t i = 0; i < s.slots.size(); ++i) put_u16be(data, 2 * i, s.slots[i].insertions);
    return data;
}

Bytes slotStatusBuffer(const Model& model, const Device& processor) {
    const SafteState& s = processor.enclosure.safte;
    Bytes data(4 * s.slots.size(), 0);
    // The loop runs over the SAF-TE slots but takes the disk from the processor's slot list at the
    // same index, so that list must be at least as long.
    for (size_t i = 0; i < s.slots.size(); ++i) {
        const Device* disk = model.findDevice(processor.slots[i]);
        // A failed disk still counts as inserted and also gets the faulty bit below; a missing one
        // counts as not inserted.
        const bool inserted = disk != nullptr && disk->state != DeviceState::Missing;
        put_u8(data, 4 * i, static_cast<uint8_t>((inserted ? kSlotInserted : 0) | s.slots[i].operation));
        put_u8(data, 4 * i + 1, s.slots[i].identify ? kSlotIdentify : 0);
        put_u8(data, 4 * i + 2, disk != nullptr && disk->state == DeviceState::Failed ? kSlotFaulty : 0);
    }
    return data;
}

Outcome slotOperation(SafteState& s, uint8_t slot, uint8_t flags) {
    if (slot >= s.slots.size()) return Outcome::CheckCondition;
    SafteSlot& target = s.slots[slot];
    // Identify follows its bit on every call, so leaving the bit out switches it off. The
    // operation keeps its value unless one of its bits is set, and removal wins over ready because
    // it is tested last. Flags of 0x03 therefore leave the slot ready for removal with identify
    // off.
    target.identify = (flags & kOperationIdentify) != 0;
    if ((flags & kOperationReady) != 0) target.operation = kSlotActivated;
    if ((flags & kOperationRemoval) != 0) target.operation = kSlotReadyForRemoval;
    return Outcome::Ok;
}

Outcome setFanSpeed(SafteState& s, uint8_t fan, uint8_t speed) {
    if (fan >= s.fans.size()) return Outcome::CheckCondition;
    // The speed is kept apart from the fan's status, so raising it from 0 again brings the stored
    // status back into the status buffer.
    s.fanSpeeds[fan] = speed;
    return Outcome::Ok;
}

Outcome activateSupply(SafteState& s, uint8_t supply, uint8_t on) {
    if (supply >= s.supplies.size()) return Outcome::CheckCondition;
    // Only the off bit changes; the supply's other status bits survive being switched off and on.
    s.supplies[supply] =
        static_cast<uint8_t>(on != 0 ? s.supplies[supply] & ~kSupplyOffBit : s.supplies[supply] | kSupplyOffBit);
    return Outcome::Ok;
}

}  // namespace

bool isSafteProcessor(const Device& device) { return device.kind == DeviceKind::SafteProcessor; }

void appendSafteInquiry(const Device& processor, Bytes& inquiry) {
    const SafteState& s = processor.enclosure.safte;
    inquiry.resize(54, 0);
    // The additional length counts the bytes after byte 4, so 54 bytes of inquiry data give 49. It
    // has to change together with the resize above.
    put_u8(inquiry, 4, 54 - 5);
    put_u32le(inquiry, 36, s.enclosureId);
    put_padded(inquiry, 44, 6, s.typeText);
    put_padded(inquiry, 50, 4, s.typeVersion);
}

Outcome safteReadBuffer(const Model& model, const Device& processor, ByteView cdb, Bytes& data) {
    // Only data mode from buffer offset 0 is served; the three bytes from byte 3 hold the offset.
    if (get_u8(cdb, 1) != kModeData || get_be(cdb, 3, 3) != 0) return Outcome::CheckCondition;
    const SafteState& s = processor.enclosure.safte;
    switch (get_u8(cdb, 2)) {
        case kConfigurationBuffer: data = configurationBuffer(processor); break;
        case kStatusBuffer: data = statusBuffer(model, processor); break;
        case kUsageBuffer: data = usageBuffer(s); break;
        case kInsertionBuffer: data = insertionBuffer(s); break;
        case kSlotStatusBuffer: data = slotStatusBuffer(model, processor); break;
        default: return Outcome::CheckCondition;
    }
    // The reply is cut to the allocation length in bytes 6 to 8 but not padded up to it: 13 bytes
    // of status with a length of 8 give 8, and a length of 0 gives an empty reply with Ok.
    data.resize(std::min<size_t>(data.size(), get_be(cdb, 6, 3)));
    return Outcome::Ok;
}

// The SAF-TE command is the first byte of the parameter data, its arguments the next ones.
Outcome safteWriteBuffer(Device& processor, ByteView cdb, ByteView dataOut) {
    if (get_u8(cdb, 1) != kModeData || get_u8(cdb, 2) != 0) return Outcome::CheckCondition;
    // Three bytes are required of each command, even of the global flags, which use only the first
    // argument.
    if (dataOut.size() < 3) return Outcome::InputTooShort;
    SafteState& s = processor.enclosure.safte;
    const uint8_t first = dataOut[1], second = dataOut[2];
    switch (dataOut[0]) {
        case kSlotOperation: return slotOperation(s, first, second);
        case kFanSpeed: return setFanSpeed(s, first, second);
        case kActivateSupply: return activateSupply(s, first, second);
        case kGlobalFlags: s.alarm = (first & kAlarmFlag) != 0 ? 1 : 0; return Outcome::Ok;
        default: return Outcome::CheckCondition;
    }
}

}  // namespace vrxsim
