// The start-up steps without a JVM, on a registry file and scratch files.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine_loader.h"

namespace vrx {
namespace {

namespace fs = std::filesystem;

// Records the texts; the first failure text runs `onFailure`.
class RecordingReporter final : public StartupReporter {
public:
    explicit RecordingReporter(std::function<void()> onFailure) : onFailure_(std::move(onFailure)) {}
    void Trace(const char*) override {}
    void Log(const char* text, bool failure) override {
        logs.emplace_back(text, failure);
        if (failure && onFailure_) std::exchange(onFailure_, nullptr)();
    }
    void VersionMismatch(const char*) override {}

    std::vector<std::pair<std::string, bool>> logs;

private:
    std::function<void()> onFailure_;
};

TEST(LoadEngineTest, OneStartUpReadsTheRegistryOnce) {
    const fs::path directory = fs::temp_directory_path() / ("vrx-loader-" + std::to_string(getpid()));
    fs::create_directories(directory / "engine");
    fs::create_directories(directory / "windows" / "system32" / "drivers");
    std::ofstream(directory / "engine" / "vrxeng32.dll") << "no signature here";
    std::ofstream(directory / "windows" / "system32" / "drivers" / "vrxi2o.sys") << "driver";
    const fs::path registry = directory / "registry.reg";
    std::ofstream(registry)
        << "REGEDIT4\n\n"
        << "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vrxmgr.exe]\n"
        << "\"Path\"=\"" << (directory / "engine").string() << "\"\n\n"
        << "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\vrxi2o]\n"
        << "\"ImagePath\"=\"\\\\drivers\\\\vrxi2o.sys\"\n\n"
        << "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion]\n"
        << "\"SystemRoot\"=\"" << (directory / "windows").string() << "\"\n";
    setenv("VRX_REGISTRY_FILE", registry.c_str(), 1);

    // The registry goes away after the engine path was read: the driver probe that follows still
    // sees the registry of this start-up, and finds the driver.
    RecordingReporter reporter([&] { fs::remove(registry); });
    char path[kEnginePathRoom] = {};
    EXPECT_EQ(LoadEngine(path, reporter), 1);
    EXPECT_EQ(reporter.logs,
              (std::vector<std::pair<std::string, bool>>{{"Cannot find a valid Engine signature", true}}));

    unsetenv("VRX_REGISTRY_FILE");
    fs::remove_all(directory);
}

}  // namespace
}  // namespace vrx

#endif
