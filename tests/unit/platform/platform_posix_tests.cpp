// The POSIX stand-ins for the registry, the system directory, files and libraries.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform.h"

namespace vrx::platform {
namespace {

namespace fs = std::filesystem;

// Keys are opened without the root, while the sections below spell out HKEY_LOCAL_MACHINE.
const char* const kVrxKey = "Software\\Vrx";
const char* const kVrxSection = "[HKEY_LOCAL_MACHINE\\Software\\Vrx]\n";
const char* const kCurrentVersionSection = "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion]\n";

// The same path written the Windows way, as the bridge builds it.
std::string WithBackslashes(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// A scratch directory with a registry file that VRX_REGISTRY_FILE names while the test runs.
class PosixPlatformTest : public testing::Test {
protected:
    // The process id and test name keep tests that run at the same time out of each other's
    // directory. The registry file is only named here; until a test writes it, it does not exist.
    void SetUp() override {
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        directory_ = fs::temp_directory_path() / ("vrx-platform-" + std::to_string(getpid()) + "-" + test);
        fs::create_directories(directory_);
        registryFile_ = (directory_ / "registry.reg").string();
        setenv("VRX_REGISTRY_FILE", registryFile_.c_str(), 1);
    }

    void TearDown() override {
        unsetenv("VRX_REGISTRY_FILE");
        fs::remove_all(directory_);
    }

    // Each call replaces the whole registry, so a test must pass every section it still needs.
    void WriteRegistry(const std::string& body) const { WriteFile(registryFile_, "REGEDIT4\n\n" + body); }

    std::string WriteScratchFile(const std::string& name, const std::string& contents) const {
        const std::string path = (directory_ / name).string();
        WriteFile(path, contents);
        return path;
    }

    static void WriteFile(const std::string& path, const std::string& contents) {
        // The temporary stream is closed at the end of this statement, so the contents can be read
        // as soon as the call returns.
        std::ofstream(path, std::ios::binary) << contents;
    }

    fs::path directory_;
    std::string registryFile_;
};

TEST_F(PosixPlatformTest, OpenFindsKeysOfTheFileNamedByTheEnvironment) {
    WriteRegistry(std::string(kVrxSection) + "\"Path\"=\"/opt/vrx\"\n");
    RegistryKey key;
    EXPECT_TRUE(key.Open(kVrxKey));
    // Case and a trailing backslash do not matter to the lookup.
    EXPECT_TRUE(key.Open("SOFTWARE\\vrx\\"));
    EXPECT_FALSE(key.Open("Software\\Other"));

    unsetenv("VRX_REGISTRY_FILE");
    EXPECT_FALSE(key.Open(kVrxKey));
    // A variable that names an absent file fails just as an unset one does.
    setenv("VRX_REGISTRY_FILE", (directory_ / "missing.reg").c_str(), 1);
    EXPECT_FALSE(key.Open(kVrxKey));
}

TEST_F(PosixPlatformTest, QueryStringNeedsRoomForTheWholeValueAndTerminator) {
    WriteRegistry(std::string(kVrxSection) + "\"Path\"=\"/opt/vrx\"\n\"Count\"=dword:00000001\n");
    RegistryKey key;
    ASSERT_TRUE(key.Open(kVrxKey));
    // sizeof a literal includes the terminator, so this is 8 + 1 = 9, the smallest room that
    // works.
    const size_t fits = sizeof("/opt/vrx");

    char dest[32];
    EXPECT_TRUE(key.QueryString("Path", dest, fits));
    EXPECT_STREQ(dest, "/opt/vrx");

    for (const auto& [name, room] :
         {std::pair{"Path", fits - 1}, std::pair{"Count", sizeof dest}, std::pair{"Missing", sizeof dest}}) {
        // Filling the buffer first proves that a failed query itself writes the empty string;
        // otherwise the value left by an earlier call could mislead the check.
        std::fill(std::begin(dest), std::end(dest), 'x');
        EXPECT_FALSE(key.QueryString(name, dest, room)) << name;
        EXPECT_STREQ(dest, "") << name;
    }
}

TEST_F(PosixPlatformTest, QueryStringRereadsTheFileAndFailsOnAClosedKey) {
    WriteRegistry(std::string(kVrxSection) + "\"Path\"=\"/old\"\n");
    RegistryKey key;
    ASSERT_TRUE(key.Open(kVrxKey));
    // The key stays open across the rewrite, so /new can only come from a fresh read at query
    // time.
    WriteRegistry(std::string(kVrxSection) + "\"Path\"=\"/new\"\n");
    char dest[16];
    EXPECT_TRUE(key.QueryString("Path", dest, sizeof dest));
    EXPECT_STREQ(dest, "/new");

    key.Close();
    // A closed key and one that was never opened fail alike.
    EXPECT_FALSE(key.QueryString("Path", dest, sizeof dest));
    EXPECT_FALSE(RegistryKey().QueryString("Path", dest, sizeof dest));
}

TEST_F(PosixPlatformTest, ASnapshotReadsTheFileOnceForAllItsQueries) {
    WriteRegistry(std::string(kVrxSection) + "\"Path\"=\"/old\"\n" + kCurrentVersionSection +
                  "\"SystemRoot\"=\"/srv/old\"\n");
    char dest[64];
    {
        // While this object lives, key opens, queries and the system directory are answered from
        // the text it read. The block ends its life before the uncached check further down.
        const RegistrySnapshot snapshot;
        WriteRegistry(std::string(kVrxSection) + "\"Path\"=\"/new\"\n");
        const RegistrySnapshot inner;  // changes nothing
        RegistryKey key;
        ASSERT_TRUE(key.Open(kVrxKey));
        EXPECT_TRUE(key.QueryString("Path", dest, sizeof dest));
        EXPECT_STREQ(dest, "/old");
        EXPECT_TRUE(GetSystemDirectory(dest, sizeof dest));
        EXPECT_STREQ(dest, "/srv/old\\system32");
        // Even with the file gone, the open below succeeds from the snapshot.
        std::filesystem::remove(registryFile_);
        EXPECT_TRUE(key.Open(kVrxKey));
    }
    // Without a snapshot every query reads the file.
    EXPECT_FALSE(RegistryKey().Open(kVrxKey));

    // A registry that could not be read when the snapshot was taken stays unread.
    const RegistrySnapshot unread;
    // The file is now present and well formed, but the snapshot was taken while it was missing, so
    // the open still fails.
    WriteRegistry(std::string(kVrxSection));
    EXPECT_FALSE(RegistryKey().Open(kVrxKey));
}

TEST_F(PosixPlatformTest, ARegistryFromAPipeIsReadWhole) {
    ASSERT_EQ(mkfifo(registryFile_.c_str(), 0600), 0);
    // Longer than the first buffer for a file of unknown size.
    const std::string text = "REGEDIT4\n" + std::string(10000, ';') + "\n" + kVrxSection + "\"Path\"=\"/opt/vrx\"\n";
    // Opening a pipe for writing blocks until a reader opens it, so writing from this thread would
    // hang before the snapshot could read.
    std::thread writer([&] { std::ofstream(registryFile_, std::ios::binary) << text; });
    const RegistrySnapshot snapshot;  // the pipe can be read only once
    // Joined before the next ASSERT, because returning early with a joinable thread would
    // terminate the process.
    writer.join();
    RegistryKey key;
    ASSERT_TRUE(key.Open(kVrxKey));
    char dest[16];
    EXPECT_TRUE(key.QueryString("Path", dest, sizeof dest));
    EXPECT_STREQ(dest, "/opt/vrx");
}

TEST_F(PosixPlatformTest, HugeValuesAndFilesAreNotRead) {
    // The key can be opened since the file itself is acceptable; only the query fails, as 100000
    // characters do not fit in 260 bytes.
    WriteRegistry(std::string(kVrxSection) + "\"Path\"=\"" + std::string(100000, 'a') + "\"\n");
    RegistryKey key;
    ASSERT_TRUE(key.Open(kVrxKey));
    char dest[260];
    EXPECT_FALSE(key.QueryString("Path", dest, sizeof dest));
    EXPECT_STREQ(dest, "");

    // The 2097152 semicolons form one comment line, so the text is well formed and its size alone
    // makes the open fail.
    WriteRegistry(std::string(kVrxSection) + "\"Path\"=\"/opt/vrx\"\n" + std::string(2 << 20, ';'));
    EXPECT_FALSE(key.Open(kVrxKey));
}

TEST_F(PosixPlatformTest, SystemDirectoryIsSystemRootWithSystem32) {
    char dest[64];
    // The registry is readable here but has no SystemRoot, which must fail and leave an empty
    // string.
    WriteRegistry(std::string(kVrxSection));
    EXPECT_FALSE(GetSystemDirectory(dest, sizeof dest));
    EXPECT_STREQ(dest, "");

    WriteRegistry(std::string(kCurrentVersionSection) + "\"SystemRoot\"=\"/srv/win\"\n");
    // 8 characters of root, a backslash, 8 of system32 and the terminator make 18; one byte less
    // must fail without leaving a cut path.
    const size_t fits = sizeof("/srv/win\\system32");
    EXPECT_TRUE(GetSystemDirectory(dest, fits));
    EXPECT_STREQ(dest, "/srv/win\\system32");
    EXPECT_FALSE(GetSystemDirectory(dest, fits - 1));
    EXPECT_STREQ(dest, "");
}

TEST_F(PosixPlatformTest, FileExistsOnlyForRegularFiles) {
    const std::string file = WriteScratchFile("driver.sys", "x");
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_TRUE(FileExists(WithBackslashes(file).c_str()));
    EXPECT_FALSE(FileExists((directory_ / "absent.sys").c_str()));
    // A directory exists on disk but does not count as a file.
    EXPECT_FALSE(FileExists(directory_.c_str()));
}

TEST_F(PosixPlatformTest, ReadOnlyFileReadsSeeksAndEnds) {
    const std::string path = WriteScratchFile("engine.dll", "0123456789");
    ReadOnlyFile file;
    ASSERT_TRUE(file.Open(WithBackslashes(path).c_str()));
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // Asking for 16 bytes with 6 left gives a short read, and the next read returns 0 to mark the
    // end.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);

    // Seeking works even after the end was reached; from offset 7 of 10 bytes, 3 remain.
    ASSERT_TRUE(file.SeekFromStart(7));
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
}

TEST_F(PosixPlatformTest, ReadOnlyFileFailuresReadNothing) {
    ReadOnlyFile file;
    char buffer[4];
    // Nothing has been opened yet, so both reading and seeking must fail cleanly.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(file.SeekFromStart(0));
    EXPECT_FALSE(file.Open((directory_ / "absent.dll").c_str()));
    ASSERT_TRUE(file.Open(directory_.c_str()));  // a directory opens, but reading it fails
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
}

TEST(PosixLibraryTest, LoadsThroughAWindowsStylePathAndFindsSymbols) {
    void* library = LoadLibrary(WithBackslashes(VRX_PLATFORM_TEST_LIBRARY).c_str());
    // Stops the test here, so that a null handle is not used for the lookups.
    ASSERT_NE(library, nullptr);
    auto* answer = reinterpret_cast<int (*)()>(FindSymbol(library, "VrxPlatformTestAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(FindSymbol(library, "VRX_Engine"), nullptr);
    // Released last, because the answer pointer refers to code inside the library and must not be
    // called afterwards.
    FreeLibrary(library);
}

TEST(PosixLibraryTest, FailedLoadsGiveNoLibrary) {
    EXPECT_EQ(LoadLibrary("/nonexistent\\vrxeng32.dll"), nullptr);
    EXPECT_EQ(LoadLibrary(""), nullptr);
    // A null handle finds nothing, so the result of a failed load can be passed on to the lookup.
    EXPECT_EQ(FindSymbol(nullptr, "VRX_Engine"), nullptr);
}

}  // namespace
}  // namespace vrx::platform

#endif  // _WIN32
