// What an enclosure processor reports beside its slots: the SES element groups of a SES processor,
// the fans, supplies, sensors, door lock, alarm and counters of a SAF-TE processor. Slot e of either
// kind holds the disk Device::slots[e] names, when there is one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vrxsim {

// SES element types and status codes.
inline constexpr uint8_t kSesDevice = 1, kSesPowerSupply = 2, kSesCooling = 3, kSesTemperature = 4, kSesDoorLock = 5,
                         kSesAlarm = 6;
inline constexpr uint8_t kSesOk = 1, kSesCritical = 2, kSesNoncritical = 3, kSesNotInstalled = 5;
// A SES temperature byte is degrees Celsius plus this offset.
inline constexpr uint8_t kSesTemperatureOffset = 20;
// Every SES temperature sensor's thresholds in degrees Celsius, as the threshold in page gives them,
// and the bits of its status element's byte 3 that say which one it is past.
inline constexpr uint8_t kSesHighFailure = 70, kSesHighWarning = 55, kSesLowWarning = 5, kSesLowFailure = 0;
inline constexpr uint8_t kSesOverFailure = 0x08, kSesOverWarning = 0x04, kSesUnderFailure = 0x02,
                         kSesUnderWarning = 0x01;

using ElementBytes = std::array<uint8_t, 4>;

// One type descriptor header with its individual elements. For device elements the bytes are
// computed from the slot's disk when a page is built; only their identify request is kept here.
struct SesGroup {
    uint8_t type = 0;
    std::vector<ElementBytes> elements;
    std::vector<bool> identify;
};

struct SesState {
    uint32_t generation = 1;
    uint32_t logicalId = 0;
    std::vector<SesGroup> groups;        // in configuration order
    std::vector<uint8_t> rejectedPages;  // diagnostic pages the processor refuses
};

// SAF-TE status values.
inline constexpr uint8_t kFanOperational = 0x00, kFanStopped = 0x01;
inline constexpr uint8_t kSupplyOnOk = 0x00, kSupplyOffBit = 0x01;
// Slot status byte 0 bits, and the identify bit of byte 1.
inline constexpr uint8_t kSlotInserted = 0x01, kSlotReadyForRemoval = 0x02, kSlotActivated = 0x04;
inline constexpr uint8_t kSlotIdentify = 0x02, kSlotFaulty = 0x01;

struct SafteSlot {
    uint16_t insertions = 1;
    uint8_t operation = kSlotActivated;  // what the last perform slot operation asked for
    bool identify = false;
};

struct SafteState {
    std::vector<uint8_t> fans;          // status bytes
    std::vector<uint8_t> fanSpeeds;     // set by the set fan speed command; 0 stops the fan
    std::vector<uint8_t> supplies;      // status bytes; bit 0 set: switched off
    std::vector<uint8_t> temperatures;  // as reported
    bool celsius = true;
    bool doorLockInstalled = true;
    uint8_t doorLock = 0;
    bool alarmInstalled = true;
    uint8_t alarm = 0;  // the global flags' alarm bit
    std::vector<SafteSlot> slots;
    uint32_t powerOnMinutes = 0;
    uint32_t powerCycles = 0;
    uint32_t enclosureId = 0;
    std::string typeText = "SAF-TE";
    std::string typeVersion = "0100";
};

struct EnclosureUnits {
    SesState ses;
    SafteState safte;
};

}  // namespace vrxsim
