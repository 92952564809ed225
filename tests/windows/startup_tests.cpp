// Start-up under wine: LoadEngine's results 0 to 3 against the real registry and loader, then
// engine round trips through the transport with the loaded simulator.
#include <windows.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine_connection.h"
#include "engine_loader.h"
#include "vrxsim.h"
#include "win32_support.h"

namespace vrxtest {
namespace {

// Copies each text into a std::string as it arrives, so tests can compare the texts after
// LoadEngine returns without relying on the lifetime of the pointers passed in.
class RecordingReporter final : public vrx::StartupReporter {
public:
    void Trace(const char* text) override { traces.emplace_back(text); }
    void Log(const char* text, bool failure) override { logs.emplace_back(text, failure); }
    void VersionMismatch(const char* versionText) override { mismatches.emplace_back(versionText); }

    // The texts logged as failures.
    std::vector<std::string> Failures() const {
        std::vector<std::string> failures;
        for (const auto& [text, failure] : logs) {
            if (failure) failures.push_back(text);
        }
        return failures;
    }

    std::vector<std::string> traces;
    std::vector<std::pair<std::string, bool>> logs;
    std::vector<std::string> mismatches;
};

class Win32StartupTest : public WineRegistryTest {
protected:
    // The path buffer starts zeroed and is dropped on return; a test judges the run by the result
    // code and by what reporter_ collected.
    int LoadEngine() {
        char path[vrx::kEnginePathRoom] = {};
        return vrx::LoadEngine(path, reporter_);
    }

    // A directory holding a file named vrxeng32.dll with these bytes.
    std::string EngineFileDirectory(const std::vector<unsigned char>& bytes) {
        // The file goes into scratch_, so a second call in the same test replaces the first file.
        WriteBytes(scratch_ + "\\vrxeng32.dll", bytes);
        return scratch_;
    }

    // GoogleTest builds a new fixture object for each test, so the recorded texts belong to one
    // test only.
    RecordingReporter reporter_;
};

enum class Engine { Simulator, Unregistered, NoFile, RejectedVersion, NotALibrary, NoEntry };
enum class Driver { None, FilePresent, FileAbsent };

struct StartupCase {
    const char* what;
    Engine engine;
    Driver driver;
    int result;
    // Compared whole and in order; an empty list means that nothing may be logged as a failure.
    std::vector<std::string> failures;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.what; }

class LoadEngineResultTest : public Win32StartupTest, public testing::WithParamInterface<StartupCase> {
protected:
    std::string EngineDirectory(Engine engine) {
        std::vector<unsigned char> record = SignatureRecord(3, '7', 'A');
        switch (engine) {
            case Engine::Simulator: return SimulatorDirectory();
            case Engine::NoEntry: return NoEntryEngineDirectory();
            // Nothing has been written to scratch_ at this point, so the registered directory
            // exists but holds no vrxeng32.dll.
            case Engine::NoFile: return scratch_;
            case Engine::RejectedVersion: return EngineFileDirectory(SignatureRecord(2, '4', '5'));
            case Engine::NotALibrary:
                // Eight bytes go in front, which moves the magic from offset 0 to offset 8. The
                // case expects the load failure and not the missing signature, so the record has
                // to be found away from the start of the file.
                record.insert(record.begin(), {'n', 'o', 't', ' ', 'a', ' ', 'P', 'E'});
                return EngineFileDirectory(record);
            case Engine::Unregistered: break;
        }
        return {};
    }

