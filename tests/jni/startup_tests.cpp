// nInit, nConnect, nDisconnect and the trace channels, through the JVM and the simulator.
#include <filesystem>
#include <fstream>
#include <vector>

#include "bridge_test.h"

namespace vrxtest {
namespace {

namespace fs = std::filesystem;
using LogLines = std::vector<std::pair<std::string, bool>>;

// A directory holding a file named vrxeng32.dll with the given bytes.
class EngineDirectory {
public:
    // The path depends only on the process id, so test processes running side by side don't
    // collide, but two objects alive in one process would share one directory and the first
    // destructor would empty it for both.
    explicit EngineDirectory(const std::vector<uint8_t>& bytes)
        : path_(fs::temp_directory_path() / ("vrx-engine-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before a test lets the bridge open it.
        std::ofstream(path_ / "vrxeng32.dll", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~EngineDirectory() { fs::remove_all(path_); }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

// Builds 300 filler bytes with a version record inside: the marker at offset 100, the version at
// 125 to 127 and the date after it. The bytes carry a signature but are no loadable library, so a
// test can get past the version check and still see the load fail.
std::vector<uint8_t> SignatureFile(uint8_t major, char c1, char c2) {
    std::vector<uint8_t> bytes(300, 0x5A);
    const uint8_t magic[] = {'v', 'R', 'x', 'S', 'i', 'G'};
    std::copy(std::begin(magic), std::end(magic), bytes.begin() + 100);
    bytes[125] = major;
    bytes[126] = static_cast<uint8_t>(c1);
    bytes[127] = static_cast<uint8_t>(c2);
    bytes[128] = 12;  // month, day, year - 1980
    bytes[129] = 24;
    // The year byte counts from 1980: 46 gives 2026, so the three bytes read as 12/24/2026 in the
    // log lines expected below.
    bytes[130] = 46;
    return bytes;
}

class StartupTest : public BridgeTest {};

TEST_F(StartupTest, InitLoadsTheSimulatorAndReportsItsVersion) {
    EXPECT_EQ(proc().Init(true), 0);
    const LogLines lines = proc().LogLines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test. Only the
    // major version is fixed; the rest of the simulator's version may change.
    EXPECT_EQ(lines[0].first.rfind("Engine Ver: 3.", 0), 0u) << lines[0].first;
    EXPECT_FALSE(lines[0].second);
    EXPECT_EQ(proc().Traces(), std::vector<std::string>{"Engine version is valid"});
    EXPECT_TRUE(proc().VersionMismatches().empty());
}

// Init's argument switches the trace channel alone; the version line still arrives through the log
// channel.
TEST_F(StartupTest, TracingOffStillDeliversTheLog) {
    EXPECT_EQ(proc().Init(false), 0);
    EXPECT_TRUE(proc().Traces().empty());
    EXPECT_EQ(proc().LogLines().size(), 1u);
}

TEST_F(StartupTest, APathEndingInABackslashStillFindsTheEngine) {
    RegistryFile registry(RegistryFile::SimulatorDirectory() + "\\");
    EXPECT_EQ(proc().Init(true), 0);
}

// None of the cases finds an engine library, so the result depends on the driver probe: 1 when the
// registered driver file exists, 2 when it doesn't or when no usable path can be formed.
TEST_F(StartupTest, WithoutARegisteredEngineTheResultTellsWhetherTheDriverIsThere) {
    const fs::path root = fs::temp_directory_path() / ("vrx-root-" + std::to_string(::getpid()));
    fs::create_directories(root / "system32" / "drivers");
    // The image path \drivers\vrxi2o.sys in the cases has to resolve to this file below system32.
    std::ofstream(root / "system32" / "drivers" / "vrxi2o.sys") << "driver";
    struct Case {
        const char* what;
        std::string enginePath;
        std::string imagePath;
        int result;
    } cases[] = {
        {"nothing registered", "", "", 2},
        {"driver registered and present", "", "\\drivers\\vrxi2o.sys", 1},
        {"driver registered, file absent", "", "\\drivers\\absent.sys", 2},
        {"engine path too long", std::string(250, 'p'), "\\drivers\\vrxi2o.sys", 1},
        {"system directory and image path too long", "", "\\" + std::string(250, 'd'), 2},
        {"engine directory without the library", root.string(), "\\drivers\\vrxi2o.sys", 1},
    };
    // The checks in the loop are not fatal, so one failing case neither hides the later ones nor
    // skips the removal of the directory.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegistryFile registry(c.enginePath);
        // An empty image path leaves the driver unregistered, which differs from registering a
        // path whose file is absent, although both give 2.
        if (!c.imagePath.empty()) registry.WithDriver(root.string(), c.imagePath);
        proc().ClearRecords();
        EXPECT_EQ(proc().Init(true), c.result);
    }
    fs::remove_all(root);
}

TEST_F(StartupTest, AFileWithoutSignatureIsReportedAndProbesTheDriver) {
    // Every byte equals the marker's first letter, so the search meets a possible start at each
    // position and must still end without a match.
    EngineDirectory directory(std::vector<uint8_t>(5000, 'v'));
    RegistryFile registry(directory.path());
    // No driver is registered here, so the probe after the failed search ends in 2, as in the
    // "nothing registered" case above.
    EXPECT_EQ(proc().Init(true), 2);
    EXPECT_EQ(proc().LogLines(), (LogLines{{"Cannot find a valid Engine signature", true}}));
}

TEST_F(StartupTest, ARejectedVersionIsReportedAndNotLoaded) {
    // The version text is the major number, a dot and then the two characters as they are: 2, '.',
    // '5' gives "2..5", while 3, '7', 'b' further down gives "3.7b".
    EngineDirectory directory(SignatureFile(2, '.', '5'));
    RegistryFile registry(directory.path());
    EXPECT_EQ(proc().Init(true), 3);
    EXPECT_EQ(proc().LogLines(), (LogLines{{"Engine Ver: 2..5 - 12/24/2026", false},
                                           {"The Engine version is not valid for this plugin.", true}}));
    EXPECT_EQ(proc().VersionMismatches(), std::vector<std::string>{"2..5"});
    // The "Engine version is valid" trace is missing, which shows that the version was turned down
    // before any load was tried.
    EXPECT_TRUE(proc().Traces().empty());
}

TEST_F(StartupTest, ALibraryThatDoesNotLoadProbesTheDriver) {
    // Major version 3 passes the check, so the trace appears and the load is tried; it fails
    // because the file holds only filler and a signature.
    EngineDirectory directory(SignatureFile(3, '7', 'b'));
    RegistryFile registry(directory.path());
    EXPECT_EQ(proc().Init(true), 2);
    EXPECT_EQ(proc().LogLines(),
              (LogLines{{"Engine Ver: 3.7b - 12/24/2026", false}, {"Load of vrxeng32.dll failed!", true}}));
    EXPECT_EQ(proc().Traces(), std::vector<std::string>{"Engine version is valid"});
}

TEST_F(StartupTest, ALibraryWithoutTheEntryIsRejected) {
    RegistryFile registry(VRX_NO_ENTRY_ENGINE_DIR);
    // A library that loads but lacks the entry gives 3, like a rejected version; one that doesn't
    // load at all goes on to the driver probe.
    EXPECT_EQ(proc().Init(true), 3);
    const LogLines lines = proc().LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], (std::pair<std::string, bool>{"Cannot bind VRX_Engine()", true}));
}

class ConnectionTest : public BridgeTest {
protected:
    // The base class has to prepare the bridge before Init can run. If Init fails, the fatal
    // assertion keeps the test body from running.
    void SetUp() override {
        BridgeTest::SetUp();
        ASSERT_EQ(proc().Init(true), 0);
        // Drops the version line and the trace from Init, because the tests compare the complete
        // log with the lines they cause themselves.
        proc().ClearRecords();
    }
};

TEST_F(ConnectionTest, ConnectTakesTheEngineIdAndRescans) {
    ASSERT_TRUE(proc().Connect());
    const auto calls = sim().Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].message, msg::kConnect);
    EXPECT_EQ(calls[0].tag, 0u);
    EXPECT_EQ(calls[0].input, (std::vector<uint8_t>{1, 0}));
    ASSERT_GE(calls[0].reply.size(), 8u);
    // The engine id is the reply's second 32-bit word, low byte first: bytes 78 56 34 12 at
    // offsets 4 to 7 would give 12345678h.
    const uint32_t id = calls[0].reply[4] | calls[0].reply[5] << 8 | calls[0].reply[6] << 16 | calls[0].reply[7] << 24;
    EXPECT_NE(id, 0u);
    EXPECT_EQ(calls[1].message, msg::kIoScanSystem);
    EXPECT_EQ(calls[1].engineId, id);
    EXPECT_TRUE(calls[1].input.empty());
    EXPECT_TRUE(proc().LogLines().empty());

