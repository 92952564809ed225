// The engine message codes as the tests know them, each named after its message (MSG_GET_INFO is
// kGetInfo). The tests keep their own table, apart from the bridge's engine contract, so that a
// wrong code on the bridge's side fails a test instead of agreeing with itself.
#pragma once

#include <cstdint>

namespace vrxtest::msg {

inline constexpr uint32_t kConnect = 16, kDisconnect = 17, kIoScanSystem = 20;
// Lists of tags.
inline constexpr uint32_t kIdPhysicals = 23, kIdAllPhysicals = 25, kIdLogicals = 26, kIdComponents = 28;
// Arrays and their tasks.
inline constexpr uint32_t kRaidNew = 38, kRaidCommit = 46, kRaidBuild = 48, kRaidRebuild = 49, kRaidVerify = 50,
                          kRaidVerifyEx = 51, kAbortTask = 53, kGetTaskStatus = 55, kSetName = 74, kRaidDelete = 96,
                          kSetMirrorTarget = 113, kRaidUpdate = 187;
// Controllers.
inline constexpr uint32_t kSetRebuildRate = 56, kSetAlarmOn = 57, kSetAlarmOff = 58, kPauseIo = 63, kResumeIo = 64,
                          kGetNvInfo = 125, kSetNvInfo = 126, kGetHbaTemperature = 224, kGetBatteryInfo = 226,
                          kCalibrateBattery = 228, kGetMemoryBanks = 246;
// Devices.
inline constexpr uint32_t kReadModePage = 62, kGetInfo = 70, kSetDeviceState = 82, kUpdateStatus = 86,
                          kScsiPassThru = 88, kFormatDevice = 91, kWriteModePage = 123;
// System information.
inline constexpr uint32_t kGetEngineSig = 75, kGetDriverSig = 76, kGetSystemInfo = 77;
// I/O statistics and the event log.
inline constexpr uint32_t kGetDeviceIoStats = 78, kClearDeviceIoStats = 79, kGetHbaIoStats = 80, kClearHbaIoStats = 81,
                          kReadLog = 101, kReadLogDone = 102;

}  // namespace vrxtest::msg