    void Register(Driver driver) {
        if (driver == Driver::None) return;
        RegisterDriver("\\drivers\\vrxtest_i2o.sys");
        // FileAbsent leaves only the registry value behind. The table expects that to give 2, the
        // same result as no driver registration at all.
        if (driver == Driver::FilePresent) CreateSystemFile("\\drivers\\vrxtest_i2o.sys");
    }
};

TEST_P(LoadEngineResultTest, ResultAndFailureTexts) {
    const StartupCase& c = GetParam();
    // Unregistered leaves the key absent, as SetUp deleted it, instead of registering an empty
    // path.
    if (c.engine != Engine::Unregistered) RegisterEngineDirectory(EngineDirectory(c.engine));
    Register(c.driver);
    EXPECT_EQ(LoadEngine(), c.result);
    EXPECT_EQ(reporter_.Failures(), c.failures);
}

const std::string kNoSignature = "Cannot find a valid Engine signature";
const std::string kLoadFailed = "Load of vrxeng32.dll failed!";

// Where the engine is unregistered, missing or not loadable, the driver decides the result: 1 if
// its file exists, 2 if not. A rejected version or a missing entry point gives 3 even with the
// driver file present, and the simulator gives 0 without any driver.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadEngineResultTest,
    testing::Values(
        StartupCase{"simulator", Engine::Simulator, Driver::None, 0, {}},
        StartupCase{"unregistered with driver", Engine::Unregistered, Driver::FilePresent, 1, {}},
        StartupCase{"unregistered without driver", Engine::Unregistered, Driver::None, 2, {}},
        StartupCase{"unregistered, driver file absent", Engine::Unregistered, Driver::FileAbsent, 2, {}},
        StartupCase{"no engine file", Engine::NoFile, Driver::FilePresent, 1, {kNoSignature}},
        StartupCase{"rejected version",
                    Engine::RejectedVersion,
                    Driver::FilePresent,
                    3,
                    {"The Engine version is not valid for this plugin."}},
        StartupCase{"not a library", Engine::NotALibrary, Driver::None, 2, {kLoadFailed}},
        StartupCase{"not a library, with driver", Engine::NotALibrary, Driver::FilePresent, 1, {kLoadFailed}},
        StartupCase{"no VRX_Engine", Engine::NoEntry, Driver::FilePresent, 3, {"Cannot bind VRX_Engine()"}}),
    [](const testing::TestParamInfo<StartupCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and the names must stay
        // unique after the replacement: "not a library, with driver" becomes
        // "not_a_library__with_driver". The cast matters because isalnum is undefined for negative
        // char values.
        std::string name = info.param.what;
        for (char& ch : name) {
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(Win32StartupTest, ARejectedVersionIsReportedWithItsText) {
    RegisterEngineDirectory(EngineFileDirectory(SignatureRecord(2, '4', '5')));
    EXPECT_EQ(LoadEngine(), 3);
    ASSERT_FALSE(reporter_.logs.empty());
    // The text comes from the record's bytes: 2, '4', '5' give 2.45, and 12, 22, 46 give
    // 12/22/2026, the year being 1980 + 46. This line comes first and is not flagged as a failure.
    EXPECT_EQ(reporter_.logs.front(), std::make_pair(std::string("Engine Ver: 2.45 - 12/22/2026"), false));
    EXPECT_EQ(reporter_.mismatches, std::vector<std::string>{"2.45"});
    EXPECT_TRUE(reporter_.traces.empty());
}

// The simulator's control API, from the library the bridge loaded.
struct Simulator {
    // GetModuleHandleA finds only a module that is already loaded and adds no reference to it. The
    // handle is therefore null before a successful LoadEngine, and there is nothing to free here.
    explicit Simulator(const std::string& path) : library(GetModuleHandleA(path.c_str())) {}
    template <typename F>
    F* Entry(const char* name) const {
        // F is a function type that callers take with decltype from the simulator's declarations,
        // so the pointer keeps the declared signature.
        return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    }
    HMODULE library;
};

// The simulator's call log, oldest first.
std::vector<VrxSimCall> CallsOf(const Simulator& simulator) {
    auto* count = simulator.Entry<decltype(vrxsim_call_count)>("vrxsim_call_count");
    auto* at = simulator.Entry<decltype(vrxsim_call_at)>("vrxsim_call_at");
    // The vector is sized from the count first, because the loop has each record written into an
    // existing element.
    std::vector<VrxSimCall> calls(count());
    for (size_t i = 0; i < calls.size(); ++i) at(i, &calls[i]);
    return calls;
}

TEST_F(Win32StartupTest, RoundTripsWithTheLoadedSimulator) {
    RegisterEngineDirectory(SimulatorDirectory());
    // Everything below needs the loaded library, so the test stops here on any other result.
    ASSERT_EQ(LoadEngine(), 0);
    EXPECT_EQ(reporter_.traces, std::vector<std::string>{"Engine version is valid"});
    const Simulator simulator(SimulatorDirectory() + "\\vrxeng32.dll");
    ASSERT_NE(simulator.library, nullptr);
    // Equal addresses show that the bridge bound the export of this very module and not one from
    // another copy.
    EXPECT_EQ(reinterpret_cast<void*>(vrx::BoundEngineEntry()),
              reinterpret_cast<void*>(GetProcAddress(simulator.library, "VRX_Engine")));

    vrx::EngineConnection connection(1024, 1024);
    ASSERT_EQ(connection.Connect(4, 1, 0, true), 0u);
    EXPECT_EQ(connection.connectWord(), 4u);
    EXPECT_NE(connection.engineId(), 0u);
    EXPECT_EQ(connection.engineId(), simulator.Entry<decltype(vrxsim_engine_id)>("vrxsim_engine_id")());

    EXPECT_EQ(connection.Send(MSG_IO_SCAN_SYSTEM, 0), 0u);
    connection.Reset();
    ASSERT_EQ(connection.SendForTags(MSG_ID_PHYSICALS, 256), 0u);
    // Kept before Disconnect, which resets the connection's id to 0; the check of the call log
    // still needs the old value.
    const uint32_t engineId = connection.engineId();
    connection.Disconnect();
    EXPECT_EQ(connection.engineId(), 0u);
    EXPECT_EQ(simulator.Entry<decltype(vrxsim_engine_id)>("vrxsim_engine_id")(), 0u);

    const std::vector<VrxSimCall> calls = CallsOf(simulator);
    // Connect, the two sends and Disconnect account for the four calls, so Reset must not reach
    // the engine.
    ASSERT_EQ(calls.size(), 4u);
    const uint32_t messages[] = {MSG_CONNECT, MSG_IO_SCAN_SYSTEM, MSG_ID_PHYSICALS, MSG_DISCONNECT};
    // The connect message carries id 0 because no id has been assigned yet; the later messages
    // carry the assigned one.
    const uint32_t ids[] = {0, engineId, engineId, engineId};
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].message, messages[i]);
        EXPECT_EQ(calls[i].engineId, ids[i]);
    }
    EXPECT_EQ(std::vector<uint8_t>(calls[0].input, calls[0].input + calls[0].inputLength),
              (std::vector<uint8_t>{1, 0}));

