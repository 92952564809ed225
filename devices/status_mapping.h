// The summary device status the Java application shows, from the four status bytes of the device
// record and its RAID type.
#pragma once

#include <cstdint>
#include <optional>

namespace vrx {

struct DeviceStatusBytes {
    uint8_t display = 0;  // D
    uint8_t flags = 0;    // F: bit 5 (A) and bit 6 (B) are used
    uint8_t main = 0;     // M
    uint8_t sub = 0;      // S
    uint16_t raidType = 0xFFFF;
};

// What the mapping sets besides displayStatus, devMainStatus and devSubStatus (which always take
// D, M and S first): a devStatus, and a devSubStatus that replaces S. Absent values are not set.
struct MappedDeviceStatus {
    std::optional<int> devStatus;
    std::optional<int> devSubStatus;
};

MappedDeviceStatus MapStatusBytes(const DeviceStatusBytes& status);

}  // namespace vrx
