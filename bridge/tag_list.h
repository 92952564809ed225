// The entries of the last list reply: 6-byte records, u32 tag then u16 aux (carried, never
// interpreted), with a cursor.
#pragma once

#include <cstdint>
#include <memory>

#include "engine_contract.h"

namespace vrx {

struct TagEntry {
    uint32_t tag = 0;
    uint16_t aux = 0;
};

class TagList {
public:
    static constexpr uint32_t kEntrySize = 6;

    explicit TagList(uint16_t capacity);

    // Replaces the entries by those of the reply in `buffer` (from data offset 0, whole entries
    // only) and rewinds. 0, or the bridge failure status when there is no buffer or no memory.
    EngineStatus Load(const EngineBuffer* buffer);

    bool Select(uint16_t index);
    bool Rewind() { return Select(0); }
    const TagEntry* Next();
    const TagEntry* Current() const { return count_ == 0 ? nullptr : &entries_[cursor_]; }
    const TagEntry* At(uint16_t index) const { return index < count_ ? &entries_[index] : nullptr; }

    uint16_t count() const { return count_; }
    uint16_t capacity() const { return capacity_; }
    uint32_t currentTag() const { return currentTag_; }
    uint16_t aux() const { return aux_; }

private:
    std::unique_ptr<TagEntry[]> entries_;
    uint16_t cursor_ = 0;
    uint16_t aux_ = 0;
    uint32_t currentTag_ = 0;
    uint16_t count_ = 0;
    uint16_t capacity_ = 0;
};

}  // namespace vrx
