// What a simulated controller holds beyond its identity and channels: the hardware its record
// describes, the persistent settings record, the alarm, the rebuild rate, I/O pausing and the cache
// battery with its calibration.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vrxsim {

// The host bus: type 0 ISA, 1 EISA, 2 PCI; the descriptor byte (bits 0..3 kind, bits 6..7 width
// code; 0 when not given); the speed text used without a descriptor.
struct HostBus {
    uint8_t type = 2;
    uint8_t descriptor = 0;
    std::string speedText;
};

struct ControllerHardware {
    uint16_t objectType = 0;
    bool dma = false;
    HostBus hostBus;
    uint32_t ioAddress = 0;
    uint16_t driverNumber = 0;
    uint16_t interrupt = 0;
    uint16_t moduleList = 0;
    uint32_t memorySize = 0;
    // Controllers that cannot report their banks refuse MSG_GET_MEMORY_BANKS; the record's bank
    // byte still holds bank 0's low byte.
    std::optional<std::array<uint32_t, 4>> memoryBanks;
    uint8_t memoryBankByte = 0;
    bool hasAlarm = true;
    bool manualJbod = false;
    uint16_t freeRaidEntries = 0;
    uint16_t maxComponents = 0;
    std::optional<uint32_t> temperature;  // none: no sensor
};

// The 128-byte non-volatile settings record, kept as the host last wrote it.
inline constexpr size_t kSettingsSize = 128;
using SettingsRecord = std::array<uint8_t, kSettingsSize>;

namespace settings_record {
inline constexpr size_t kTerminationA = 19, kTerminationB = 20, kTerminationC = 40;
inline constexpr size_t kAlarm = 49;  // bit 1: alarm disabled
inline constexpr uint8_t kAlarmDisabled = 0x02;
inline constexpr size_t kAdvisory = 51;  // bits 3 and 4: advisory on
inline constexpr uint8_t kAdvisoryOn = 0x18;
inline constexpr size_t kSerialNumber = 112, kSerialNumberWidth = 16;
}  // namespace settings_record

struct BatteryDate {
    uint8_t day = 0, month = 0, year = 0;
};

// Battery status values and flags of the battery record.
inline constexpr uint32_t kBatteryOk = 0, kBatteryCalibrating = 2;
inline constexpr uint8_t kBatteryForcedWriteThrough = 0x01;

struct Calibration {
    uint64_t startMs = 0;
    uint64_t durationMs = 0;
};

struct Battery {
    uint32_t status = kBatteryOk;
    uint32_t current = 0, voltage = 0;
    uint32_t designCapacity = 0, fullChargeCapacity = 0, remainingCapacity = 0;
    uint32_t remainingTime = 0, maxRemainingTime = 0;
    uint32_t temperature = 0, cycleCount = 0, hwDesignVersion = 0;
    BatteryDate manufactured, maintained, calibrated;
    uint8_t flags = 0;
    uint32_t writeThruThreshold = 0, predictiveFailureThreshold = 0, thresholdEnable = 0;
    std::string chemistry, manufacturer, name;
    uint32_t calibrationDurationMs = 60000;
    std::optional<Calibration> calibration;
};

// Calibration modes of MSG_CALIBRATE_BATTERY.
inline constexpr uint8_t kCalibrationCancel = 0, kCalibrationStart = 1;

struct ControllerState {
    SettingsRecord settings{};
    bool alarmSounding = false;
    uint16_t rebuildRate = 0;
    bool paused = false;
};

}  // namespace vrxsim
