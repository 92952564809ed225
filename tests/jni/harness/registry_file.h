// A temporary registry file for the POSIX platform layer, named by VRX_REGISTRY_FILE while the
// object lives.
#pragma once

#include <string>

namespace vrxtest {

class RegistryFile {
public:
    // The engine's application path; empty leaves it unregistered.
    explicit RegistryFile(const std::string& enginePath);
    ~RegistryFile();
    RegistryFile& WithDriver(const std::string& systemRoot, const std::string& imagePath);
    RegistryFile& WithText(const std::string& text);  // raw lines appended as they are
    void Write() const;
    const std::string& path() const { return path_; }

    static std::string Escape(const std::string& value);
    // The directory of the simulator library, registered by default.
    static std::string SimulatorDirectory();

private:
    std::string path_;
    std::string body_;
};

}  // namespace vrxtest
