#include "engine_loader.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine_connection.h"
#include "platform.h"

namespace vrx {
namespace {

constexpr const char* kAppPathKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vrxmgr.exe";
constexpr const char* kDriverKey = "System\\CurrentControlSet\\Services\\vrxi2o";
constexpr const char* kEngineFileSuffix = "\\vrxeng32.dll";
constexpr size_t kDriverPathRoom = 260;
constexpr size_t kSystemDirectoryRoom = 255;
constexpr size_t kScanBufferSize = 65000;
constexpr size_t kSmallestScanBuffer = 100;

// Appends `tail` to the text in `text`; false (text unchanged) when the result would not fit.
bool Append(char* text, size_t room, const char* tail) {
    const size_t used = std::strlen(text);
    const size_t extra = std::strlen(tail);
    if (used + extra >= room) return false;
    std::memcpy(text + used, tail, extra + 1);
    return true;
}

// Reads a registry string of HKEY_LOCAL_MACHINE\key into `value`.
bool ReadMachineString(const char* key, const char* name, char* value, size_t room) {
    platform::RegistryKey registryKey;
    return registryKey.Open(key) && registryKey.QueryString(name, value, room);
}

// The largest scan buffer that can be had: 65000 bytes, less 100 at a time, down to 100.
std::unique_ptr<uint8_t[]> ObtainScanBuffer(size_t& size) {
    for (size = kScanBufferSize; size >= kSmallestScanBuffer; size -= 100) {
        if (auto buffer = std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size])) return buffer;
    }
    return nullptr;
}

// Reads up to `n` bytes at `offset`, as many reads as the file gives; the rest of dest stays as is.
void ReadAt(platform::ReadOnlyFile& file, uint64_t offset, uint8_t* dest, size_t n) {
    if (!file.SeekFromStart(offset)) return;
    for (size_t done = 0; done < n;) {
        const size_t got = file.Read(dest + done, n - done);
        if (got == 0) return;
        done += got;
    }
}

}  // namespace

void FormatEngineVersion(const EngineSignature& signature, char* text, size_t room) {
    std::snprintf(text, room, "%d.%c%c", signature.major(), signature.versionChar1(), signature.versionChar2());
}

bool IsEngineVersionAccepted(const EngineSignature& signature) {
    const auto c = static_cast<unsigned char>(signature.versionChar2());
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return signature.major() > 2 && (digit || letter);
}

bool FindEngineSignature(const char* path, EngineSignature& signature) {
    size_t size = 0;
    const std::unique_ptr<uint8_t[]> buffer = ObtainScanBuffer(size);
    if (!buffer) return false;
    platform::ReadOnlyFile file;
    if (!file.Open(path)) return false;

    size_t matched = 0;
    uint64_t examined = 0;
    size_t got = 0;
    size_t end = 0;  // buffer position just past the magic
    do {
        got = file.Read(buffer.get(), size);
        for (end = 0; end < got && matched < sizeof kSignatureMagic; ++end, ++examined) {
            matched = buffer[end] == static_cast<uint8_t>(kSignatureMagic[matched]) ? matched + 1 : 0;
        }
    } while (got == size && matched < sizeof kSignatureMagic);
    if (matched < sizeof kSignatureMagic) return false;

    signature.bytes.fill(0);
    const bool recordInBuffer =
        end >= sizeof kSignatureMagic && got - (end - sizeof kSignatureMagic) >= EngineSignature::kSize;
    if (recordInBuffer) {
        std::memcpy(signature.bytes.data(), buffer.get() + end - sizeof kSignatureMagic, EngineSignature::kSize);
    } else {
        // The record runs past this read, or its magic began in the previous one: take it from
        // the file at the magic's offset.
        ReadAt(file, examined - sizeof kSignatureMagic, signature.bytes.data(), EngineSignature::kSize);
    }
    return true;
}

int ProbeDriver() {
    char imagePath[kDriverPathRoom] = {};
    if (!ReadMachineString(kDriverKey, "ImagePath", imagePath, sizeof imagePath)) return 2;
    char driverPath[kDriverPathRoom] = {};
    if (!platform::GetSystemDirectory(driverPath, kSystemDirectoryRoom)) return 2;
    // The image path follows the system directory directly, without a separator.
    if (!Append(driverPath, sizeof driverPath, imagePath)) return 2;
    return platform::FileExists(driverPath) ? 1 : 2;
}

int LoadEngine(char* path, StartupReporter& reporter) {
    // Every registry value of this start-up comes from one reading of the registry.
    const platform::RegistrySnapshot registry;
    if (!ReadMachineString(kAppPathKey, "Path", path, kEnginePathRoom)) return ProbeDriver();
    if (!Append(path, kEnginePathRoom, kEngineFileSuffix)) return ProbeDriver();

    EngineSignature signature;
    if (!FindEngineSignature(path, signature)) {
        reporter.Log("Cannot find a valid Engine signature", true);
        return ProbeDriver();
    }

    char version[32] = {};
    FormatEngineVersion(signature, version, sizeof version);
    char line[256];
    std::snprintf(line, sizeof line, "Engine Ver: %s - %d/%d/%d", version, signature.buildMonth(), signature.buildDay(),
                  signature.buildYear());
    reporter.Log(line, false);
    if (!IsEngineVersionAccepted(signature)) {
        reporter.Log("The Engine version is not valid for this plugin.", true);
        reporter.VersionMismatch(version);
        return 3;
    }
    reporter.Trace("Engine version is valid");

    void* library = platform::LoadLibrary(path);
    if (library == nullptr) {
        reporter.Log("Load of vrxeng32.dll failed!", true);
        return ProbeDriver();
    }
    auto* entry = reinterpret_cast<EngineEntry>(platform::FindSymbol(library, kEngineEntryName));
    if (entry == nullptr) {
        reporter.Log("Cannot bind VRX_Engine()", true);
        platform::FreeLibrary(library);
        return 3;
    }
    // The library stays loaded until the process ends.
    BindEngineEntry(entry);
    return 0;
}

}  // namespace vrx
