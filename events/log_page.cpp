/*
 * Walks one log reply and settles what becomes of its records. The constructor fixes where the
 * record area ends, then totals the counted bytes, by which the reader advances its cursor.
 * DeliverRecords walks the page again, asks ActionFor about the records it meets, and those
 * delivered are packed by BuildRawEvent.
 */
#include "log_page.h"

#include <algorithm>

namespace vrx {
namespace {

constexpr uint16_t kEndMarker = 1;
constexpr uint16_t kWithheld[] = {15, 86};
constexpr uint16_t kLastChecked = 96;
constexpr uint16_t kLongRecord = 29;  // the one type whose payload may pass 128 bytes
constexpr uint8_t kShortestPayload = 4;
constexpr uint8_t kLongestPayload = 128;

bool LengthAllowed(const LogRecord& record) {
    if (record.length < kShortestPayload) return false;
    return record.type == kLongRecord || record.length <= kLongestPayload;
}

}  // namespace

RecordAction ActionFor(const LogRecord& record) {
    // Tested before the length, so a type above 96 with a length of 2 is skipped without ending
    // the read.
    if (record.type > kLastChecked) return RecordAction::PassOver;
    if (!LengthAllowed(record)) return RecordAction::Malformed;
    if (record.type == kEndMarker) return RecordAction::EndMarker;
    if (std::find(std::begin(kWithheld), std::end(kWithheld), record.type) != std::end(kWithheld))
        return RecordAction::Withhold;
    return RecordAction::Deliver;
}

LogPage::LogPage(ByteView reply) : reply_(reply) {
    const size_t returned = reply.size() > log_page::kFirstRecord ? reply.size() - log_page::kFirstRecord : 0;
    // With L = 100 but 60 bytes returned, min(100, 56) puts the end at 60; the walk below depends
    // on it.
    end_ = log_page::kFirstRecord + std::min<size_t>(recordAreaLength(), returned);
    ForEachRecord([this](const LogRecord& record) {
        if (record.counts()) used_ += record.size();
        return true;
    });
}

LogRecord LogPage::RecordAt(size_t offset) const {
    const uint16_t header = reply_.U16(offset);
    LogRecord record;
    record.type = header & 0x0FFF;
    record.category = static_cast<uint8_t>(header >> 12);
    record.headerByte = reply_.U8(offset + 2);
    record.length = reply_.U8(offset + 3);
    const size_t payload = offset + log_page::kRecordHeader;
    // Stays empty when the payload crosses the end; ForEachRecord then stops before a visitor sees
    // the record.
    if (payload + record.length <= end_) record.payload = ByteView(reply_.data() + payload, record.length);
    return record;
}

std::span<const uint8_t> BuildRawEvent(EngineTag tag, const LogRecord& record, RawEventBytes& bytes) {
    bytes[0] = static_cast<uint8_t>(tag);
    // Delivered types are at most 96, so the low byte loses nothing.
    bytes[1] = static_cast<uint8_t>(record.type);
    bytes[2] = record.category;
    bytes[3] = record.headerByte;
    bytes[4] = record.length;
    std::copy_n(record.payload.data(), record.payload.size(), bytes.begin() + kRawEventHeader);
    return {bytes.data(), kRawEventHeader + record.payload.size()};
}

}  // namespace vrx
