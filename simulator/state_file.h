// The state file (VRXSIM_STATE): the scenario a run started from and the engine calls that changed
// the state since, each with the clock time it was made at. Replaying the calls on the scenario
// gives the state back, whatever family the calls belong to.
#pragma once

#include "bytes.h"
#include "scenario.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vrxsim {

struct RecordedCall {
    uint64_t timeMs = 0;
    uint32_t message = 0;
    uint32_t tag = 0;
    uint32_t replyCapacity = 0;
    Bytes input;
};

struct SavedState {
    ScenarioText scenario;
    uint64_t clockMs = 0;  // the latest clock time a run reached
    std::vector<RecordedCall> calls;
};

// What tells one version of the file from the next: each write renames a new file over it (a new
// file number where the system has them), and a write only ever adds calls.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t written = 0;  // the last write time, in the system's ticks
    std::uintmax_t fileNumber = 0;
    bool operator==(const FileStamp&) const = default;
};

// Held while the state file is read, replayed and written: an exclusive lock on "PATH.lock".
class StateLock {
public:
    explicit StateLock(const std::string& statePath);
    ~StateLock();
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

    bool held() const { return held_; }

private:
    bool held_ = false;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

class StateFile {
public:
    explicit StateFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The saved state; nothing when the file does not exist (error empty) or cannot be read.
    std::optional<SavedState> read(std::string& error) const;
    // Writes a temporary file beside it and renames it over the state file.
    bool write(const SavedState& state, std::string& error) const;
    // The file as it is now; nothing when it does not exist.
    std::optional<FileStamp> stamp() const;

private:
    std::string path_;
};

}  // namespace vrxsim
