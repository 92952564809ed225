// The engine library's signature scan over an arbitrary file, then the version check and text of
// whatever record it finds. The file lives in memory (memfd) and is rewritten for each input: a file
// on disk truncated and written again is flushed at every close, which held the run to a few
// hundred inputs a second.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine_loader.h"

namespace {

struct ScanFile {
    int fd;
    std::string path;  // opened by the scan as any other file
};

const ScanFile& File() {
    static const ScanFile file = [] {
        const int fd = memfd_create("vrx-signature-fuzz", 0);
        if (fd < 0) std::abort();
        return ScanFile{fd, "/proc/self/fd/" + std::to_string(fd)};
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScanFile& file = File();
    if (ftruncate(file.fd, 0) != 0) std::abort();
    if (size != 0 && pwrite(file.fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    vrx::EngineSignature signature;
    if (!vrx::FindEngineSignature(file.path.c_str(), signature)) return 0;
    char text[16];
    vrx::FormatEngineVersion(signature, text, sizeof text);
    (void)vrx::IsEngineVersionAccepted(signature);
    return 0;
}
