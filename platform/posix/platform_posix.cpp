// POSIX stand-ins for the Windows services: the registry is a registry export file named by
// VRX_REGISTRY_FILE, and paths are Windows-style with '\' taken as '/'.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <new>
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
// The first buffer for a file whose size is not known in advance (a pipe); it doubles as needed.
constexpr size_t kUnsizedFileRoom = 4096;
constexpr std::string_view kRootKey = "HKEY_LOCAL_MACHINE\\";
constexpr std::string_view kSystemRootKey = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion";
constexpr std::string_view kSystemDirectoryBelowRoot = "\\system32";

// A Windows-style path with '\' taken as '/'.
class PosixPath {
public:
    explicit PosixPath(const char* windowsPath) {
        const size_t length = windowsPath != nullptr ? std::strlen(windowsPath) : 0;
        fits_ = length < path_.size();
        if (!fits_) return;
        std::replace_copy(windowsPath, windowsPath + length, path_.begin(), '\\', '/');
        path_[length] = '\0';
    }
    // Null when the path does not fit PATH_MAX.
    const char* c_str() const { return fits_ ? path_.data() : nullptr; }

private:
    std::array<char, PATH_MAX> path_{};
    bool fits_ = false;
};

int OpenReadOnly(const char* path) {
    if (path == nullptr) return -1;
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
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

// The text of a registry file, in a buffer of its size.
struct RegistryText {
    std::unique_ptr<char[]> bytes;
    size_t room = 0;
    size_t size = 0;

    std::string_view view() const { return {bytes.get(), size}; }

    // A buffer of `newRoom` bytes holding the text read so far; false when it cannot be had.
    bool Enlarge(size_t newRoom) {
        std::unique_ptr<char[]> larger(new (std::nothrow) char[newRoom]);
        if (!larger) return false;
        if (size > 0) std::memcpy(larger.get(), bytes.get(), size);
        bytes = std::move(larger);
        room = newRoom;
        return true;
    }
};

// Reads until the end of the file or until `text` is full; false on a read error.
bool ReadIntoRoom(int fd, RegistryText& text, bool& atEnd) {
    atEnd = false;
    while (text.size < text.room) {
        const ssize_t got = ReadRetrying(fd, text.bytes.get() + text.size, text.room - text.size);
        if (got < 0) return false;
        if (got == 0) {
            atEnd = true;
            return true;
        }
        text.size += static_cast<size_t>(got);
    }
    return true;
}

// The whole file in a buffer sized to it: one byte more than its size, which tells a file that
// grew meanwhile. False when it cannot be read, or is larger than maxBytes, or memory is short.
bool ReadWholeFile(const char* path, size_t maxBytes, RegistryText& text) {
    const FileDescriptor file(OpenReadOnly(path));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) return false;
    const bool sized = S_ISREG(status.st_mode);
    if (sized && static_cast<uint64_t>(status.st_size) > maxBytes) return false;
    size_t room = sized ? static_cast<size_t>(status.st_size) + 1 : kUnsizedFileRoom;
    for (;;) {
        room = std::min(room, maxBytes + 1);
        bool atEnd = false;
        if (!text.Enlarge(room) || !ReadIntoRoom(file.get(), text, atEnd)) return false;
        if (atEnd) return text.size <= maxBytes;
        if (room > maxBytes) return false;
        room *= 2;
    }
}

bool ReadRegistryFile(RegistryText& text) {
    const char* path = std::getenv(kRegistryFileVariable);
    if (path == nullptr || *path == '\0') return false;
    return ReadWholeFile(path, kMaxRegistryFileBytes, text);
}

// What the outermost living snapshot read.
struct SnapshotState {
    RegistryText text;
    bool readable = false;
};
const SnapshotState* activeSnapshot = nullptr;

// The registry file's text for one query: the snapshot's while one lives, else read now into `own`.
std::optional<std::string_view> RegistryFileText(RegistryText& own) {
    if (activeSnapshot != nullptr) {
        if (!activeSnapshot->readable) return std::nullopt;
        return activeSnapshot->text.view();
    }
    if (!ReadRegistryFile(own)) return std::nullopt;
    return own.view();
}

