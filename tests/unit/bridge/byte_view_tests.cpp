// The bounded readers and writers over engine records and SCSI data.
#include <gtest/gtest.h>

#include <array>

#include "byte_view.h"

namespace vrx {
namespace {

TEST(ByteViewTest, ReadsStayInsideTheView) {
    const uint8_t bytes[] = {'a', 'b', 'c', 0, 'd', 0x10, 0x20};
    const ByteView view(bytes, sizeof bytes);
    EXPECT_EQ(view.Text(0, 9), "abc");
    EXPECT_EQ(view.Text(4, 2), "d\x10");
    EXPECT_EQ(view.Text(5, 10), "\x10\x20");  // the view ends before the width
    EXPECT_EQ(view.Text(7, 3), "");
    EXPECT_EQ(view.U16(5), 0x2010);
    EXPECT_EQ(view.U16(6), 0x0020);
    EXPECT_EQ(view.U32(100), 0u);
}

TEST(ByteViewTest, EachWidthInBothByteOrders) {
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
    const ByteView view(bytes, sizeof bytes);
    EXPECT_EQ(view.U16(1), 0x0302u);
    EXPECT_EQ(view.U32(1), 0x05040302u);
    EXPECT_EQ(view.U64(1), 0x0908070605040302u);
    EXPECT_EQ(view.Be16(1), 0x0203u);
    EXPECT_EQ(view.Be24(1), 0x020304u);
    EXPECT_EQ(view.Be32(1), 0x02030405u);
    // A number that runs past the view takes zeros for the missing bytes, at either end.
    EXPECT_EQ(view.U32(7), 0x00000908u);
    EXPECT_EQ(view.Be32(7), 0x08090000u);
    EXPECT_EQ(view.U64(2), 0x0009080706050403u);
}

TEST(ByteViewTest, WritersPutEachOrderAndNothingOutsideTheBytes) {
    std::array<uint8_t, 6> bytes{};
    PutLe16(bytes, 0, 0x0102);
    PutLe32(bytes, 2, 0x03040506);
    EXPECT_EQ(bytes, (std::array<uint8_t, 6>{0x02, 0x01, 0x06, 0x05, 0x04, 0x03}));
    PutBe16(bytes, 1, 0xA1A2);
    EXPECT_EQ(bytes, (std::array<uint8_t, 6>{0x02, 0xA1, 0xA2, 0x05, 0x04, 0x03}));

    // Past the end only the bytes inside are written: the low bytes of a little-endian number, the
    // high byte of a big-endian one.
    std::array<uint8_t, 8> little{}, big{};
    PutLe32(std::span<uint8_t>(little.data(), 4), 2, 0x11223344);
    PutBe16(std::span<uint8_t>(big.data(), 4), 3, 0x7788);
    PutBe16(std::span<uint8_t>(big.data(), 4), 100, 0x7788);
    EXPECT_EQ(little, (std::array<uint8_t, 8>{0, 0, 0x44, 0x33, 0, 0, 0, 0}));
    EXPECT_EQ(big, (std::array<uint8_t, 8>{0, 0, 0, 0x77, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace vrx