    // Connecting again speaks with the current id and takes the new one.
    ASSERT_TRUE(proc().Connect());
    // A successful connect sends two messages, so index 2 is the connect message of the second
    // round.
    EXPECT_EQ(sim().Calls()[2].engineId, id);
    proc().Disconnect();
}

TEST_F(ConnectionTest, AWrongConnectWordDisconnects) {
    // The message itself succeeds, but the first reply word is 3; the 5 after it stands where the
    // id is read. The logged 0x80000000 therefore comes from the bridge and not from the engine's
    // status, which is 0.
    sim().AddFault("message=16 status=0 reply=hex:0300000005000000");
    EXPECT_FALSE(proc().Connect());
    EXPECT_EQ(proc().LogLines(), (LogLines{{"Cannot connect to Engine: eng.Connect failed, rtn = 0x80000000", true}}));
    EXPECT_EQ(sim().CallsOf(msg::kDisconnect).size(), 1u);
    EXPECT_TRUE(sim().CallsOf(msg::kIoScanSystem).empty());
}

TEST_F(ConnectionTest, AFailingConnectIsReported) {
    sim().AddFault("message=16 status=0x80000011");
    EXPECT_FALSE(proc().Connect());
    EXPECT_EQ(proc().LogLines(), (LogLines{{"Cannot connect to Engine: eng.Connect failed, rtn = 0x80000011", true}}));
    // A connect message that failed opened no connection, so nothing is sent to end one. This
    // differs from the wrong word above, where the engine had accepted the message.
    EXPECT_TRUE(sim().CallsOf(msg::kDisconnect).empty());
}

TEST_F(ConnectionTest, AFailingRescanDisconnects) {
    sim().AddFault("message=20 status=7");
    EXPECT_FALSE(proc().Connect());
    EXPECT_EQ(proc().LogLines(), (LogLines{{"Cannot connect to Engine: MSG_IO_SCAN_SYSTEM failed, rtn = 0x7", true}}));
    // Exactly one disconnect must have gone out by itself before the explicit one below adds a
    // second to the log.
    ASSERT_EQ(sim().CallsOf(msg::kDisconnect).size(), 1u);
    // The id is gone: the next message goes out with engine id 0.
    proc().Disconnect();
    EXPECT_EQ(sim().CallsOf(msg::kDisconnect).back().engineId, 0u);
}

TEST_F(ConnectionTest, DisconnectWithoutAConnectionStillSendsTheMessage) {
    EXPECT_EQ(proc().Disconnect(), 0);
    const auto calls = sim().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, msg::kDisconnect);
    EXPECT_EQ(calls[0].tag, 0u);
    EXPECT_EQ(calls[0].engineId, 0u);
}

