// One page of a controller event log as MSG_READ_LOG answers it, and the rules by which the reader
// walks it: which records a page holds, how much of the log they use, and what becomes of each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "byte_view.h"
#include "engine_contract.h"

namespace vrx {

namespace log_page {
inline constexpr size_t kRecordAreaLength = 2;  // u16 L, the bytes of records that follow
inline constexpr size_t kFirstRecord = 4;
inline constexpr size_t kRecordHeader = 4;    // u16 type and category, u8 header byte 2, u8 len
inline constexpr uint8_t kHousekeeping = 15;  // records of this category use no room of the log
inline constexpr size_t kStopOffset = 4;      // u32 in the end marker's payload: where the log ends
}  // namespace log_page

struct LogRecord {
    uint16_t type = 0;       // header word bits 0..11
    uint8_t category = 0;    // header word bits 12..15
    uint8_t headerByte = 0;  // header byte 2, passed through
    uint8_t length = 0;      // payload bytes
    ByteView payload;

    uint32_t size() const { return log_page::kRecordHeader + length; }
    bool counts() const { return category != log_page::kHousekeeping; }
};

// What the reader does with a record it meets while delivering.
enum class RecordAction {
    PassOver,   // a type above 96: neither checked nor delivered
    Malformed,  // a len the type does not allow: the read ends after this page
    EndMarker,  // type 1: its payload tells where the log ends
    Withhold,   // types 15 and 86
    Deliver,
};
RecordAction ActionFor(const LogRecord& record);

// The records of a page that lie wholly inside its record area, which ends at L bytes or at the end
// of the bytes the engine returned, whichever comes first.
class LogPage {
public:
    explicit LogPage(ByteView reply);

    uint16_t recordAreaLength() const { return reply_.U16(log_page::kRecordAreaLength); }
    // U: the bytes of the taken records whose category is not 15.
    uint32_t usedLength() const { return used_; }

    // Calls visit(record) for each taken record in page order while it answers true.
    template <typename Visit>
    void ForEachRecord(Visit visit) const {
        for (size_t offset = log_page::kFirstRecord; offset < end_;) {
            const LogRecord record = RecordAt(offset);
            if (offset + record.size() > end_ || !visit(record)) return;
            offset += record.size();
        }
    }

private:
    LogRecord RecordAt(size_t offset) const;

    ByteView reply_;
    size_t end_ = 0;
    uint32_t used_ = 0;
};

// What a page's delivery leaves for the rest of the read.
struct ReadState {
    bool go = true;
    uint32_t stop = 0xFFFFFFFFu;
};

// Goes through the page's records as the reader delivers them: until the counted bytes reach U or a
// malformed record stops the read; the end marker lowers state.stop; deliver(record) receives each
// record to hand to the Java application and answers whether to go on. False when a delivery
// answered false: the records after it are left alone.
template <typename Deliver>
bool DeliverRecords(const LogPage& page, ReadState& state, Deliver deliver) {
    uint32_t passed = 0;
    bool delivering = true;
    page.ForEachRecord([&](const LogRecord& record) {
        if (!state.go || passed >= page.usedLength()) return false;
        switch (ActionFor(record)) {
            case RecordAction::Malformed: state.go = false; return false;
            case RecordAction::EndMarker: state.stop = record.payload.U32(log_page::kStopOffset); break;
            case RecordAction::Deliver: delivering = deliver(record); break;
            case RecordAction::PassOver:
            case RecordAction::Withhold: break;
        }
        if (record.counts()) passed += record.size();
        return delivering;
    });
    return delivering;
}

// The raw event handed to newJniRawEvent: the tag's low byte, type, category, header byte 2, len,
// then the payload; 5 + len bytes.
inline constexpr size_t kRawEventHeader = 5;
using RawEventBytes = std::array<uint8_t, kRawEventHeader + 255>;
std::span<const uint8_t> BuildRawEvent(EngineTag tag, const LogRecord& record, RawEventBytes& bytes);

}  // namespace vrx
