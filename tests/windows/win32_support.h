// Helpers of the Windows suites: values put into the real registry with `reg import` from the
// same .reg format the POSIX layer reads, scratch files, and the files the build puts beside the
// test program.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrxtest {

inline constexpr const char* kAppPathKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vrxmgr.exe";
inline constexpr const char* kDriverKey = "System\\CurrentControlSet\\Services\\vrxi2o";

// The directory of the running test program, without a trailing backslash.
std::string ProgramDirectory();
// Where the build copied the simulator (vrxeng32.dll) and the bridge (vrxbridge.dll).
std::string SimulatorDirectory();
std::string BridgePath();
// A copy of windows\register-simulator.reg, the registration the project ships.
std::string ShippedRegistrationPath();
// A copy of the engine library fixture that has a signature but no VRX_Engine.
std::string NoEntryEngineDirectory();

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// An 81-byte signature record: the magic, then filler, with the version bytes 25 to 27 and the
// build date bytes 28 to 30 set.
std::vector<unsigned char> SignatureRecord(unsigned char major, char c1, char c2);

// Each test starts and ends without the keys the bridge reads (and the test's own key), and has a
// scratch directory of its own.
class WineRegistryTest : public testing::Test {
protected:
    static constexpr const char* kOwnKey = "Software\\VrxTest";

    void SetUp() override;
    void TearDown() override;

    // Imports string values into HKEY_LOCAL_MACHINE\key with `reg import` of a REGEDIT4 file.
    void ImportStrings(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values);
    // `reg import` of a .reg file.
    void ImportFile(const std::string& path);
    void RegisterEngineDirectory(const std::string& directory) { ImportStrings(kAppPathKey, {{"Path", directory}}); }
    void RegisterDriver(const std::string& imagePath) { ImportStrings(kDriverKey, {{"ImagePath", imagePath}}); }
    // A file under the system directory, removed by TearDown; `relative` starts with a backslash.
    void CreateSystemFile(const std::string& relative);

    std::string scratch_;  // scratch directory, no trailing backslash

private:
    void DeleteKeys();
    void Import(const std::string& text);

    std::vector<std::string> systemFiles_;
};

}  // namespace vrxtest
