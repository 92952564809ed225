/*
 * Keeps a run's scenario, clock and recorded calls in a JSON file. Reading goes from bytes through
 * the JSON parser to stateFrom and callFrom, writing from stateJson and callJson to a temporary
 * file renamed into place. StateFile takes no lock itself: a caller that reads, changes and writes
 * back has to hold a StateLock on the same path throughout, or a call saved by another process in
 * between is lost.
 */
#include "state_file.h"

#include "scenario_node.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#ifndef NOMINMAX  // MinGW's C++ library defines it already
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vrxsim {

namespace {

using nlohmann::json;

// Goes up whenever the layout changes, since stateFrom accepts this number and no other.
inline constexpr unsigned kStateVersion = 1;

// Written in this order, for a reader of the file; read by name.
using ordered_json = nlohmann::ordered_json;

ordered_json callJson(const RecordedCall& call) {
    return {{"timeMs", call.timeMs},
            {"message", call.message},
            {"tag", call.tag},
            {"replyCapacity", call.replyCapacity},
            {"input", hexText(call.input)}};
}

// A missing key or a wrong type throws, as does bad hex, so a damaged call makes StateFile::read
// refuse the whole file instead of dropping one call from the replay.
RecordedCall callFrom(const json& value) {
    RecordedCall call;
    call.timeMs = value.at("timeMs").get<uint64_t>();
    call.message = value.at("message").get<uint32_t>();
    call.tag = value.at("tag").get<uint32_t>();
    call.replyCapacity = value.at("replyCapacity").get<uint32_t>();
    auto input = parseHexBytes(value.at("input").get<std::string>());
    if (!input) throw std::runtime_error("a call's input is not hex bytes");
    call.input = std::move(*input);
    return call;
}

SavedState stateFrom(const json& document) {
    // Checked before any other key, so that a file of another layout is refused for its version
    // and not for a key it happens to lack.
    if (document.at("vrxsimState").get<unsigned>() != kStateVersion)
        throw std::runtime_error("unsupported state file version");
    SavedState state;
    const json& scenario = document.at("scenario");
    state.scenario = {scenario.at("source").get<std::string>(), scenario.at("text").get<std::string>()};
    state.clockMs = document.at("clockMs").get<uint64_t>();
    for (const json& call : document.at("calls")) state.calls.push_back(callFrom(call));
    return state;
}

ordered_json stateJson(const SavedState& state) {
    ordered_json calls = ordered_json::array();
    for (const RecordedCall& call : state.calls) calls.push_back(callJson(call));
    return {{"vrxsimState", kStateVersion},
            {"scenario", {{"source", state.scenario.source}, {"text", state.scenario.text}}},
            {"clockMs", state.clockMs},
            {"calls", std::move(calls)}};
}

}  // namespace

#ifdef _WIN32
StateLock::StateLock(const std::string& statePath) {
    // The lock sits on a file of its own because write() renames a new file over the state file: a
    // lock on the old one would not hold back a process that opens the new one.
    const std::string lockPath = statePath + ".lock";
    // Sharing lets other processes open the lock file too and wait in LockFileEx, where otherwise
    // their open would fail at once.
    handle_ = CreateFileA(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return;
    OVERLAPPED whole{};
    // Without LOCKFILE_FAIL_IMMEDIATELY this waits until the present holder lets go. The zeroed
    // OVERLAPPED starts the range at offset 0.
    held_ = LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) != 0;
}

StateLock::~StateLock() {
    if (handle_ == INVALID_HANDLE_VALUE || handle_ == nullptr) return;
    if (held_) {
        OVERLAPPED whole{};
        UnlockFileEx(handle_, 0, MAXDWORD, MAXDWORD, &whole);
    }
    CloseHandle(handle_);
}
#else
StateLock::StateLock(const std::string& statePath) {
    const std::string lockPath = statePath + ".lock";
    // O_CLOEXEC keeps a program started from this process from inheriting the descriptor, which
    // would hold the lock after the destructor has closed its own copy.
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    int result;
    // A signal can interrupt the wait for the lock, which is no reason to fail. Other errors end
    // the loop and leave held_ false.
    do {
        result = ::flock(fd_, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    held_ = result == 0;
}

StateLock::~StateLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}
#endif

std::optional<SavedState> StateFile::read(std::string& error) const {
    error.clear();
    std::ifstream file(path_, std::ios::binary);
    if (!file) {
        std::error_code ignored;
        // Only a file that is there but will not open is an error; a missing one is the normal
        // start of a new state.
        if (std::filesystem::exists(path_, ignored)) error = path_ + ": cannot open the state file";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which the parser refuses, so it counts as damaged and
    // not as missing.
    text << file.rdbuf();
    try {
        return stateFrom(json::parse(text.str()));
    } catch (const std::exception& e) {
        error = path_ + ": not a state file this simulator wrote (" + jsonProblem(e) + ")";
    }
    return std::nullopt;
}

bool StateFile::write(const SavedState& state, std::string& error) const {
    const std::string temporary = path_ + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << stateJson(state).dump(1) << '\n';
        // Closed before the check, because buffered bytes may reach the disk only now and a full
        // disk would show up here.
        file.close();
        if (!file) {
            error = temporary + ": cannot write the state file";
            return false;
        }
    }
    std::error_code failure;
    // The old file stays whole until the new one is complete, so a failed write leaves the earlier
    // state readable.
    std::filesystem::rename(temporary, path_, failure);
    if (failure) {
        error = path_ + ": cannot replace the state file (" + failure.message() + ")";
        return false;
    }
    return true;
}

std::optional<FileStamp> StateFile::stamp() const {
#ifdef _WIN32
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(path_, failure);
    if (failure) return std::nullopt;
    const auto written = std::filesystem::last_write_time(path_, failure);
    if (failure) return std::nullopt;
    return FileStamp{size, static_cast<std::int64_t>(written.time_since_epoch().count()), 0};
#else
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0) return std::nullopt;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    return FileStamp{static_cast<std::uintmax_t>(status.st_size),
                     static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
                     static_cast<std::uintmax_t>(status.st_ino)};
#endif
}

}  // namespace vrxsim
