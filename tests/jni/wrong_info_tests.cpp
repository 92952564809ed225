// A host class whose devInfo and sysInfo fields have other types: nothing can be stored, so the
// methods answer false.
#include <functional>
#include <string>

#include "bridge_test.h"
#include "captured_stderr.h"

namespace vrxtest {
namespace {

class WrongInfoFieldTest : public BridgeTest {};

TEST_F(WrongInfoFieldTest, NoInformationIsStoredAndTheMethodsAnswerFalse) {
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
        const CapturedStderr stderrText;
        EXPECT_FALSE(c.call());
        ExpectNoException();
        const std::string missing =
            std::string("NoSuchFieldError: com.qel.sysmgt.raidmgr.dataproc.MarloDataProc.") + c.field;
        EXPECT_NE(stderrText.Text().find(missing), std::string::npos) << stderrText.Text();
        EXPECT_EQ(ObjectField(proc().get(), c.field, c.declaredSignature), nullptr);
    }
    proc().Disconnect();
}

}  // namespace
}  // namespace vrxtest
