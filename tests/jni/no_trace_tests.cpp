// A host class without jniTrace: tracing stays silent and no result changes.
#include "bridge_test.h"

namespace vrxtest {
namespace {

class NoTraceCallbackTest : public BridgeTest {};

TEST_F(NoTraceCallbackTest, TracingIsSilentAndResultsStay) {
    EXPECT_EQ(proc().Init(true), 0);
    EXPECT_EQ(proc().LogLines().size(), 1u);
    ASSERT_TRUE(proc().Connect());
    sim().AddFault("message=23 status=0x80000002");
    EXPECT_FALSE(proc().Bool("nIdPhysicals", "(IZZ)Z", jint{0}, JNI_FALSE, JNI_FALSE));
    EXPECT_TRUE(proc().Bool("nIdPhysicals", "(IZZ)Z", jint{0}, JNI_FALSE, JNI_FALSE));
    EXPECT_TRUE(proc().Traces().empty());
    proc().Disconnect();
}

}  // namespace
}  // namespace vrxtest
