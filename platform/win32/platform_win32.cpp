// The Windows services the bridge needs, through the ANSI entry points of the real API.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// windows.h maps these names to their ...A/...W forms, which would rename our own functions.
#undef LoadLibrary
#undef GetSystemDirectory

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform.h"

namespace vrx::platform {
namespace {

HKEY KeyOf(void* handle) { return static_cast<HKEY>(handle); }

// A failed query leaves an empty string in dest, as the header promises.
bool FailWithEmpty(char* dest, size_t room) {
    if (room > 0) dest[0] = '\0';
    return false;
}

// The registry need not store a terminator; add one within room, or fail rather than cut the value.
bool TerminateStoredString(char* dest, DWORD storedBytes, size_t room) {
    if (storedBytes > 0 && dest[storedBytes - 1] == '\0') return true;
    if (storedBytes >= room) return FailWithEmpty(dest, room);
    dest[storedBytes] = '\0';
    return true;
}

}  // namespace

// The real registry needs no snapshot: each query asks it.
RegistrySnapshot::RegistrySnapshot() = default;
RegistrySnapshot::~RegistrySnapshot() = default;

RegistryKey::~RegistryKey() { Close(); }

bool RegistryKey::Open(const char* subKey) {
    Close();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    handle_ = key;
    return true;
}

bool RegistryKey::QueryString(const char* name, char* dest, size_t room) const {
    if (handle_ == nullptr || room == 0) return FailWithEmpty(dest, room);
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(std::min<size_t>(room, std::numeric_limits<DWORD>::max()));
    // ERROR_MORE_DATA when the value does not fit: never a partial value.
    const LONG status = RegQueryValueExA(KeyOf(handle_), name, nullptr, &type, reinterpret_cast<BYTE*>(dest), &size);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return FailWithEmpty(dest, room);
    return TerminateStoredString(dest, size, room);
}

void RegistryKey::Close() {
    if (handle_ != nullptr) RegCloseKey(KeyOf(handle_));
    handle_ = nullptr;
}

bool GetSystemDirectory(char* dest, size_t room) {
    const UINT size = static_cast<UINT>(std::min<size_t>(room, std::numeric_limits<UINT>::max()));
    // The length without the terminator, or, when it does not fit, the size it would need.
    const UINT length = GetSystemDirectoryA(dest, size);
    if (length == 0 || length >= size) return FailWithEmpty(dest, room);
    return true;
}

bool FileExists(const char* path) {
    const HANDLE file = CreateFileA(path, 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) _close(fd_);
}

bool ReadOnlyFile::Open(const char* path) {
    if (fd_ >= 0) _close(fd_);
    fd_ = _open(path, _O_RDONLY | _O_BINARY);
    return fd_ >= 0;
}

size_t ReadOnlyFile::Read(void* dest, size_t n) {
    if (fd_ < 0) return 0;
    const unsigned count = static_cast<unsigned>(std::min<size_t>(n, std::numeric_limits<int>::max()));
    const int got = _read(fd_, dest, count);
    return got > 0 ? static_cast<size_t>(got) : 0;
}

bool ReadOnlyFile::SeekFromStart(uint64_t offset) {
    if (fd_ < 0 || offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    return _lseeki64(fd_, static_cast<int64_t>(offset), SEEK_SET) >= 0;
}

void* LoadLibrary(const char* path) { return LoadLibraryExA(path, nullptr, 0); }

void* FindSymbol(void* library, const char* name) {
    if (library == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void FreeLibrary(void* library) {
    if (library != nullptr) ::FreeLibrary(static_cast<HMODULE>(library));
}

void SleepMilliseconds(uint32_t ms) { Sleep(ms); }

}  // namespace vrx::platform
