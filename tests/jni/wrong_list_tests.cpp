// A host class whose `list` field has another type: the list methods fail cleanly with a trace.
#include "bridge_test.h"
#include "captured_stderr.h"

namespace vrxtest {
namespace {

class WrongListFieldTest : public BridgeTest {};

TEST_F(WrongListFieldTest, TheListIsNotStoredAndNoExceptionIsLeft) {
    StartConnected();
    const CapturedStderr stderrText;
    EXPECT_FALSE(proc().Bool("nIdPhysicals", "(IZZ)Z", jint{0}, JNI_FALSE, JNI_FALSE));
    ExpectNoException();
    EXPECT_NE(stderrText.Text().find("java.lang.NoSuchFieldError"), std::string::npos);
    EXPECT_EQ(proc().Traces(),
              std::vector<std::string>{"JNI.putTagsIntoList(): Unable to find field 'list' of type [I."});
    proc().Disconnect();
}

}  // namespace
}  // namespace vrxtest
