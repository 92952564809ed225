#include "event_log.h"

#include <algorithm>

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

uint16_t typeOf(const Bytes& record) { return get_u16le(record, 0) & 0x0FFF; }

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

size_t logLength(const ControllerLog& log) {
    size_t length = 0;
    for (const Bytes& record : log.records) length += record.size();
    return length;
}

void closeLog(const Model& model, ControllerLog& log) {
    if (!log.records.empty() && typeOf(log.records.back()) == kEndMarker) return;
    Bytes payload(8, 0);
    put_u32le(payload, 0, model.events.empty() ? 0 : model.events.back().sequence);
    put_u32le(payload, 4, static_cast<uint32_t>(logLength(log) + kHeader + payload.size()));
    log.records.push_back(logRecord(kEndMarker, 0, 0, payload));
}

// The index of the record that starts at `cursor`; false when none starts there.
bool recordAt(const ControllerLog& log, uint32_t cursor, size_t& index) {
    size_t offset = 0;
    for (index = 0; index < log.records.size() && offset < cursor; ++index) offset += log.records[index].size();
    return offset == cursor;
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
    if (log.records.empty()) log.records.push_back(vendorRecord(controller));
    for (; log.eventsTaken < model.events.size(); ++log.eventsTaken) {
        const Event& event = model.events[log.eventsTaken];
        if (event.controllerTag == 0 || event.controllerTag == controller.tag)
            log.records.push_back(eventRecord(event));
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
    uint16_t count = 1;
    for (; index <= log.records.size(); ++index) {
        if (index == log.records.size()) closeLog(model, log);
        if (index == log.records.size() || records.size() + log.records[index].size() > room) break;
        append(records, log.records[index]);
        ++count;
    }
    if (records.size() > room) return Outcome::ReplyTooSmall;
    page.assign(kPageHeader, 0);
    put_u16le(page, 0, count);
    put_u16le(page, 2, static_cast<uint16_t>(records.size()));
    append(page, records);
    return Outcome::Ok;
}

}  // namespace vrxsim
