// Bounded little-endian readers over engine records. Every read outside the view yields 0 (or an
// empty text), so a short or hostile reply can never make the bridge read past its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vrx {

class ByteView {
public:
    constexpr ByteView() = default;
    constexpr ByteView(const uint8_t* data, size_t size) : bytes_(data, size) {}
    constexpr ByteView(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    constexpr size_t size() const { return bytes_.size(); }
    constexpr const uint8_t* data() const { return bytes_.data(); }

    constexpr uint8_t U8(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
    constexpr uint16_t U16(size_t offset) const { return static_cast<uint16_t>(U8(offset) | (U8(offset + 1) << 8)); }
    constexpr uint32_t U32(size_t offset) const {
        return static_cast<uint32_t>(U16(offset)) | (static_cast<uint32_t>(U16(offset + 2)) << 16);
    }

    // The text of a fixed-width field: up to its first zero byte, never past its width or the view.
    constexpr std::string_view Text(size_t offset, size_t width) const {
        if (offset >= bytes_.size()) return {};
        const size_t room = bytes_.size() - offset < width ? bytes_.size() - offset : width;
        const auto* first = reinterpret_cast<const char*>(bytes_.data() + offset);
        size_t length = 0;
        while (length < room && first[length] != '\0') ++length;
        return {first, length};
    }

private:
    std::span<const uint8_t> bytes_;
};

}  // namespace vrx
