/*
 * Reads one enclosure's SAF-TE data by sending commands through the pass-through helper and
 * copying each reply out of the shared connection eng. Each reply is extracted before the next
 * command goes out, and successive extracts take successive parts of it. Buffer 00h is read ahead
 * of the other buffers because its counts decide how their replies are cut up.
 */
#include "safte_status.h"

#include <algorithm>

#include "pass_through.h"

namespace vrx {

namespace {

constexpr uint8_t kConfigurationBuffer = 0x00, kStatusBuffer = 0x01, kUsageBuffer = 0x02, kInsertionBuffer = 0x03,
                  kSlotStatusBuffer = 0x04;
constexpr uint32_t kStatusLength = 1024, kInsertionAllocation = 510, kSlotStatusLength = 1024;
// Buffer 02h: the power-on time and the power cycles, big-endian u32 each.
constexpr size_t kPowerOnTime = 0, kPowerCycles = 4;

EngineStatus Inquire(EngineTag tag) {
    return SendPassThru(tag, kDataIn, safte::kInquirySize, {scsi::kInquiry, 0x00, 0x00, 0x00, safte::kInquirySize});
}

// READ BUFFER, mode data, of `buffer` from offset 0; the command's allocation length and the
// pass-through data length are given apart (they differ for the insertion counts).
EngineStatus ReadBuffer(EngineTag tag, uint8_t buffer, uint16_t allocation, uint32_t dataLength) {
    CommandBlock command{scsi::kReadBuffer, scsi::kBufferModeData, buffer};
    PutBe16(command, 7, allocation);
    return SendPassThru(tag, kDataIn, dataLength, command);
}

template <size_t N>
void ExtractFirst(std::array<uint8_t, N>& field, uint8_t count) {
    // The count needs no check against N: it is one byte, so at most 255, and the arrays passed
    // here hold kMaxItems = 255 entries.
    eng.Extract(field.data(), count);
}

// The order of these extracts is the layout of the reply, whose positions depend on the counts.
// With 2 fans, 1 power supply and 4 slots, the door lock is byte 7, the speaker byte 8, and the
// temperatures start at byte 9.
void ExtractStatus(SafteStatus& s) {
    ExtractFirst(s.fans, s.Count(safte::kFanCount));
    ExtractFirst(s.powerSupplies, s.Count(safte::kPowerSupplyCount));
    ExtractFirst(s.slotIds, s.Count(safte::kSlotCount));
    eng.Extract(&s.doorLock, 1);
    eng.Extract(&s.speaker, 1);
    ExtractFirst(s.temperatures, s.Count(safte::kSensorCount));
}

void ExtractInsertCounts(SafteStatus& s, uint8_t slots) {
    std::array<uint8_t, 2 * safte::kMaxItems> counts{};
    eng.Extract(counts.data(), 2u * slots);
    const ByteView bigEndian(counts);
    // Each count takes two bytes, high byte first: 01 02 becomes 258.
    for (size_t i = 0; i < slots; ++i) s.insertCounts[i] = bigEndian.Be16(2 * i);
}

}  // namespace

uint32_t SafteStatus::PowerOnTime() const { return ByteView(usageStats).Be32(kPowerOnTime); }
uint32_t SafteStatus::PowerCycles() const { return ByteView(usageStats).Be32(kPowerCycles); }

// Slot bytes 01 02 00 00 give 0x201, or 513.
uint32_t SafteStatus::SlotState(size_t slot) const { return ByteView(slotStates[slot]).U32(0); }

bool SafteQuery(SafteStatus& status, SafteInquiry& inquiry, EngineTag tag) {
    status = SafteStatus{};
    inquiry.fill(0);
    if (Inquire(tag) != 0) return false;
    eng.Extract(inquiry.data(), safte::kInquirySize);

    if (ReadBuffer(tag, kConfigurationBuffer, safte::kConfigurationSize, safte::kConfigurationSize) != 0) return false;
    eng.Extract(status.configuration.data(), safte::kConfigurationSize);
    const uint8_t slots = status.Count(safte::kSlotCount);

    if (ReadBuffer(tag, kStatusBuffer, kStatusLength, kStatusLength) == 0) ExtractStatus(status);
    if (ReadBuffer(tag, kUsageBuffer, safte::kUsageStatsSize, safte::kUsageStatsSize) == 0)
        eng.Extract(status.usageStats.data(), safte::kUsageStatsSize);
    if (ReadBuffer(tag, kInsertionBuffer, kInsertionAllocation, 2u * slots) == 0) ExtractInsertCounts(status, slots);
    if (ReadBuffer(tag, kSlotStatusBuffer, kSlotStatusLength, kSlotStatusLength) == 0) {
        // Four bytes for each of at most 255 slots make 1020, which fits the 1024 bytes asked for.
        for (size_t i = 0; i < slots; ++i) eng.Extract(status.slotStates[i].data(), 4);
    }
    return true;
}

}  // namespace vrx
