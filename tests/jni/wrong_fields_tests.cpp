// A host class whose `list`, `devInfo` and `sysInfo` fields have other types: the methods that
// store into them answer false, with the NoSuchFieldError described and cleared.
#include <functional>
#include <string>

#include "bridge_test.h"
#include "captured_stderr.h"

namespace vrxtest {
namespace {

// Calls native methods on a host object whose fields do not match the types they look up, and
// checks the answer and what is left behind. Each test connects first, since the calls run over a
// live connection, and opens the stderr capture before the call so that the described exception
// lands in it. It then expects false and no pending exception, and disconnects at the end.
class WrongFieldTest : public BridgeTest {};

TEST_F(WrongFieldTest, TheListIsNotStoredAndNoExceptionIsLeft) {
    StartConnected();
    const CapturedStderr stderrText;
    EXPECT_FALSE(proc().Bool("nIdPhysicals", "(IZZ)Z", jint{0}, JNI_FALSE, JNI_FALSE));
    ExpectNoException();
    EXPECT_NE(stderrText.Text().find("NoSuchFieldError: com.qel.sysmgt.raidmgr.dataproc.MarloDataProc.list"),
              std::string::npos);
    EXPECT_EQ(proc().Traces(),
              std::vector<std::string>{"JNI.putTagsIntoList(): Unable to find field 'list' of type [I."});
    proc().Disconnect();
}

TEST_F(WrongFieldTest, NoInformationIsStoredAndTheMethodsAnswerFalse) {
    StartConnected();
    struct Case {
        const char* field;
        const char* declaredSignature;
        std::function<bool()> call;
    } cases[] = {
        {"devInfo", "Ljava/lang/Object;", [&] { return proc().Bool("nGetDevInfo", "(I)Z", jint{257}); }},
        {"sysInfo", "Ljava/lang/String;", [&] { return proc().Bool("nGetSysInfo", "()Z"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A new capture for each case, so the text found for sysInfo cannot be the one printed for
        // devInfo.
        const CapturedStderr stderrText;
        EXPECT_FALSE(c.call());
        ExpectNoException();
        const std::string missing =
            std::string("NoSuchFieldError: com.qel.sysmgt.raidmgr.dataproc.MarloDataProc.") + c.field;
        EXPECT_NE(stderrText.Text().find(missing), std::string::npos) << stderrText.Text();
        // Read with the type the field really has; another signature would raise NoSuchFieldError
        // here too.
        EXPECT_EQ(ObjectField(proc().get(), c.field, c.declaredSignature), nullptr);
    }
    proc().Disconnect();
}

}  // namespace
}  // namespace vrxtest
