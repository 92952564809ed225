// The capture shim: a vrxeng32.dll that takes the vendor engine's place. It loads the real engine
// named in the registry, forwards every VRX_Engine call to it unchanged and appends each exchange to
// the capture file. It adds no behaviour: a call's status, reply and buffers are the real engine's.
#include "bridge/engine_buffer.h"
#include "bridge/engine_contract.h"
#include "capture_format.h"
#include "platform.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <exception>
#include <mutex>
#include <optional>
#include <string>

#if defined(_WIN32)
#define VRXCAPTURE_API extern "C" __declspec(dllexport)
#else
#define VRXCAPTURE_API extern "C" __attribute__((visibility("default")))
#endif

// Version 3.7A, as the simulator: the bridge checks the signature of the file it loads, which is
// this one. The magic occurs in the file only here.
extern "C" __attribute__((used)) const uint8_t vrxcapture_signature[81] = {
    'v', 'R', 'x', 'S', 'i', 'G', 'V', 'R', 'X', ' ', 'C', 'A', 'P', 'T', 'U',         'R',
    'E', ' ', 'S', 'H', 'I', 'M', 0,   0,   0,   3,   '7', 'A', 6,   14,  2024 - 1980,
};

VRXCAPTURE_API EngineStatus VRX_ENGINE_CALL VRX_Engine(uint32_t engineId, uint32_t message, uint32_t tag,
                                                       EngineBuffer* reply, EngineBuffer* input, uint32_t zero);

namespace {

using namespace vrx;

constexpr const char* kSettingsKey = "Software\\vrxbridge\\Capture";
constexpr size_t kPathRoom = 1024;
// Every call fails with the bridge's own failure value while the real engine cannot be had.
constexpr EngineStatus kNoEngine = kBridgeFailure;

// The bytes written into a buffer, input or reply: writeIndex bounded by the capacity.
std::string_view BytesOf(const EngineBuffer& buffer) {
    return {reinterpret_cast<const char*>(buffer.data), ReplyLength(buffer)};
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    char text[32] = "unknown";
    if (const std::tm* utc = std::gmtime(&now)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", utc);
    return text;
}

class Capture {
public:
    EngineStatus Call(uint32_t engineId, uint32_t message, uint32_t tag, EngineBuffer* reply,
                      EngineBuffer* input) noexcept {
        std::lock_guard<std::mutex> hold(lock_);
        if (!started_) Start();
        if (entry_ == nullptr) return kNoEngine;
        const uint64_t ms = Elapsed();
        // The input as the engine reads it, taken before the call.
        const std::optional<std::string> sent = CopyOf(input);
        const EngineStatus status = entry_(engineId, message, tag, reply, input, 0);
        capture::Exchange exchange{ms, engineId, message, tag, {}, status, {}};
        if (sent) exchange.input = *sent;
        if (reply != nullptr) exchange.reply = BytesOf(*reply);
        Record(exchange);
        return status;
    }

private:
    static std::optional<std::string> CopyOf(const EngineBuffer* buffer) noexcept {
        if (buffer == nullptr) return std::nullopt;
        try {
            return std::string(BytesOf(*buffer));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // A capture that cannot be recorded (memory) ends; the calls still pass to the engine.
    void Record(const capture::Exchange& exchange) noexcept {
        try {
            Append(capture::ExchangeLine(exchange));
        } catch (const std::exception&) {
            Complain("out of memory: the capture ends here");
            CloseFile();
        }
    }

    void CloseFile() noexcept {
        if (file_ != nullptr) std::fclose(file_);
        file_ = nullptr;
    }

    // Once, at the first call: the settings, the real engine, the capture file.
    void Start() noexcept {
        started_ = true;
        start_ = std::chrono::steady_clock::now();
        char enginePath[kPathRoom] = {};
        char filePath[kPathRoom] = {};
        platform::RegistryKey key;
        if (!key.Open(kSettingsKey) || !key.QueryString("Engine", enginePath, sizeof enginePath)) {
            Complain("no real engine configured: set \"Engine\" under HKEY_LOCAL_MACHINE\\%s", kSettingsKey);
            return;
        }
        if (!LoadEngine(enginePath)) return;
        if (!key.QueryString("File", filePath, sizeof filePath)) {
            Complain("no capture file configured: set \"File\" under HKEY_LOCAL_MACHINE\\%s; calls pass unrecorded",
                     kSettingsKey);
            return;
        }
        file_ = std::fopen(filePath, "ab");
        if (file_ == nullptr) {
            Complain("cannot open the capture file %s; calls pass unrecorded", filePath);
            return;
        }
        try {
            Append(capture::HeaderLine(UtcNow(), enginePath));
        } catch (const std::exception&) {
            Complain("out of memory: no capture");
            CloseFile();
        }
    }

    bool LoadEngine(const char* path) noexcept {
        void* library = platform::LoadLibrary(path);
        auto entry = library != nullptr ? reinterpret_cast<EngineEntry>(platform::FindSymbol(library, kEngineEntryName))
                                        : nullptr;
        if (entry == nullptr) {
            Complain("cannot load the real engine %s or its entry %s", path, kEngineEntryName);
        } else if (entry == &VRX_Engine) {
            Complain("the configured engine %s is this capture shim itself", path);
            entry = nullptr;
        }
        if (entry == nullptr && library != nullptr) platform::FreeLibrary(library);
        entry_ = entry;
        return entry_ != nullptr;
    }

    uint64_t Elapsed() const noexcept {
        const auto elapsed = std::chrono::steady_clock::now() - start_;
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

    // Each line is flushed at once, so a capture ends at the last whole exchange whatever ends the process.
    void Append(const std::string& line) {
        if (file_ == nullptr) return;
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fflush(file_);
    }

    [[gnu::format(printf, 1, 2)]] static void Complain(const char* format, ...) noexcept {
        std::va_list args;
        va_start(args, format);
        std::fprintf(stderr, "vrxcapture: ");
        std::vfprintf(stderr, format, args);
        std::fprintf(stderr, "\n");
        va_end(args);
    }

    std::mutex lock_;
    bool started_ = false;
    EngineEntry entry_ = nullptr;
    std::FILE* file_ = nullptr;
    std::chrono::steady_clock::time_point start_;
};

Capture& TheCapture() {
    static Capture capture;
    return capture;
}

}  // namespace

VRXCAPTURE_API EngineStatus VRX_ENGINE_CALL VRX_Engine(uint32_t engineId, uint32_t message, uint32_t tag,
                                                       EngineBuffer* reply, EngineBuffer* input, uint32_t) {
    return TheCapture().Call(engineId, message, tag, reply, input);
}
