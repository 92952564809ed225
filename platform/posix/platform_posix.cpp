// POSIX stand-ins for the Windows services: the registry is a registry export file named by
// VRX_REGISTRY_FILE, and paths are Windows-style with '\' taken as '/'.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform.h"
#include "reg_file.h"

namespace vrx::platform {
namespace {

constexpr const char* kRegistryFileVariable = "VRX_REGISTRY_FILE";
// A registry file is a few lines; the cap keeps a wrong or hostile file from exhausting memory.
constexpr size_t kMaxRegistryFileBytes = size_t{1} << 20;
constexpr std::string_view kRootKey = "HKEY_LOCAL_MACHINE\\";
constexpr std::string_view kSystemRootKey = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion";
constexpr std::string_view kSystemDirectoryBelowRoot = "\\system32";

std::string PosixPath(const char* windowsPath) {
    std::string path(windowsPath != nullptr ? windowsPath : "");
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

int OpenReadOnly(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// read(2) retried when a signal interrupts it; -1 on error.
ssize_t ReadRetrying(int fd, void* dest, size_t n) {
    n = std::min<size_t>(n, std::numeric_limits<ssize_t>::max());
    ssize_t got;
    do {
        got = ::read(fd, dest, n);
    } while (got < 0 && errno == EINTR);
    return got;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The whole file, or nothing when it cannot be read or is larger than maxBytes.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes) {
    const FileDescriptor file(OpenReadOnly(path));
    if (file.get() < 0) return std::nullopt;
    std::string text(maxBytes + 1, '\0');  // one byte more tells a file that is too large
    size_t size = 0;
    while (size < text.size()) {
        const ssize_t got = ReadRetrying(file.get(), text.data() + size, text.size() - size);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        size += static_cast<size_t>(got);
    }
    if (size > maxBytes) return std::nullopt;
    text.resize(size);
    return text;
}

std::optional<std::string> ReadRegistryFile() {
    const char* path = std::getenv(kRegistryFileVariable);
    if (path == nullptr || *path == '\0') return std::nullopt;
    return ReadWholeFile(path, kMaxRegistryFileBytes);
}

// A failed query leaves an empty string in dest, as the header promises.
bool FailWithEmpty(char* dest, size_t room) {
    if (room > 0) dest[0] = '\0';
    return false;
}

// As the registry does it: the whole text with its terminator, never a part of it.
bool CopyWithTerminator(std::string_view text, char* dest, size_t room) {
    if (text.size() >= room) return FailWithEmpty(dest, room);
    std::memcpy(dest, text.data(), text.size());
    dest[text.size()] = '\0';
    return true;
}

const std::string& KeyPathOf(void* handle) { return *static_cast<const std::string*>(handle); }

}  // namespace

RegistryKey::~RegistryKey() { Close(); }

bool RegistryKey::Open(const char* subKey) {
    Close();
    const std::string keyPath = std::string(kRootKey) + (subKey != nullptr ? subKey : "");
    const std::optional<std::string> file = ReadRegistryFile();
    if (!file || !HasRegistryKey(*file, keyPath)) return false;
    handle_ = new std::string(keyPath);
    return true;
}

bool RegistryKey::QueryString(const char* name, char* dest, size_t room) const {
    if (handle_ == nullptr) return FailWithEmpty(dest, room);
    const std::optional<std::string> file = ReadRegistryFile();
    if (!file) return FailWithEmpty(dest, room);
    const std::optional<std::string> value = FindRegistryString(*file, KeyPathOf(handle_), name != nullptr ? name : "");
    if (!value) return FailWithEmpty(dest, room);
    return CopyWithTerminator(*value, dest, room);
}

void RegistryKey::Close() {
    delete static_cast<std::string*>(handle_);
    handle_ = nullptr;
}

bool GetSystemDirectory(char* dest, size_t room) {
    const std::optional<std::string> file = ReadRegistryFile();
    if (!file) return FailWithEmpty(dest, room);
    const std::optional<std::string> systemRoot = FindRegistryString(*file, kSystemRootKey, "SystemRoot");
    if (!systemRoot) return FailWithEmpty(dest, room);
    return CopyWithTerminator(*systemRoot + std::string(kSystemDirectoryBelowRoot), dest, room);
}

// Like CreateFileA without FILE_FLAG_BACKUP_SEMANTICS, a directory does not count.
bool FileExists(const char* path) {
    struct stat status {};
    return ::stat(PosixPath(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool ReadOnlyFile::Open(const char* path) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = OpenReadOnly(PosixPath(path));
    return fd_ >= 0;
}

size_t ReadOnlyFile::Read(void* dest, size_t n) {
    if (fd_ < 0) return 0;
    const ssize_t got = ReadRetrying(fd_, dest, n);
    return got > 0 ? static_cast<size_t>(got) : 0;
}

bool ReadOnlyFile::SeekFromStart(uint64_t offset) {
    if (fd_ < 0 || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return false;
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

void* LoadLibrary(const char* path) {
    // dlopen("") would hand out the main program; LoadLibraryExA("") fails.
    if (path == nullptr || *path == '\0') return nullptr;
    return ::dlopen(PosixPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindSymbol(void* library, const char* name) { return library != nullptr ? ::dlsym(library, name) : nullptr; }

void FreeLibrary(void* library) {
    if (library != nullptr) ::dlclose(library);
}

void SleepMilliseconds(uint32_t ms) {
    timespec remaining{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

}  // namespace vrx::platform
