// Engine texts as they reach NewStringUTF: valid modified UTF-8 unchanged, anything else as Latin-1.
#include <gtest/gtest.h>

#include <string>

#include "engine_text.h"

namespace vrx {
namespace {

TEST(EngineTextTest, PassesModifiedUtf8ThroughAndTakesOtherBytesAsLatin1) {
    struct Case {
        const char* what;
        std::string engine, utf;
        bool passedThrough;
    } cases[] = {
        {"ASCII", "ST31200N", "ST31200N", true},
        {"UTF-8 name", "Z\xC3\xBCrich", "Z\xC3\xBCrich", true},
        {"ANSI name", "Z\xFCrich", "Z\xC3\xBCrich", false},
        {"three-byte character", "\xE2\x82\xAC 5", "\xE2\x82\xAC 5", true},
        {"modified U+0000", std::string("a\xC0\x80z"), std::string("a\xC0\x80z"), true},
        {"modified surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", "\xED\xA0\xBD\xED\xB8\x80", true},
        {"four-byte form", "\xF0\x9F\x98\x80", "\xC3\xB0\xC2\x9F\xC2\x98\xC2\x80", false},
        {"sequence cut by the end", "a\xC3", "a\xC3\x83", false},
        {"overlong two-byte form", "\xC1\xBF", "\xC3\x81\xC2\xBF", false},
        {"overlong three-byte form", "\xE0\x80\xAF", "\xC3\xA0\xC2\x80\xC2\xAF", false},
        {"lone continuation byte", "\x80", "\xC2\x80", false},
        {"ends at the first zero byte", std::string("AB\0\xFF", 4), "AB", true},
        {"empty", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EngineText text(c.engine);
        EXPECT_EQ(text.c_str(), c.utf);
        EXPECT_EQ(text.passedThrough(), c.passedThrough);
    }
}

TEST(EngineTextTest, LongTextsAreCutAtACharacterBoundary) {
    EXPECT_EQ(EngineText(std::string(300, 'a')).c_str(), std::string(kEngineTextRoom, 'a'));
    // The cut at 256 bytes would split the last character: it is left out whole.
    const std::string accentAtTheCut = std::string(kEngineTextRoom - 1, 'a') + "\xC3\xA9";
    const EngineText cut(accentAtTheCut);
    EXPECT_EQ(cut.c_str(), std::string(kEngineTextRoom - 1, 'a'));
    EXPECT_TRUE(cut.passedThrough());
    // Latin-1 at full length fills the buffer: two bytes for each of the 256.
    std::string latin1;
    for (size_t i = 0; i < kEngineTextRoom; ++i) latin1 += "\xC3\xA9";
    EXPECT_EQ(EngineText(std::string(300, '\xE9')).c_str(), latin1);
}

}  // namespace
}  // namespace vrx
