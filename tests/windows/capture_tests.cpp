// The capture shim under wine: the bridge's loader takes it for the engine, and every exchange it
// forwards to the simulator stands in the capture file as the simulator logged it.
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine_connection.h"
#include "engine_loader.h"
#include "vrxsim.h"
#include "win32_support.h"

namespace vrxtest {
namespace {

// Checks the capture shim end to end by comparing its file with the simulator's own call log. The
// registry names the shim's directory as the engine's, and this key tells the shim which library
// to forward to and which file to write. The test loads the engine, makes a short connection
// through it, then reads the log from the simulator instance the shim loaded and matches it with
// the file line by line.
constexpr const char* kCaptureKey = "Software\\vrxbridge\\Capture";

class SilentReporter final : public vrx::StartupReporter {
public:
    void Trace(const char*) override {}
    void Log(const char*, bool) override {}
    void VersionMismatch(const char*) override {}
};

// Two lower-case digits a byte, high half first: 0xAF gives "af", and length 0 gives an empty
// string. The case matters because the result is searched for as text.
std::string Hex(const uint8_t* bytes, uint32_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint32_t i = 0; i < length; ++i) {
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return hex;
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

class Win32CaptureTest : public WineRegistryTest {
protected:
    void TearDown() override {
        // Removes the test's own key before the base class tears down its part.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCaptureKey);
        WineRegistryTest::TearDown();
    }
};

TEST_F(Win32CaptureTest, RecordsEveryExchangeTheSimulatorSaw) {
    const std::string simulatorPath = SimulatorDirectory() + "\\vrxeng32.dll";
    const std::string capturePath = scratch_ + "\\capture.jsonl";
    RegisterEngineDirectory(ProgramDirectory() + "\\capture");
    // Both values must be in place before LoadEngine brings in the shim.
    ImportStrings(kCaptureKey, {{"Engine", simulatorPath}, {"File", capturePath}});
    SilentReporter reporter;
    char enginePath[vrx::kEnginePathRoom] = {};
    ASSERT_EQ(vrx::LoadEngine(enginePath, reporter), 0);

    vrx::EngineConnection connection(1024, 1024);
    ASSERT_EQ(connection.Connect(4, 1, 0, true), 0u);
    connection.Reset();
    ASSERT_EQ(connection.SendForTags(MSG_ID_PHYSICALS, 0), 0u);
    connection.Disconnect();

    // GetModuleHandleA finds only modules already loaded in this process, so null means the
    // simulator was not loaded. It also gives access to the same instance, whose log holds these
    // calls.
    const HMODULE simulator = GetModuleHandleA(simulatorPath.c_str());
    ASSERT_NE(simulator, nullptr) << "the shim did not load the simulator";
    auto* count = reinterpret_cast<decltype(vrxsim_call_count)*>(
        reinterpret_cast<void*>(GetProcAddress(simulator, "vrxsim_call_count")));
    auto* at = reinterpret_cast<decltype(vrxsim_call_at)*>(
        reinterpret_cast<void*>(GetProcAddress(simulator, "vrxsim_call_at")));
    const std::vector<std::string> lines = Lines(capturePath);
    // The first line is the file's header, so call i stands on line i + 1.
    ASSERT_EQ(lines.size(), 1 + count());
    EXPECT_EQ(lines[0].rfind("{\"format\":\"vrxcapture\",\"version\":1,", 0), 0u) << lines[0];
    for (size_t i = 0; i < count(); ++i) {
        SCOPED_TRACE(i);
        VrxSimCall call{};
        ASSERT_TRUE(at(i, &call));
        const std::string& line = lines[i + 1];
        // The commas on both sides make the number match whole, so 12 is not found inside 123.
        EXPECT_NE(line.find(",\"message\":" + std::to_string(call.message) + ","), std::string::npos) << line;
        EXPECT_NE(line.find("\"input\":\"" + Hex(call.input, call.inputLength) + "\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"status\":" + std::to_string(call.status) + ","), std::string::npos) << line;
        // The closing quote and brace require the complete reply, as the last field of the line.
        EXPECT_NE(line.find("\"reply\":\"" + Hex(call.reply, call.replyLength) + "\"}"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace vrxtest
