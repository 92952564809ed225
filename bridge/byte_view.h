// Bounded readers and writers of numbers in engine records (little-endian) and in SCSI data
// (big-endian). Every read outside the view yields 0 (or an empty text) and every write outside the
// bytes is dropped, so a short or hostile reply can never make the bridge read or write past them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

namespace vrx {

class ByteView {
public:
    constexpr ByteView() = default;
    constexpr ByteView(const uint8_t* data, size_t size) : bytes_(data, size) {}
    constexpr ByteView(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    constexpr size_t size() const { return bytes_.size(); }
    constexpr const uint8_t* data() const { return bytes_.data(); }

    constexpr uint8_t U8(size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }

    // Little-endian, as the engine's records carry numbers.
    constexpr uint16_t U16(size_t offset) const { return LittleOf<uint16_t>(offset); }
    constexpr uint32_t U32(size_t offset) const { return LittleOf<uint32_t>(offset); }
    constexpr uint64_t U64(size_t offset) const { return LittleOf<uint64_t>(offset); }

    // Big-endian, as SCSI, SES and SAF-TE data carry numbers.
    constexpr uint16_t Be16(size_t offset) const { return static_cast<uint16_t>(Big(offset, 2)); }
    constexpr uint32_t Be24(size_t offset) const { return static_cast<uint32_t>(Big(offset, 3)); }
    constexpr uint32_t Be32(size_t offset) const { return static_cast<uint32_t>(Big(offset, 4)); }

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
    // A number wholly inside the view is copied in one piece on a little-endian host (the lists and
    // records the bridge walks hold hundreds); the rest is put together byte by byte.
    template <typename T>
    constexpr T LittleOf(size_t offset) const {
        if constexpr (std::endian::native == std::endian::little) {
            if (!std::is_constant_evaluated() && offset <= bytes_.size() && sizeof(T) <= bytes_.size() - offset) {
                T value;
                std::memcpy(&value, bytes_.data() + offset, sizeof value);
                return value;
            }
        }
        return static_cast<T>(Little(offset, sizeof(T)));
    }
    constexpr uint64_t Little(size_t offset, size_t width) const {
        uint64_t value = 0;
        for (size_t i = width; i-- > 0;) value = value << 8 | U8(offset + i);
        return value;
    }
    constexpr uint64_t Big(size_t offset, size_t width) const {
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i) value = value << 8 | U8(offset + i);
        return value;
    }

    std::span<const uint8_t> bytes_;
};

namespace detail {
constexpr void PutBytes(std::span<uint8_t> bytes, size_t offset, uint64_t value, size_t width, bool bigEndian) {
    for (size_t i = 0; i < width; ++i) {
        const size_t at = offset + (bigEndian ? width - 1 - i : i);
        if (at < bytes.size()) bytes[at] = static_cast<uint8_t>(value >> (8 * i));
    }
}
}  // namespace detail

constexpr void PutLe16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
    detail::PutBytes(bytes, offset, value, 2, false);
}
constexpr void PutLe32(std::span<uint8_t> bytes, size_t offset, uint32_t value) {
    detail::PutBytes(bytes, offset, value, 4, false);
}
constexpr void PutBe16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
    detail::PutBytes(bytes, offset, value, 2, true);
}

}  // namespace vrx
