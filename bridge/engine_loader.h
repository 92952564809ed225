// Finding, checking and loading the engine library: the locate-check-load steps of start-up,
// apart from the Java side, so that they run (and are tested) without a JVM.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vrx {

// The 81-byte signature record of the engine library (in its file, starting with the magic) and
// of the driver (the replies of the signature messages).
struct EngineSignature {
    static constexpr size_t kSize = 81;
    std::array<uint8_t, kSize> bytes{};

    uint8_t major() const { return bytes[25]; }
    char versionChar1() const { return static_cast<char>(bytes[26]); }
    char versionChar2() const { return static_cast<char>(bytes[27]); }
    uint8_t buildMonth() const { return bytes[28]; }
    uint8_t buildDay() const { return bytes[29]; }
    unsigned buildYear() const { return bytes[30] + 1980u; }
};

inline constexpr char kSignatureMagic[] = {'v', 'R', 'x', 'S', 'i', 'G'};

// "%d.%c%c" of the major version and the two version characters, e.g. 3.7A. The text ends early
// where a version character is zero.
void FormatEngineVersion(const EngineSignature& signature, char* text, size_t room);

// Major version above 2 and a second version character that is a digit or, upper-cased, a letter.
bool IsEngineVersionAccepted(const EngineSignature& signature);

// Scans the file for the first magic and takes the 81 bytes that start there; bytes past the end
// of the file are zero.
bool FindEngineSignature(const char* path, EngineSignature& signature);

// 1 when the driver registered as the service vrxi2o has its file in place, else 2.
int ProbeDriver();

// Where the start-up steps send their texts (the Java side maps them to the trace callbacks).
class StartupReporter {
public:
    virtual ~StartupReporter() = default;
    virtual void Trace(const char* text) = 0;
    virtual void Log(const char* text, bool failure) = 0;
    virtual void VersionMismatch(const char* versionText) = 0;
};

inline constexpr size_t kEnginePathRoom = 255;

// Locates the engine through the registered application path, checks its signature and version,
// loads it and binds VRX_Engine. `path` is a zero-filled buffer of kEnginePathRoom bytes.
// 0 ready; 1 or 2 (from ProbeDriver) not loaded; 3 version rejected or entry missing.
int LoadEngine(char* path, StartupReporter& reporter);

}  // namespace vrx
