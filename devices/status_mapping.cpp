#include "status_mapping.h"

namespace vrx {
namespace {

constexpr uint8_t kFlagA = 0x20;
constexpr uint8_t kFlagB = 0x40;
constexpr int kSubStatusReplaced = 15;

bool IsRaidDevice(uint16_t raidType) { return raidType != 0xFFFF && raidType != 0xFE; }

// Neither flag: the display status decides, differently for RAID devices.
MappedDeviceStatus MapByDisplayStatus(uint8_t display, bool raid) {
    switch (display) {
        case 2: return {raid ? 4 : 3, {}};
        case 7: return {raid ? 4 : 3, kSubStatusReplaced};
        case 3: return {raid ? 1 : 5, {}};
        default: return {};
    }
}

// A flag and a main or sub status: the B rows are tried before the A rows.
MappedDeviceStatus MapByMainStatus(const DeviceStatusBytes& s) {
    const bool a = s.flags & kFlagA;
    const bool b = s.flags & kFlagB;
    if (b && s.main == 4) return {(s.sub == 1 || s.sub == 2) ? 5 : 3, {}};
    if (b && s.main == 3) return {3, {}};
    if (b && s.main == 2) return {2, {}};
    if (a && s.main == 4) return {(s.sub == 4 || s.sub == 5) ? 1 : 4, {}};
    if (a && (s.main == 1 || s.main == 2)) return {1, {}};
    return {};
}

// A flag with main and sub status both zero.
MappedDeviceStatus MapIdle(const DeviceStatusBytes& s) {
    if (s.display != 7) return {0, {}};
    return {(s.flags & kFlagB) ? 3 : 4, kSubStatusReplaced};
}

}  // namespace

MappedDeviceStatus MapStatusBytes(const DeviceStatusBytes& status) {
    if (!(status.flags & (kFlagA | kFlagB))) return MapByDisplayStatus(status.display, IsRaidDevice(status.raidType));
    if (status.main != 0 || status.sub != 0) return MapByMainStatus(status);
    return MapIdle(status);
}

}  // namespace vrx
