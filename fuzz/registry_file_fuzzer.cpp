// The registry file parser over arbitrary text, asked for the two values and keys the engine
// loader reads.
#include <string_view>

#include "posix/reg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using vrx::platform::FindRegistryString;
    using vrx::platform::HasRegistryKey;
    (void)FindRegistryString(
        text, "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vrxmgr.exe", "Path");
    (void)FindRegistryString(text, "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\vrxi2o", "ImagePath");
    (void)FindRegistryString(text, "HKEY_LOCAL_MACHINE\\Software\\X", "");
    (void)HasRegistryKey(text, "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\vrxi2o");
    return 0;
}
