// The Windows builds of the simulator and the bridge as the loader and a Windows JVM see them.
#include <windows.h>

#undef LoadLibrary
#undef FreeLibrary

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine_loader.h"
#include "platform.h"
#include "win32_support.h"

namespace vrxtest {
namespace {

std::string SimulatorPath() { return SimulatorDirectory() + "\\vrxeng32.dll"; }

std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(Win32LibraryTest, LoadsTheSimulatorAndFindsItsEntries) {
    void* library = vrx::platform::LoadLibrary(SimulatorPath().c_str());
    ASSERT_NE(library, nullptr);
    EXPECT_NE(vrx::platform::FindSymbol(library, "VRX_Engine"), nullptr);
    EXPECT_NE(vrx::platform::FindSymbol(library, "vrxsim_reset"), nullptr);
    EXPECT_EQ(vrx::platform::FindSymbol(library, "VRX_Engine_absent"), nullptr);
    vrx::platform::FreeLibrary(library);

    EXPECT_EQ(vrx::platform::LoadLibrary((SimulatorDirectory() + "\\absent.dll").c_str()), nullptr);
}

// The scan over the real PE file finds the record the library exports, and the magic occurs in
// the file only there.
TEST(Win32LibraryTest, TheSignatureScanFindsTheSimulatorsOwnRecord) {
    vrx::EngineSignature found;
    ASSERT_TRUE(vrx::FindEngineSignature(SimulatorPath().c_str(), found));
    EXPECT_TRUE(vrx::IsEngineVersionAccepted(found));

    void* library = vrx::platform::LoadLibrary(SimulatorPath().c_str());
    ASSERT_NE(library, nullptr);
    const auto* exported = static_cast<const uint8_t*>(vrx::platform::FindSymbol(library, "vrxsim_engine_signature"));
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(std::memcmp(found.bytes.data(), exported, found.bytes.size()), 0);
    vrx::platform::FreeLibrary(library);

    const std::vector<unsigned char> bytes = FileBytes(SimulatorPath());
    const std::string magic(std::begin(vrx::kSignatureMagic), std::end(vrx::kSignatureMagic));
    const std::string text(bytes.begin(), bytes.end());
    const size_t first = text.find(magic);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find(magic, first + 1), std::string::npos);
}

#if defined(__i386__)
// Calls entry(env, obj) the way a 32-bit Windows JVM calls a native method: two arguments pushed
// and nothing taken off afterwards, so the callee must pop them (__stdcall). Answers the callee's
// result and how many argument bytes it popped; the stack pointer is put back either way.
int32_t CallAsTheJvmDoes(void* entry, uint32_t& poppedBytes) {
    uint32_t before = 0;
    uint32_t after = 0;
    int32_t result = 0;
    asm volatile(
        "movl %%esp, %1\n\t"
        "pushl $0\n\t"
        "pushl $0\n\t"
        "call *%3\n\t"
        "movl %%esp, %2\n\t"
        "movl %1, %%esp\n\t"
        : "=a"(result), "=&S"(before), "=&D"(after)
        : "b"(entry)
        : "ecx", "edx", "memory", "cc");
    poppedBytes = 8 - (before - after);
    return result;
}
#endif

// nDisconnect needs no JNIEnv: with no engine bound it reaches the unbound entry and answers 0.
TEST(Win32LibraryTest, TheBridgeEntryPointsUseTheJvmCallingConvention) {
    void* bridge = vrx::platform::LoadLibrary(BridgePath().c_str());
    ASSERT_NE(bridge, nullptr);
    void* entry = vrx::platform::FindSymbol(bridge, "Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_nDisconnect");
    ASSERT_NE(entry, nullptr);
#if defined(__i386__)
    uint32_t popped = 0;
    EXPECT_EQ(CallAsTheJvmDoes(entry, popped), 0);
    EXPECT_EQ(popped, 8u) << "a native method must be __stdcall on 32-bit Windows";
#else
    // x86-64 has a single calling convention.
    using Native = int32_t (*)(void*, void*);
    EXPECT_EQ(reinterpret_cast<Native>(entry)(nullptr, nullptr), 0);
#endif
}

}  // namespace
}  // namespace vrxtest
