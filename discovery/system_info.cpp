#include "system_info.h"

namespace vrx {
namespace {

struct OperatingSystemFlag {
    uint32_t flag;
    const char* name;
};

// Tried in this order: the first flag set names the system.
constexpr OperatingSystemFlag kOperatingSystems[] = {
    {0x00000004, "Windows NT"}, {0x00080000, "Windows 95"}, {0x20000000, "Windows 98"},
    {0x00000200, "SCO Unix"},   {0x00000800, "UnixWare"},   {0x00200000, "BSDi Unix"},
    {0x00800000, "Free BSD"},   {0x01000000, "Linux"},      {0x00002000, "Solaris"},
};

}  // namespace

const char* OperatingSystemName(uint32_t flags) {
    for (const OperatingSystemFlag& os : kOperatingSystems) {
        if (flags & os.flag) return os.name;
    }
    return "Unknown OS";
}

}  // namespace vrx
