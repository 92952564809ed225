// Little- and big-endian field helpers over the simulator's own byte vectors. Every put is bounded
// by the vector's size (records are sized first, then filled), every get by the view's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vrxsim {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline bool fits(const Bytes& bytes, size_t offset, size_t width) {
    return offset <= bytes.size() && width <= bytes.size() - offset;
}

inline void put_u8(Bytes& bytes, size_t offset, uint8_t value) {
    if (fits(bytes, offset, 1)) bytes[offset] = value;
}

inline void put_le(Bytes& bytes, size_t offset, uint32_t value, size_t width) {
    if (!fits(bytes, offset, width)) return;
    for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void put_be(Bytes& bytes, size_t offset, uint32_t value, size_t width) {
    if (!fits(bytes, offset, width)) return;
    for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

inline void put_u16le(Bytes& b, size_t offset, uint16_t value) { put_le(b, offset, value, 2); }
inline void put_u32le(Bytes& b, size_t offset, uint32_t value) { put_le(b, offset, value, 4); }
inline void put_u16be(Bytes& b, size_t offset, uint16_t value) { put_be(b, offset, value, 2); }
inline void put_u24be(Bytes& b, size_t offset, uint32_t value) { put_be(b, offset, value, 3); }
inline void put_u32be(Bytes& b, size_t offset, uint32_t value) { put_be(b, offset, value, 4); }

// A zero-terminated text in a field of `width` bytes: at most width - 1 characters.
inline void put_text(Bytes& bytes, size_t offset, size_t width, std::string_view text) {
    if (width == 0 || !fits(bytes, offset, width)) return;
    const size_t n = text.size() < width - 1 ? text.size() : width - 1;
    for (size_t i = 0; i < width; ++i) bytes[offset + i] = i < n ? static_cast<uint8_t>(text[i]) : 0;
}

// A text padded with blanks to `width` bytes, as SCSI identification fields are.
inline void put_padded(Bytes& bytes, size_t offset, size_t width, std::string_view text) {
    if (!fits(bytes, offset, width)) return;
    for (size_t i = 0; i < width; ++i) bytes[offset + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
}

inline void append(Bytes& bytes, ByteView more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

inline uint32_t get_le(ByteView bytes, size_t offset, size_t width) {
    if (offset > bytes.size() || width > bytes.size() - offset) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

inline uint32_t get_be(ByteView bytes, size_t offset, size_t width) {
    if (offset > bytes.size() || width > bytes.size() - offset) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value = (value << 8) | bytes[offset + i];
    return value;
}

inline uint8_t get_u8(ByteView b, size_t offset) { return static_cast<uint8_t>(get_le(b, offset, 1)); }
inline uint16_t get_u16le(ByteView b, size_t offset) { return static_cast<uint16_t>(get_le(b, offset, 2)); }
inline uint32_t get_u32le(ByteView b, size_t offset) { return get_le(b, offset, 4); }
inline uint16_t get_u16be(ByteView b, size_t offset) { return static_cast<uint16_t>(get_be(b, offset, 2)); }

// The bytes as pairs of upper-case hex digits, "00A1FF".
inline std::string hexText(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

// The bytes of such a text (either case); nothing when it is not pairs of hex digits.
inline std::optional<Bytes> parseHexBytes(std::string_view text) {
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

}  // namespace vrxsim
