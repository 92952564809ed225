// The Win32 side of the platform layer against wine's real registry, system directory and files.
#include <windows.h>

#undef GetSystemDirectory

#include <string>

#include "platform.h"
#include "win32_support.h"

namespace vrxtest {
namespace {

using vrx::platform::RegistryKey;

class Win32PlatformTest : public WineRegistryTest {};

std::string QueryString(const char* key, const char* name, size_t room = 255) {
    RegistryKey registryKey;
    if (!registryKey.Open(key)) return "<no key>";
    std::string value(room, 'x');
    if (!registryKey.QueryString(name, value.data(), room))
        return value[0] == '\0' ? "<failed>" : "<failed, dest not empty>";
    return value.c_str();
}

TEST_F(Win32PlatformTest, ReadsTheImportedValuesTheBridgeUses) {
    RegisterEngineDirectory("C:\\Program Files\\VRX Manager\\");
    RegisterDriver("\\drivers\\vrxi2o.sys");
    EXPECT_EQ(QueryString(kAppPathKey, "Path"), "C:\\Program Files\\VRX Manager\\");
    EXPECT_EQ(QueryString(kDriverKey, "ImagePath"), "\\drivers\\vrxi2o.sys");
    // Key and value names compare without regard to case, as the POSIX layer does it.
    EXPECT_EQ(QueryString("SOFTWARE\\microsoft\\Windows\\CurrentVersion\\APP PATHS\\VRXMGR.EXE", "path"),
              "C:\\Program Files\\VRX Manager\\");
}

TEST_F(Win32PlatformTest, TheShippedSimulatorRegistrationImports) {
    ImportFile(ShippedRegistrationPath());
    EXPECT_EQ(QueryString(kAppPathKey, "Path"), "C:\\vrxsim");
}

TEST_F(Win32PlatformTest, AbsentKeysAndValuesFail) {
    ImportStrings(kOwnKey, {{"Present", "yes"}});
    EXPECT_EQ(QueryString("Software\\VrxTest\\Absent", "Present"), "<no key>");
    EXPECT_EQ(QueryString(kOwnKey, "Absent"), "<failed>");
    RegistryKey closed;
    char value[8] = "x";
    EXPECT_FALSE(closed.QueryString("Present", value, sizeof value));
}

// RegQueryValueExA answers ERROR_MORE_DATA for a value without room for its terminator: no part
// of it reaches the caller.
TEST_F(Win32PlatformTest, AValueLargerThanTheRoomFailsWhole) {
    ImportStrings(kOwnKey, {{"Eight", "abcdefgh"}});
    struct Case {
        size_t room;
        const char* expected;
    } cases[] = {{9, "abcdefgh"}, {8, "<failed>"}, {1, "<failed>"}, {255, "abcdefgh"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        EXPECT_EQ(QueryString(kOwnKey, "Eight", c.room), c.expected);
    }
}

TEST_F(Win32PlatformTest, SystemDirectoryAndTheDriverFileProbe) {
    char expected[MAX_PATH] = {};
    ASSERT_NE(GetSystemDirectoryA(expected, sizeof expected), 0u);
    char directory[255] = {};
    ASSERT_TRUE(vrx::platform::GetSystemDirectory(directory, sizeof directory));
    EXPECT_STREQ(directory, expected);
    char tooSmall[4] = "x";
    EXPECT_FALSE(vrx::platform::GetSystemDirectory(tooSmall, sizeof tooSmall));
    EXPECT_STREQ(tooSmall, "");

    // The image path follows the system directory without a separator of its own.
    CreateSystemFile("\\drivers\\vrxtest_present.sys");
    EXPECT_TRUE(vrx::platform::FileExists((std::string(directory) + "\\drivers\\vrxtest_present.sys").c_str()));
    EXPECT_FALSE(vrx::platform::FileExists((std::string(directory) + "\\drivers\\vrxtest_absent.sys").c_str()));
    EXPECT_FALSE(vrx::platform::FileExists((std::string(directory) + "drivers\\vrxtest_present.sys").c_str()));
}

}  // namespace
}  // namespace vrxtest
