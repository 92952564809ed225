/*
 * Loads one run of a capture, a text with one JSON object per line, into queues of answers keyed
 * by message, tag and input, and then serves requests from those queues. The whole file is read
 * and checked before the run is picked, so a damaged line in one run refuses the others too.
 * Problems in a line are thrown as exceptions and become an error text with file and line at a
 * single place. Serving an answer uses it up, so equal requests get their answers in recorded
 * order.
 */
#include "replay.h"

#include "report.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

namespace vrxsim {

namespace {

using nlohmann::json;

constexpr const char* kFormatName = "vrxcapture";
constexpr unsigned kFormatVersion = 1;
constexpr const char* kRunVariable = "VRXSIM_REPLAY_RUN";

struct CaptureError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The bytes of a hexadecimal text; null stands for no buffer, read as no bytes.
Bytes bytesOf(const json& line, const char* key) {
    // at() throws when the key is absent, so a missing buffer is an error while an explicit null
    // is an empty one.
    const json& value = line.at(key);
    if (value.is_null()) return {};
    const std::string text = value.get<std::string>();
    if (text.size() % 2 != 0) throw CaptureError(std::string("\"") + key + "\" has an odd number of digits");
    std::optional<Bytes> bytes = parseHexBytes(text);
    if (!bytes) throw CaptureError(std::string("\"") + key + "\" is not hexadecimal");
    return std::move(*bytes);
}

void checkHeader(const json& header) {
    if (!header.is_object() || header.value("format", "") != kFormatName)
        throw CaptureError("not a capture (its first line does not name the format \"vrxcapture\")");
    const unsigned version = header.at("version").get<unsigned>();
    if (version != kFormatVersion)
        throw CaptureError("capture format version " + std::to_string(version) + " (this simulator reads version " +
                           std::to_string(kFormatVersion) + ")");
}

// The run VRXSIM_REPLAY_RUN names (1 the first), or none for the last; false for a text that names
// no run.
bool runWanted(std::optional<size_t>& run, std::string& error) {
    const char* text = std::getenv(kRunVariable);
    if (text == nullptr || *text == '\0') return true;
    char* end = nullptr;
    const unsigned long number = std::strtoul(text, &end, 10);
    // strtoul would accept a sign and turn "-1" into a huge number, so signs are refused by hand.
    // "2x" fails because the parse stops at the x.
    if (*end != '\0' || number == 0 || text[0] == '-' || text[0] == '+') {
        error = std::string(kRunVariable) + "=" + text + " names no run (1 for the first; unset for the last)";
        return false;
    }
    run = number;
    return true;
}

}  // namespace

std::optional<Replay> Replay::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the capture";
        return std::nullopt;
    }
    std::optional<size_t> wanted;
    if (!runWanted(wanted, error)) return std::nullopt;
    // Each run of the shim starts with a header line: the runs' exchanges, in order.
    std::vector<std::vector<std::pair<Key, Answer>>> runs;
    std::string text;
    size_t lineNumber = 0;
    try {
        while (std::getline(file, text)) {
            ++lineNumber;
            const json line = json::parse(text);
            // The first line is checked as a header whatever it holds, so `runs` has an entry
            // before the first exchange is added to runs.back().
            if (lineNumber == 1 || line.contains("format")) {
                checkHeader(line);
                runs.emplace_back();
                continue;
            }
            Key key{line.at("message").get<uint32_t>(), line.at("tag").get<uint32_t>(), bytesOf(line, "input")};
            runs.back().emplace_back(std::move(key), Answer{line.at("status").get<uint32_t>(), bytesOf(line, "reply")});
        }
    } catch (const std::exception& e) {
        error = path + ": line " + std::to_string(lineNumber) + ": " + e.what();
        return std::nullopt;
    }
    // Past this check at least one header was read, so `runs` is not empty and the last run
    // exists.
    if (lineNumber == 0) {
        error = path + ": the capture is empty";
        return std::nullopt;
    }
    const size_t run = wanted.value_or(runs.size());
    if (run > runs.size()) {
        error = path + ": " + kRunVariable + " asks for run " + std::to_string(run) + ", the capture holds " +
                std::to_string(runs.size());
        return std::nullopt;
    }
    Replay replay;
    // Requests that occur several times in the run share one key, and their answers queue up
    // behind each other. The subtraction cannot wrap, because runWanted refuses run 0.
    for (auto& [key, answer] : runs[run - 1]) replay.recorded_[std::move(key)].push_back(std::move(answer));
    return replay;
}

std::shared_ptr<Replay> startReplay() {
    const char* path = std::getenv("VRXSIM_REPLAY");
    if (path == nullptr || *path == '\0') return nullptr;
    std::string error;
    auto replay = Replay::load(path, error);
    if (!replay) {
        report(error + "; every request will be reported as not in the capture");
        return std::make_shared<Replay>();
    }
    return std::make_shared<Replay>(std::move(*replay));
}

std::optional<Answer> Replay::answer(const Request& request) {
    auto it = recorded_.find(Key{request.message, request.tag, Bytes(request.input.begin(), request.input.end())});
    if (it == recorded_.end() || it->second.empty()) return std::nullopt;
    // The answer is moved out and its place removed. An emptied queue stays in the map, which is
    // why the lookup tests for an empty queue as well as for a missing key.
    Answer answer = std::move(it->second.front());
    it->second.pop_front();
    return answer;
}

}  // namespace vrxsim