    // The list holds the entries of the reply the engine wrote, in order.
    const VrxSimCall& list = calls[2];
    // Read after Disconnect, so the tag list has to outlive the connection.
    const vrx::TagList& tags = connection.tags();
    // Without this check an empty list would pass the loop without comparing anything, and At(0)
    // below would have no entry.
    ASSERT_GT(tags.count(), 0);
    ASSERT_EQ(tags.count(), list.replyLength / vrx::TagList::kEntrySize);
    for (uint16_t i = 0; i < tags.count(); ++i) {
        const uint8_t* entry = list.reply + i * vrx::TagList::kEntrySize;
        // An entry stores its tag in bytes 0 to 3 and aux in bytes 4 and 5, low byte first: 1, 1,
        // 0, 0 reads as 1 + 256 = 257. The top byte is widened to uint32_t because shifting a
        // promoted int by 24 would overflow from 0x80 up.
        EXPECT_EQ(tags.At(i)->tag, entry[0] | entry[1] << 8 | entry[2] << 16 | uint32_t{entry[3]} << 24);
        EXPECT_EQ(tags.At(i)->aux, entry[4] | entry[5] << 8);
    }
    EXPECT_EQ(tags.At(0)->tag, 257u);
}

}  // namespace
}  // namespace vrxtest
