// The bounded readers over engine records.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vrx
