// A host class without the event callbacks: the poll ends with the lookup's exception pending for
// the caller, the log reader reports each record it cannot deliver on standard output and reads on.
#include "bridge_test.h"
#include "captured_stderr.h"

namespace vrxtest {
namespace {

using namespace msg;

class NoEventCallbackTest : public BridgeTest {};

TEST_F(NoEventCallbackTest, ThePollStopsAtTheMissingCallback) {
    StartConnected();
    EXPECT_EQ(proc().Int("nPollEngine", "(I)I", jint{256}), 0);
    EXPECT_TRUE(TakeException("java/lang/NoSuchMethodError"));
    EXPECT_EQ(sim().CallsOf(kIdLogicals).size(), 1u);
    EXPECT_TRUE(sim().CallsOf(kGetInfo).empty());
    proc().Disconnect();
}

TEST_F(NoEventCallbackTest, TheLogReaderReportsEachUndeliveredRecordAndReadsOn) {
    StartConnected();
    // A page of two type 5 records of len 4, then one of the end marker with the stop at 28.
    sim().RawReply(kReadLog, 256, {0, 0, 16, 0, 5, 0, 0, 4, 1, 2, 3, 4, 5, 0, 0, 4, 1, 2, 3, 4});
    sim().RawReply(kReadLog, 256, {0, 0, 12, 0, 1, 0, 0, 8, 0, 0, 0, 0, 28, 0, 0, 0});
    const CapturedStderr stderrText;
    testing::internal::CaptureStdout();
    EXPECT_EQ(proc().Long("nReadLog", "(IJII)J", jint{256}, jlong{0}, jint{0}, jint{0}), 28);
    const std::string printed = testing::internal::GetCapturedStdout();
    ExpectNoException();
    EXPECT_EQ(printed, "Caught exception: GetMethodID - newJniEvent.\nCaught exception: GetMethodID - newJniEvent.\n");
    EXPECT_NE(stderrText.Text().find("NoSuchMethodError: newJniRawEvent"), std::string::npos) << stderrText.Text();
    EXPECT_EQ(sim().CallsOf(kReadLogDone).size(), 1u);
    proc().Disconnect();
}

}  // namespace
}  // namespace vrxtest
