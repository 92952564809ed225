// The operating-system services the bridge needs: registry values under HKEY_LOCAL_MACHINE, the
// system directory, a file-existence probe, read-only binary files, and dynamic libraries.
// Windows uses the real API; POSIX emulates it (registry from the .reg file named by
// VRX_REGISTRY_FILE, Windows-style paths with '\' taken as '/', system directory from SystemRoot).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vrx::platform {

// A registry key under HKEY_LOCAL_MACHINE opened for query; closed by the destructor.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, KEY_QUERY_VALUE). False when the key is absent.
    // Reopening closes the key held before.
    bool Open(const char* subKey);
    // Reads the string value `name` into dest (room bytes, terminator included). False, with dest
    // holding an empty string, when the value is absent, not a string, or needs more room.
    bool QueryString(const char* name, char* dest, size_t room) const;
    void Close();

private:
    void* handle_ = nullptr;  // HKEY on Windows; the key path on POSIX
};

// The registry as one start-up sees it: while a snapshot lives, RegistryKey and GetSystemDirectory
// answer from what it holds. POSIX reads the registry file once, when the snapshot is taken, into
// a buffer the size of the file; Windows holds nothing and asks the registry as usual. A snapshot
// taken while another one lives changes nothing.
class RegistrySnapshot {
public:
    RegistrySnapshot();
    ~RegistrySnapshot();
    RegistrySnapshot(const RegistrySnapshot&) = delete;
    RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;

private:
    void* state_ = nullptr;  // POSIX: the file's text, held by the outermost snapshot
};

// GetSystemDirectoryA into dest (room bytes, terminator included). False when it fails or does not fit.
bool GetSystemDirectory(char* dest, size_t room);

// CreateFileA with no access, no sharing, OPEN_EXISTING and normal attributes; closes at once.
// A directory does not count (on POSIX too: only a regular file does).
bool FileExists(const char* path);

// A file opened read-only in binary mode (C run-time open/read/lseek/close).
class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Open(const char* path);
    // Bytes read, 0 at the end of the file or on a failed read.
    size_t Read(void* dest, size_t n);
    bool SeekFromStart(uint64_t offset);

private:
    int fd_ = -1;
};

// LoadLibraryExA(path, nullptr, 0) / GetProcAddress / FreeLibrary.
void* LoadLibrary(const char* path);
void* FindSymbol(void* library, const char* name);
void FreeLibrary(void* library);

void SleepMilliseconds(uint32_t ms);

}  // namespace vrx::platform
