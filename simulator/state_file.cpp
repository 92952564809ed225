#include "state_file.h"

#include "bridge/engine_contract.h"
#include "scenario_node.h"
#include "scsi_target.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#define NOMINMAX
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace vrxsim {

namespace {

using nlohmann::json;

inline constexpr unsigned kStateVersion = 1;

constexpr uint32_t kReadOnlyMessages[] = {
    MSG_CONNECT,          MSG_DISCONNECT,     MSG_IO_SCAN_SYSTEM,  MSG_ID_PHYSICALS,        MSG_ID_ALL_PHYSICALS,
    MSG_ID_LOGICALS,      MSG_ID_COMPONENTS,  MSG_GET_TASK_STATUS, MSG_READ_MODE_PAGE,      MSG_GET_INFO,
    MSG_GET_ENGINE_SIG,   MSG_GET_DRIVER_SIG, MSG_GET_SYSTEM_INFO, MSG_GET_DEVICE_IO_STATS, MSG_GET_HBA_IO_STATS,
    MSG_UPDATE_STATUS,    MSG_READ_LOG,       MSG_GET_NV_INFO,     MSG_GET_HBA_TEMPERATURE, MSG_GET_BATTERY_INFO,
    MSG_GET_MEMORY_BANKS,
};

// TEST UNIT READY, REQUEST SENSE, INQUIRY, RECEIVE DIAGNOSTIC RESULTS, READ CAPACITY, LOG SENSE,
// MODE SENSE (6) and (10).
constexpr uint8_t kReadOnlyCommands[] = {0x00, 0x03, 0x12, 0x1C, 0x25, 0x4D, 0x1A, 0x5A};

template <typename T, size_t N>
bool listed(const T (&list)[N], T value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Written in this order, for a reader of the file; read by name.
using ordered_json = nlohmann::ordered_json;

ordered_json callJson(const RecordedCall& call) {
    return {{"timeMs", call.timeMs},
            {"message", call.message},
            {"tag", call.tag},
            {"replyCapacity", call.replyCapacity},
            {"input", hexText(call.input)}};
}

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

bool changesState(uint32_t message, ByteView input) {
    if (message == MSG_SCSI_PASS_THRU)
        return input.size() <= scsi_request::kCdb || !listed(kReadOnlyCommands, input[scsi_request::kCdb]);
    return !listed(kReadOnlyMessages, message);
}

#ifdef _WIN32
StateLock::StateLock(const std::string& statePath) {
    const std::string lockPath = statePath + ".lock";
    handle_ = CreateFileA(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return;
    OVERLAPPED whole{};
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
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    int result;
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
        if (std::filesystem::exists(path_, ignored)) error = path_ + ": cannot open the state file";
        return std::nullopt;
    }
    std::ostringstream text;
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
        file.close();
        if (!file) {
            error = temporary + ": cannot write the state file";
            return false;
        }
    }
    std::error_code failure;
    std::filesystem::rename(temporary, path_, failure);
    if (failure) {
        error = path_ + ": cannot replace the state file (" + failure.message() + ")";
        return false;
    }
    return true;
}

}  // namespace vrxsim
