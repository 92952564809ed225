/*
 * Collects registry text in memory and rewrites the whole file after each addition, so a reader of
 * the file named by VRX_REGISTRY_FILE finds every section added so far.
 */
#include "registry_file.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vrxtest {

// The process ID in the name keeps test processes running in parallel apart. Two objects in one
// process would share the file and the variable, so only one should live at a time.
RegistryFile::RegistryFile(const std::string& enginePath)
    : path_((std::filesystem::temp_directory_path() / ("vrx-test-" + std::to_string(getpid()) + ".reg")).string()) {
    if (!enginePath.empty()) {
        body_ += "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vrxmgr.exe]\n";
        body_ += "\"Path\"=\"" + Escape(enginePath) + "\"\n\n";
    }
    Write();
    setenv("VRX_REGISTRY_FILE", path_.c_str(), 1);
}

RegistryFile::~RegistryFile() {
    unsetenv("VRX_REGISTRY_FILE");
    std::filesystem::remove(path_);
}

RegistryFile& RegistryFile::WithDriver(const std::string& systemRoot, const std::string& imagePath) {
    body_ += "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion]\n";
    body_ += "\"SystemRoot\"=\"" + Escape(systemRoot) + "\"\n\n";
    body_ += "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\vrxi2o]\n";
    body_ += "\"ImagePath\"=\"" + Escape(imagePath) + "\"\n\n";
    Write();
    return *this;
}

RegistryFile& RegistryFile::WithText(const std::string& text) {
    body_ += text;
    Write();
    return *this;
}

// Opening truncates the file, and the temporary stream closes at the end of the statement, so the
// text is written out on return.
void RegistryFile::Write() const { std::ofstream(path_) << "REGEDIT4\n\n" << body_; }

std::string RegistryFile::Escape(const std::string& value) {
    std::string escaped;
    for (const char c : value) {
        // C:\vrx becomes C:\\vrx.
        if (c == '\\' || c == '"') escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

std::string RegistryFile::SimulatorDirectory() {
    return std::filesystem::path(VRX_SIMULATOR_PATH).parent_path().string();
}

}  // namespace vrxtest
