// The event-log page walk over an arbitrary MSG_READ_LOG reply: every record the reader would
// deliver is turned into the raw event handed to Java.
#include "log_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vrx::LogPage page{vrx::ByteView(data, size)};
    vrx::ReadState state;
    vrx::RawEventBytes bytes;
    size_t delivered = 0;
    vrx::DeliverRecords(page, state, [&](const vrx::LogRecord& record) {
        delivered += vrx::BuildRawEvent(256, record, bytes).size();
        return true;
    });
    return delivered == static_cast<size_t>(-1);
}
