// What the bridge does before nInit has bound an engine. Its own binary: these tests need a
// process in which nInit has not run yet.
#include "bridge_test.h"

namespace vrxtest {
namespace {

TEST(BeforeInitTest, ConnectReachesTheUnboundEntry) {
    Proc proc;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(proc.Connect());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "VRX_Engine called before initialized\n");
    const auto lines = proc.LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "Cannot connect to Engine: eng.Connect failed, rtn = 0x24");
    // Tracing is off until nInit turns it on.
    EXPECT_FALSE(proc.Bool("nIdPhysicals", "(IZZ)Z", jint{0}, JNI_FALSE, JNI_FALSE));
    EXPECT_TRUE(proc.Traces().empty());
    ExpectNoException();
}

}  // namespace
}  // namespace vrxtest
