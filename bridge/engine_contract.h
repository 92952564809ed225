// The binary contract between the bridge and an engine library (vrxeng32.dll): the buffer record
// handed to VRX_Engine and the entry's signature. Shared by the bridge and the simulator; records
// carried inside the buffers are defined by each side separately.
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef VRX_ENGINE_CALL
#define VRX_ENGINE_CALL
#endif

// Packed little-endian header of 16 bytes, then `capacity` data bytes. The engine writes its reply
// at data offset 0 and sets writeIndex to its length (at most capacity) and readIndex to 0.
struct EngineBuffer {
    uint32_t bufferId;
    uint32_t capacity;
    uint32_t writeIndex;
    uint32_t readIndex;
    uint8_t data[];
};
static_assert(offsetof(EngineBuffer, capacity) == 4);
static_assert(offsetof(EngineBuffer, writeIndex) == 8);
static_assert(offsetof(EngineBuffer, readIndex) == 12);
static_assert(offsetof(EngineBuffer, data) == 16);

using EngineStatus = uint32_t;
using EngineTag = uint32_t;

// engineId, message, tag, reply buffer, input buffer, and a sixth argument that is always 0.
using EngineEntry = EngineStatus(VRX_ENGINE_CALL*)(uint32_t engineId, uint32_t message, uint32_t tag,
                                                   EngineBuffer* reply, EngineBuffer* input, uint32_t zero);

inline constexpr const char* kEngineEntryName = "VRX_Engine";
inline constexpr const char* kEngineFileName = "vrxeng32.dll";

// Engine message codes.
enum EngineMessage : uint32_t {
    MSG_CONNECT = 16,
    MSG_DISCONNECT = 17,
    MSG_IO_SCAN_SYSTEM = 20,
    MSG_ID_PHYSICALS = 23,
    MSG_ID_ALL_PHYSICALS = 25,
    MSG_ID_LOGICALS = 26,
    MSG_ID_COMPONENTS = 28,
    MSG_RAID_NEW = 38,
    MSG_RAID_COMMIT = 46,
    MSG_RAID_BUILD = 48,
    MSG_RAID_REBUILD = 49,
    MSG_RAID_VERIFY = 50,
    MSG_RAID_VERIFY_EX = 51,
    MSG_ABORT_TASK = 53,
    MSG_GET_TASK_STATUS = 55,
    MSG_SET_REBUILD_RATE = 56,
    MSG_SET_ALARM_ON = 57,
    MSG_SET_ALARM_OFF = 58,
    MSG_READ_MODE_PAGE = 62,
    MSG_PAUSE_IO = 63,
    MSG_RESUME_IO = 64,
    MSG_GET_INFO = 70,
    MSG_SET_NAME = 74,
    MSG_GET_ENGINE_SIG = 75,
    MSG_GET_DRIVER_SIG = 76,
    MSG_GET_SYSTEM_INFO = 77,
    MSG_GET_DEVICE_IO_STATS = 78,
    MSG_CLEAR_DEVICE_IO_STATS = 79,
    MSG_GET_HBA_IO_STATS = 80,
    MSG_CLEAR_HBA_IO_STATS = 81,
    MSG_SET_DEVICE_STATE = 82,
    MSG_UPDATE_STATUS = 86,
    MSG_SCSI_PASS_THRU = 88,
    MSG_FORMAT_DEVICE = 91,
    MSG_RAID_DELETE = 96,
    MSG_READ_LOG = 101,
    MSG_READ_LOG_DONE = 102,
    MSG_SET_MIRROR_TARGET = 113,
    MSG_WRITE_MODE_PAGE = 123,
    MSG_GET_NV_INFO = 125,
    MSG_SET_NV_INFO = 126,
    MSG_RAID_UPDATE = 187,
    MSG_GET_HBA_TEMPERATURE = 224,
    MSG_GET_BATTERY_INFO = 226,
    MSG_CALIBRATE_BATTERY = 228,
    MSG_GET_MEMORY_BANKS = 246,
};
