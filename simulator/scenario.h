// Scenario files: JSON text describing the simulated host, turned into a Model or refused with
// a message naming the source, the place (JSON pointer or line and column) and the problem.
#pragma once

#include "model.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrxsim {

inline constexpr unsigned kScenarioVersion = 1;

// A scenario's JSON text and where it came from: a path, "scenario text", or the default's name.
struct ScenarioText {
    std::string source;
    std::string text;
};

std::optional<Model> parseScenario(std::string_view text, std::string_view source, std::string& error);
std::optional<Model> loadScenarioFile(const std::string& path, std::string& error);
// The text of a scenario file; refuses a directory, an empty file and one that cannot be read.
std::optional<ScenarioText> readScenarioFile(const std::string& path, std::string& error);

// What a valid scenario may not mean: a clock that stands still, so that no task ever progresses.
std::vector<std::string> scenarioWarnings(const Model& model);

// The built-in default scenario (scenarios/default.json, embedded at build time).
extern const char* const kDefaultScenarioText;
ScenarioText defaultScenario();

}  // namespace vrxsim
