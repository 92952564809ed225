// The signature scan over library files and the version rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine_loader.h"

namespace vrx {
namespace {

// Checks the search for the signature record in files written for the purpose, then the version
// rules on signatures built in memory. In the file tests, Record makes the record,
// FileWithRecordAt puts filler around it, Write stores the bytes and returns the path to scan, and
// TearDown deletes the file. The offsets that should fall on the edge between two reads are
// computed from this constant, so they test that edge only while it equals the scanner's read
// size.
constexpr size_t kScanBuffer = 65000;

// The pattern runs from 0x40 to 0x71 and repeats, so it never contains 'v' (0x76), the first byte
// of the magic, and cannot start a false match. The magic and the version bytes 25 to 27 are laid
// over it afterwards; the other order would wipe them out.
std::vector<uint8_t> Record(uint8_t major, char c1, char c2) {
    std::vector<uint8_t> record(EngineSignature::kSize);
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(0x40 + i % 50);
    std::copy(std::begin(kSignatureMagic), std::end(kSignatureMagic), record.begin());
    record[25] = major;
    record[26] = static_cast<uint8_t>(c1);
    record[27] = static_cast<uint8_t>(c2);
    return record;
}

class SignatureFileTest : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is flushed and closed before the path is returned and
    // scanned. Each call replaces the content of the call before.
    std::string Write(const std::vector<uint8_t>& bytes) {
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path_.string();
    }
    void TearDown() override { std::filesystem::remove(path_); }

    // File bytes: `before` filler bytes, the record, `after` filler bytes.
    std::vector<uint8_t> FileWithRecordAt(size_t before, size_t after, const std::vector<uint8_t>& record) {
        std::vector<uint8_t> bytes(before, 0x11);
        bytes.insert(bytes.end(), record.begin(), record.end());
        bytes.insert(bytes.end(), after, 0x22);
        return bytes;
    }

    // The test's name is part of the path, so tests of this fixture that run at the same time do
    // not share a file.
    std::filesystem::path path_ =
        std::filesystem::temp_directory_path() /
        ("vrx-signature-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SignatureFileTest, FindsTheRecordWhereverItLies) {
    const auto record = Record(3, '7', 'A');
    // The magic has six bytes. At kScanBuffer - 3 half of it lies in each read; at - 6 it fits
    // exactly and everything behind it comes from the second read; at - 40 the magic and version
    // are in the first read and the tail is in the next.
    struct Case {
        const char* what;
        size_t before;
    } cases[] = {
        {"at the start of the file", 0},
        {"in the middle of the first read", 3000},
        {"ending past the first read", kScanBuffer - 40},
        {"with its magic split over two reads", kScanBuffer - 3},
        {"with its magic ending the first read", kScanBuffer - 6},
        {"in the second read", kScanBuffer + 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineSignature found;
        ASSERT_TRUE(FindEngineSignature(Write(FileWithRecordAt(c.before, 500, record)).c_str(), found));
        EXPECT_EQ(std::vector<uint8_t>(found.bytes.begin(), found.bytes.end()), record);
    }
}

TEST_F(SignatureFileTest, BytesPastTheEndOfTheFileAreZero) {
    auto bytes = FileWithRecordAt(100, 0, Record(3, '7', 'A'));
    // The cut leaves the record's first 31 bytes, so index 30 still holds the pattern and the
    // indexes from 31 up to the last, 80, must read as zero.
    bytes.resize(bytes.size() - 50);
    EngineSignature found;
    ASSERT_TRUE(FindEngineSignature(Write(bytes).c_str(), found));
    EXPECT_EQ(found.major(), 3);
    EXPECT_EQ(found.bytes[30], 0x40 + 30 % 50);
    EXPECT_EQ(found.bytes[31], 0);
    EXPECT_EQ(found.bytes[80], 0);
}

TEST_F(SignatureFileTest, TakesTheFirstMagic) {
    auto bytes = FileWithRecordAt(10, 0, Record(3, '1', 'B'));
    const auto second = FileWithRecordAt(10, 10, Record(4, '2', 'C'));
    bytes.insert(bytes.end(), second.begin(), second.end());
    EngineSignature found;
    ASSERT_TRUE(FindEngineSignature(Write(bytes).c_str(), found));
    EXPECT_EQ(found.major(), 3);
}

TEST_F(SignatureFileTest, MissesAMagicRightAfterAPartialOne) {
    // "vRvRxSiG": the third byte breaks the first partial match and is not tried as a new start.
    std::vector<uint8_t> bytes = {'v', 'R'};
    const auto record = Record(3, '7', 'A');
    bytes.insert(bytes.end(), record.begin(), record.end());
    EngineSignature found;
    EXPECT_FALSE(FindEngineSignature(Write(bytes).c_str(), found));
}

TEST_F(SignatureFileTest, NoMagicOrNoFileIsNotFound) {
    EngineSignature found;
    // More than three full reads of the magic's first letter: partial matches throughout and none
    // completed.
    EXPECT_FALSE(FindEngineSignature(Write(std::vector<uint8_t>(200000, 'v')).c_str(), found));
    EXPECT_FALSE(FindEngineSignature(Write({}).c_str(), found));
    EXPECT_FALSE(FindEngineSignature((path_.string() + "-absent").c_str(), found));
}

EngineSignature Signature(uint8_t major, uint8_t c1, uint8_t c2) {
    EngineSignature signature;
    signature.bytes[25] = major;
    signature.bytes[26] = c1;
    signature.bytes[27] = c2;
    return signature;
}

TEST(EngineVersionTest, AcceptsMajorAboveTwoWithALetterOrDigit) {
    // The refused characters include neighbours of the accepted ranges: '[' follows 'Z' directly.
    // A zero as the last character also ends the printed text, giving "3.7".
    struct Case {
        uint8_t major, c1, c2;
        bool accepted;
        const char* text;
    } cases[] = {
        {2, '.', '5', false, "2..5"}, {3, '7', 'A', true, "3.7A"},     {3, '7', 'b', true, "3.7b"},
        {3, '7', '0', true, "3.70"},  {3, '7', 'z', true, "3.7z"},     {3, '7', 0, false, "3.7"},
        {3, '7', '!', false, "3.7!"}, {3, '7', '[', false, "3.7["},    {3, '7', 0xC1, false, nullptr},
        {0, '9', '9', false, "0.99"}, {255, 'Z', 'Z', true, "255.ZZ"},
    };
    for (const Case& c : cases) {
        const EngineSignature signature = Signature(c.major, c.c1, c.c2);
        // Cast to int because a uint8_t would be printed as a character.
        EXPECT_EQ(IsEngineVersionAccepted(signature), c.accepted) << int(c.major) << " " << int(c.c2);
        // A null text marks a case that is checked for acceptance alone.
        if (c.text == nullptr) continue;
        char text[32] = {};
        FormatEngineVersion(signature, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

}  // namespace
}  // namespace vrx
