// The engine library's signature scan over an arbitrary file, then the version check and text of
// whatever record it finds.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine_loader.h"

namespace {

const std::string& ScanFile() {
    static const std::string path = [] {
        char name[] = "/tmp/vrx-signature-fuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        std::atexit([] { std::remove(ScanFile().c_str()); });
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(ScanFile().c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    vrx::EngineSignature signature;
    if (!vrx::FindEngineSignature(ScanFile().c_str(), signature)) return 0;
    char text[16];
    vrx::FormatEngineVersion(signature, text, sizeof text);
    (void)vrx::IsEngineVersionAccepted(signature);
    return 0;
}