// FindRegistryString, where a value that cannot be had for want of memory is not found.
std::optional<std::string> FindString(std::string_view fileText, std::string_view keyPath,
                                      std::string_view valueName) noexcept {
    try {
        return FindRegistryString(fileText, keyPath, valueName);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// A failed query leaves an empty string in dest, as the header promises.
bool FailWithEmpty(char* dest, size_t room) {
    if (room > 0) dest[0] = '\0';
    return false;
}

// As the registry does it: the whole text (and its tail) with a terminator, never a part of it.
bool CopyWithTerminator(std::string_view text, char* dest, size_t room, std::string_view tail = {}) {
    if (text.size() + tail.size() >= room) return FailWithEmpty(dest, room);
    char* end = std::copy(text.begin(), text.end(), dest);
    end = std::copy(tail.begin(), tail.end(), end);
    *end = '\0';
    return true;
}

std::string_view KeyPathOf(void* handle) { return static_cast<const char*>(handle); }

}  // namespace

RegistrySnapshot::RegistrySnapshot() {
    if (activeSnapshot != nullptr) return;
    auto* state = new (std::nothrow) SnapshotState;
    if (state == nullptr) return;  // without a snapshot each query reads the file
    state->readable = ReadRegistryFile(state->text);
    activeSnapshot = state;
    state_ = state;
}

RegistrySnapshot::~RegistrySnapshot() {
    if (state_ == nullptr) return;
    activeSnapshot = nullptr;
    delete static_cast<SnapshotState*>(state_);
}

RegistryKey::~RegistryKey() { Close(); }

bool RegistryKey::Open(const char* subKey) {
    Close();
    const std::string_view sub = subKey != nullptr ? subKey : "";
    const size_t room = kRootKey.size() + sub.size() + 1;
    std::unique_ptr<char[]> keyPath(new (std::nothrow) char[room]);
    if (!keyPath || !CopyWithTerminator(kRootKey, keyPath.get(), room, sub)) return false;
    RegistryText own;
    const std::optional<std::string_view> file = RegistryFileText(own);
    if (!file || !HasRegistryKey(*file, keyPath.get())) return false;
    handle_ = keyPath.release();
    return true;
}

bool RegistryKey::QueryString(const char* name, char* dest, size_t room) const {
    if (handle_ == nullptr) return FailWithEmpty(dest, room);
    RegistryText own;
    const std::optional<std::string_view> file = RegistryFileText(own);
    if (!file) return FailWithEmpty(dest, room);
    const std::optional<std::string> value = FindString(*file, KeyPathOf(handle_), name != nullptr ? name : "");
    if (!value) return FailWithEmpty(dest, room);
    return CopyWithTerminator(*value, dest, room);
}

void RegistryKey::Close() {
    delete[] static_cast<char*>(handle_);
    handle_ = nullptr;
}

bool GetSystemDirectory(char* dest, size_t room) {
    RegistryText own;
    const std::optional<std::string_view> file = RegistryFileText(own);
    if (!file) return FailWithEmpty(dest, room);
    const std::optional<std::string> systemRoot = FindString(*file, kSystemRootKey, "SystemRoot");
    if (!systemRoot) return FailWithEmpty(dest, room);
    return CopyWithTerminator(*systemRoot, dest, room, kSystemDirectoryBelowRoot);
}

// Like CreateFileA without FILE_FLAG_BACKUP_SEMANTICS, a directory does not count.
bool FileExists(const char* path) {
    const PosixPath posixPath(path);
    struct stat status {};
    return posixPath.c_str() != nullptr && ::stat(posixPath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool ReadOnlyFile::Open(const char* path) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = OpenReadOnly(PosixPath(path).c_str());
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
    const PosixPath posixPath(path);
    return posixPath.c_str() != nullptr ? ::dlopen(posixPath.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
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
