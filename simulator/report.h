// Problems the simulator reports to whoever runs it: one line on standard error, after "vrxsim: ".
#pragma once

#include <cstdio>
#include <string>

namespace vrxsim {

inline void report(const std::string& problem) { std::fprintf(stderr, "vrxsim: %s\n", problem.c_str()); }

}  // namespace vrxsim
