// The controller event log: each controller's records made from the model's events, served by
// MSG_READ_LOG in pages from a cursor.
#pragma once

#include "bytes.h"
#include "model.h"
#include "outcome.h"

#include <cstdint>

namespace vrxsim {

// A page: u16 number of records in it, u16 L (bytes of records), then the records. A record: u16
// header word (type in bits 0..11, category in bits 12..15), u8 header byte, u8 len, len bytes.
namespace log_record {
inline constexpr size_t kPageHeader = 4;
inline constexpr size_t kHeader = 4;
inline constexpr uint16_t kEndMarker = 1;     // payload: u32 last sequence, u32 the log's end
inline constexpr uint16_t kVendor = 29;       // the controller's configuration, 200 bytes
inline constexpr uint16_t kPageStamp = 86;    // payload: u32 cursor, u32 seconds of the clock
inline constexpr uint8_t kHousekeeping = 15;  // category of records that take no room of the log
inline constexpr size_t kVendorLength = 200;
inline constexpr size_t kLongestText = 116;  // event payloads stay within 128 bytes
inline constexpr size_t kPageRoom = 512;     // record bytes per page at most
}  // namespace log_record

Bytes logRecord(uint16_t type, uint8_t category, uint8_t headerByte, ByteView payload);

// Takes the events the controller's log has not taken yet in as records.
void syncLog(Model& model, Controller& controller);

// The page that starts at `cursor` (a byte offset into the log's records, on a record boundary, or
// the log's end): a housekeeping stamp, then whole records up to the page room. A page that reaches
// the log's end carries a housekeeping end marker after the stamp; reading never changes the log.
Outcome readLogPage(Model& model, Controller& controller, uint32_t cursor, size_t capacity, uint64_t nowMs,
                    Bytes& page);

}  // namespace vrxsim
