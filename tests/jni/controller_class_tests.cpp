// nGetHbaInfo with a BatteryInfo class that has no "()V" constructor: every class is looked up
// before anything is stored, so the call fails without a trace and leaves the caller's fields alone.
#include "controller_test.h"

namespace vrxtest {
namespace {

class MissingConstructorTest : public ControllerTest {};

TEST_F(MissingConstructorTest, NothingIsStoredAndNothingMoreIsAsked) {
    EXPECT_FALSE(GetHbaInfo(kOlder));  // even a controller without battery needs the class
    EXPECT_TRUE(TakeException("java/lang/NoSuchMethodError"));
    EXPECT_FALSE(StoredHba().present());
    EXPECT_FALSE(StoredBuses().present());
    EXPECT_FALSE(StoredBattery().present());
    EXPECT_TRUE(proc().Traces().empty());
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{msg::kGetMemoryBanks, msg::kGetInfo}));
}

}  // namespace
}  // namespace vrxtest
