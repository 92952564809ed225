// vrxsim-check FILE...: validates scenario files as the simulator would load them, without running
// anything. Exit status 0 when every file is valid, 1 when any is refused, 2 on a usage error.
#include "vrxsim.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage = "usage: vrxsim-check FILE...\n";

bool isHelp(const char* argument) { return std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && isHelp(argv[1])) {
        std::fputs(kUsage, stdout);
        std::fputs("Checks each scenario file; prints \"FILE: valid\" on stdout or the refusal on stderr.\n", stdout);
        return 0;
    }
    if (argc < 2) {
        std::fputs("vrxsim-check: no scenario file given\n", stderr);
        std::fputs(kUsage, stderr);
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        char error[1024] = {};
        if (vrxsim_check_scenario(argv[i], error, sizeof error) == 0) {
            std::printf("%s: valid\n", argv[i]);
        } else {
            std::fprintf(stderr, "vrxsim-check: %s\n", error);
            status = 1;
        }
    }
    return status;
}
