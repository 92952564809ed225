/*
 * Turns a list reply into an array of entries and walks it with a cursor. Load parses the reply
 * and puts the cursor on entry 0; every later move goes through Select, which also copies that
 * entry's tag and aux.
 */
#include "tag_list.h"

#include <algorithm>
#include <new>

#include "byte_view.h"
#include "engine_buffer.h"

namespace vrx {

// entries_ is declared before capacity_, so it is already set when tested here. After a failed
// allocation the capacity is 0 and the next Load with entries allocates again.
TagList::TagList(uint16_t capacity)
    : entries_(new (std::nothrow) TagEntry[capacity]), capacity_(entries_ ? capacity : 0) {}

EngineStatus TagList::Load(const EngineBuffer* buffer) {
    if (buffer == nullptr) return kBridgeFailure;
    // A reply of 20 bytes gives 20 / 6 = 3 entries; the last 2 bytes are ignored.
    const uint32_t length = ReplyLength(*buffer);
    // The count is a 16-bit number: a reply of more entries than that is cut, never wrapped.
    const auto n = static_cast<uint16_t>(std::min<uint32_t>(length / kEntrySize, UINT16_MAX));
    // The array never shrinks: a shorter list reuses it and just lowers count_.
    if (n > capacity_) {
        std::unique_ptr<TagEntry[]> larger(new (std::nothrow) TagEntry[n]);
        if (!larger) {
            count_ = 0;
            return kBridgeFailure;
        }
        entries_ = std::move(larger);
        capacity_ = n;
    }
    const ByteView reply(buffer->data, length);
    for (uint16_t i = 0; i < n; ++i) {
        entries_[i] = {reply.U32(i * kEntrySize), reply.U16(i * kEntrySize + 4)};
    }
    count_ = n;
    Rewind();
    return 0;
}

bool TagList::Select(uint16_t index) {
    if (index >= count_) return false;
    cursor_ = index;
    currentTag_ = entries_[index].tag;
    aux_ = entries_[index].aux;
    return true;
}

const TagEntry* TagList::Next() {
    // At 65535 the next index would wrap to 0 and start the list again. At the end of the list
    // Select fails and the cursor stays on the last entry.
    if (cursor_ == UINT16_MAX || !Select(static_cast<uint16_t>(cursor_ + 1))) return nullptr;
    return &entries_[cursor_];
}

}  // namespace vrx
