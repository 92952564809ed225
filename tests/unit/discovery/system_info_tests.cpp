// The operating system's name from the system information record's flags.
#include <gtest/gtest.h>

#include "system_info.h"

namespace vrx {
namespace {

// The first four values hold two flags each, so they pin the order of the tests, which is not
// numeric: 0x4, 0x80000, 0x20000000, 0x01000000, then 0x2000.
TEST(SystemInfoTest, TheFirstFlagInOrderNamesTheSystem) {
    EXPECT_STREQ(OperatingSystemName(0x00080004), "Windows NT");
    EXPECT_STREQ(OperatingSystemName(0x20080000), "Windows 95");
    EXPECT_STREQ(OperatingSystemName(0x21000000), "Windows 98");
    EXPECT_STREQ(OperatingSystemName(0x01002000), "Linux");
    EXPECT_STREQ(OperatingSystemName(0x00002000), "Solaris");
    EXPECT_STREQ(OperatingSystemName(0x00000800), "UnixWare");
    EXPECT_STREQ(OperatingSystemName(0), "Unknown OS");
    // Bits that name no system fall through to the default, as zero does.
    EXPECT_STREQ(OperatingSystemName(0x40000001), "Unknown OS");
}

}  // namespace
}  // namespace vrx
