// Engine texts made ready for NewStringUTF without a heap allocation: a text that is valid
// modified UTF-8 is kept as it is, any other is taken byte by byte as Latin-1, so Java never gets
// invalid input whatever bytes the engine sends.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vrx {

// The longest engine text the bridge converts (longer texts are cut at a character boundary).
inline constexpr size_t kEngineTextRoom = 256;

// True when `text` is valid modified UTF-8 without a zero byte: one-byte characters 01h-7Fh,
// two-byte characters (C0h 80h included, the modified form of U+0000) and three-byte characters
// (surrogates included, the modified form of characters above U+FFFF); never four-byte forms or
// overlong forms other than C0h 80h.
bool IsModifiedUtf8(std::string_view text);

// A zero-terminated modified UTF-8 copy of an engine text, held on the stack: every Latin-1 byte
// takes at most two bytes, plus the terminator.
class EngineText {
public:
    // The text up to its first zero byte, at most kEngineTextRoom bytes of it.
    explicit EngineText(std::string_view engineText);

    const char* c_str() const { return utf_.data(); }
    // True when the engine bytes were passed through unchanged.
    bool passedThrough() const { return passedThrough_; }

private:
    std::array<char, 2 * kEngineTextRoom + 1> utf_{};
    bool passedThrough_ = false;
};

}  // namespace vrx
