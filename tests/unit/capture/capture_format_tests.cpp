// The capture file's lines, byte for byte: other tools and the simulator read them.
#include "capture_format.h"

#include <gtest/gtest.h>

namespace {

using vrx::capture::Exchange;

TEST(CaptureFormatTest, TheHeaderEscapesTheEnginePath) {
    EXPECT_EQ(vrx::capture::HeaderLine("2026-12-23T16:30:00Z", "C:\\Vendor \"A\"\\vrxeng32.dll\t"),
              "{\"format\":\"vrxcapture\",\"version\":1,\"started\":\"2026-12-23T16:30:00Z\","
              "\"engine\":\"C:\\\\Vendor \\\"A\\\"\\\\vrxeng32.dll\\u0009\"}\n");
}

TEST(CaptureFormatTest, AnExchangeCarriesItsBytesAsHexAndMissingBuffersAsNull) {
    // The explicit length keeps the zero bytes; built from the literal alone, the string would end
    // before the first of them.
    const std::string input("\x01\x00", 2);
    const std::string reply("\x04\x00\x00\x00\xff\x5e", 6);
    EXPECT_EQ(vrx::capture::ExchangeLine(Exchange{12, 0x5E510001, 16, 0, input, 0, reply}),
              "{\"ms\":12,\"engineId\":1582366721,\"message\":16,\"tag\":0,\"input\":\"0100\",\"status\":0,"
              "\"reply\":\"04000000ff5e\"}\n");
    // Values with the top bit set must print unsigned: 0x80000106 is 2147483910.
    EXPECT_EQ(vrx::capture::ExchangeLine(Exchange{0, 0, 70, 0xFFFFFFFF, std::nullopt, 0x80000106, std::nullopt}),
              "{\"ms\":0,\"engineId\":0,\"message\":70,\"tag\":4294967295,\"input\":null,\"status\":2147483910,"
              "\"reply\":null}\n");
}

}  // namespace
