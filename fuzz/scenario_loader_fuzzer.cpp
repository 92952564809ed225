// The simulator's scenario loader over arbitrary text, through its control API: a scenario is
// taken or refused with a message, never more.
#include <string>

#include "vrxsim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    char error[512];
    if (vrxsim_load_scenario_text(text.c_str(), error, sizeof error) == 0) vrxsim_reset();
    return 0;
}
