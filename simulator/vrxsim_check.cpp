// vrxsim-check FILE...: validates scenario files as the simulator would load them, without running
// anything, and warns of what a valid one cannot do. Exit status 0 when every file is valid (warned
// of or not), 1 when any is refused, 2 on a usage error.
#include "vrxsim.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage = "usage: vrxsim-check FILE...\n";

bool isHelp(const char* argument) { return std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0; }

// One stderr line for each line of the warnings.
void warn(const char* file, char* warnings) {
    for (char* line = std::strtok(warnings, "\n"); line != nullptr; line = std::strtok(nullptr, "\n"))
        std::fprintf(stderr, "vrxsim-check: %s: warning: %s\n", file, line);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && isHelp(argv[1])) {
        std::fputs(kUsage, stdout);
        std::fputs(
            "Checks each scenario file; prints \"FILE: valid\" on stdout or the refusal on stderr, and on\n"
            "stderr a warning of what a valid one cannot do (tasks that never progress without a clock).\n",
            stdout);
        return 0;
    }
    if (argc < 2) {
        std::fputs("vrxsim-check: no scenario file given\n", stderr);
        std::fputs(kUsage, stderr);
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        char message[1024] = {};
        if (vrxsim_check_scenario(argv[i], message, sizeof message) == 0) {
            std::printf("%s: valid\n", argv[i]);
            warn(argv[i], message);
        } else {
            std::fprintf(stderr, "vrxsim-check: %s\n", message);
            status = 1;
        }
    }
    return status;
}
