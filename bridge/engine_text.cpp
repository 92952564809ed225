#include "engine_text.h"

#include <cstdint>

namespace vrx {
namespace {

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the character that starts at `text[i]`, or 0 when none valid starts there.
size_t CharacterLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return i + k < text.size() ? static_cast<uint8_t>(text[i + k]) : uint8_t{0}; };
    const uint8_t lead = byte(0);
    if (lead >= 0x01 && lead <= 0x7F) return 1;
    if (lead == 0xC0) return byte(1) == 0x80 ? 2 : 0;
    if (lead >= 0xC2 && lead <= 0xDF) return IsContinuation(byte(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const bool overlong = lead == 0xE0 && byte(1) < 0xA0;
        return !overlong && IsContinuation(byte(1)) && IsContinuation(byte(2)) ? 3 : 0;
    }
    return 0;
}

// The text up to its first zero byte, cut to kEngineTextRoom bytes without splitting a character.
std::string_view Bounded(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    if (text.size() <= kEngineTextRoom) return text;
    // A character is at most three bytes long: at most two of its bytes lie before the cut.
    size_t cut = kEngineTextRoom;
    for (int back = 0; back < 2 && IsContinuation(static_cast<uint8_t>(text[cut])); ++back) --cut;
    return text.substr(0, cut);
}

}  // namespace

bool IsModifiedUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharacterLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

EngineText::EngineText(std::string_view engineText) {
    const std::string_view text = Bounded(engineText);
    passedThrough_ = IsModifiedUtf8(text);
    size_t out = 0;
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (passedThrough_ || byte < 0x80) {
            utf_[out++] = c;
        } else {
            utf_[out++] = static_cast<char>(0xC0 | (byte >> 6));
            utf_[out++] = static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    utf_[out] = '\0';
}

}  // namespace vrx
