#include "event_log.h"

#include <algorithm>
#include <utility>

namespace vrxsim {

namespace {

using namespace log_record;

// The log type and category of each kind of model event: 0 controller, 1 device, 2 array, 3 task.
struct EventType {
    uint32_t code;
    uint16_t type;
    uint8_t category;
};

constexpr EventType kEventTypes[] = {
    {EVENT_NOTE, 2, 0},           {EVENT_DEVICE_STATE, 3, 1}, {EVENT_ARRAY_STATE, 4, 2},
    {EVENT_FORMAT_STARTED, 5, 1}, {EVENT_FORMAT_DONE, 6, 1},  {EVENT_CACHE_CHANGED, 7, 1},
    {EVENT_MEDIUM_EJECTED, 8, 1}, {EVENT_TASK_STARTED, 9, 3}, {EVENT_TASK_ENDED, 10, 3},
};

EventType typeOf(uint32_t code) {
    auto it = std::find_if(std::begin(kEventTypes), std::end(kEventTypes),
                           [code](const EventType& t) { return t.code == code; });
    return it != std::end(kEventTypes) ? *it : EventType{code, 2, 0};
}

// Payload: u32 sequence, u32 tag, u32 clock in ms (low 32 bits), the text without terminator.
Bytes eventRecord(const Event& event) {
    const size_t textLength = std::min(event.text.size(), kLongestText);
    Bytes payload(12 + textLength, 0);
    put_u32le(payload, 0, event.sequence);
    put_u32le(payload, 4, event.tag);
    put_u32le(payload, 8, static_cast<uint32_t>(event.timeMs));
    std::copy_n(event.text.begin(), textLength, payload.begin() + 12);
    const EventType type = typeOf(event.code);
    return logRecord(type.type, type.category, static_cast<uint8_t>(event.code), payload);
}

// The controller's identity texts, then a counting pattern up to the record's length.
Bytes vendorRecord(const Controller& controller) {
    Bytes payload(kVendorLength, 0);
    for (size_t i = 64; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i);
    put_text(payload, 0, 9, controller.identity.vendor);
    put_text(payload, 9, 17, controller.identity.product);
    put_text(payload, 26, 32, controller.identity.firmware);
    put_u8(payload, 58, controller.number);
    return logRecord(kVendor, 0, 0, payload);
}

void appendRecord(ControllerLog& log, Bytes record) {
    log.starts.push_back(log.length);
    log.length += record.size();
    log.records.push_back(std::move(record));
}

// The end marker of a page that reaches the end of the log: housekeeping like the stamp, so it takes
// no room of the log and reading never changes the log (a position holds across runs). It comes
// before the page's records, where the reader still takes it: u32 last sequence, u32 the log's end.
Bytes endMarker(const Model& model, const ControllerLog& log) {
    Bytes payload(8, 0);
    put_u32le(payload, 0, model.events.empty() ? 0 : model.events.back().sequence);
    put_u32le(payload, 4, static_cast<uint32_t>(log.length));
    return logRecord(kEndMarker, kHousekeeping, 0, payload);
}

// How many records from `index` on fit `room`.
size_t fitting(const ControllerLog& log, size_t index, size_t room) {
    size_t count = 0;
    for (size_t used = 0; index + count < log.records.size(); ++count) {
        used += log.records[index + count].size();
        if (used > room) break;
    }
    return count;
}

// The index of the record that starts at `cursor`; false when none starts there.
bool recordAt(const ControllerLog& log, uint32_t cursor, size_t& index) {
    const auto first = std::lower_bound(log.starts.begin(), log.starts.end(), size_t{cursor});
    index = static_cast<size_t>(first - log.starts.begin());
    return (first != log.starts.end() ? *first : log.length) == cursor;
}

}  // namespace

Bytes logRecord(uint16_t type, uint8_t category, uint8_t headerByte, ByteView payload) {
    Bytes record(kHeader + payload.size(), 0);
    put_u16le(record, 0, static_cast<uint16_t>((type & 0x0FFF) | (category << 12)));
    put_u8(record, 2, headerByte);
    put_u8(record, 3, static_cast<uint8_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), record.begin() + kHeader);
    return record;
}

void syncLog(Model& model, Controller& controller) {
    ControllerLog& log = controller.log;
    if (log.records.empty()) appendRecord(log, vendorRecord(controller));
    for (; log.eventsTaken < model.events.size(); ++log.eventsTaken) {
        const Event& event = model.events[log.eventsTaken];
        if (event.controllerTag == 0 || event.controllerTag == controller.tag) appendRecord(log, eventRecord(event));
    }
}

Outcome readLogPage(Model& model, Controller& controller, uint32_t cursor, size_t capacity, uint64_t nowMs,
                    Bytes& page) {
    syncLog(model, controller);
    ControllerLog& log = controller.log;
    size_t index = 0;
    if (!recordAt(log, cursor, index)) return Outcome::InvalidParameter;
    const size_t room = std::min(kPageRoom, capacity > kPageHeader ? capacity - kPageHeader : 0);

    Bytes stamp(8, 0);
    put_u32le(stamp, 0, cursor);
    put_u32le(stamp, 4, static_cast<uint32_t>(nowMs / 1000));
    Bytes records = logRecord(kPageStamp, kHousekeeping, 0, stamp);
    const Bytes marker = endMarker(model, log);
    const size_t left = log.records.size() - index;
    const bool reachesEnd =
        records.size() + marker.size() <= room && fitting(log, index, room - records.size() - marker.size()) == left;
    if (reachesEnd) append(records, marker);
    const size_t count = reachesEnd ? left : fitting(log, index, room > records.size() ? room - records.size() : 0);
    for (size_t i = index; i < index + count; ++i) append(records, log.records[i]);
    if (records.size() > room) return Outcome::ReplyTooSmall;
    page.assign(kPageHeader, 0);
    put_u16le(page, 0, static_cast<uint16_t>(1 + reachesEnd + count));
    put_u16le(page, 2, static_cast<uint16_t>(records.size()));
    append(page, records);
    return Outcome::Ok;
}

}  // namespace vrxsim