TEST_F(ConnectionTest, DisconnectEndsTheConnection) {
    ASSERT_TRUE(proc().Connect());
    // The id has to be read before disconnecting, as the simulator reports 0 afterwards.
    const uint32_t id = sim().EngineId();
    proc().Disconnect();
    EXPECT_EQ(sim().CallsOf(msg::kDisconnect).back().engineId, id);
    EXPECT_EQ(sim().EngineId(), 0u);
}

// Runs without the fixture because it needs a Proc of another Java class, so it registers the
// simulator and resets it by itself before Init.
TEST(TraceCallbackTest, AnExceptionFromTheCallbackIsClearedAndTheMethodGoesOn) {
    RegistryFile registry(RegistryFile::SimulatorDirectory());
    Simulator::Get().Reset();
    Proc proc("vrxtest/ThrowingTraceProc");
    EXPECT_EQ(proc.Init(true), 0);
    // An exception left pending would upset the JNI calls that follow, so the bridge must have
    // cleared it before returning.
    ExpectNoException();
    EXPECT_EQ(proc.Traces(), std::vector<std::string>{"Engine version is valid"});
    ASSERT_TRUE(proc.Connect());
    // Each failure text reaches the callback although the one before it threw.
    Simulator::Get().AddFault("message=23 count=2 status=0x80000002");
    EXPECT_FALSE(proc.Bool("nIdPhysicals", "(IZZ)Z", jint{0}, JNI_FALSE, JNI_FALSE));
    EXPECT_FALSE(proc.Bool("nIdPhysicals", "(IZZ)Z", jint{0}, JNI_FALSE, JNI_FALSE));
    ExpectNoException();
    // One text from Init and one from each of the two failing calls: 1 + 2 = 3.
    EXPECT_EQ(proc.Traces().size(), 3u);
    proc.Disconnect();
}

}  // namespace
}  // namespace vrxtest
