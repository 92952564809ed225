// The simulated host: controllers, the devices the engine gives records for (disks, hot spares,
// enclosure processors, arrays presented as logical disks) and the event log.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controller_model.h"
#include "enclosure_model.h"
#include "outcome.h"
#include "tagged_objects.h"

namespace vrxsim {

inline constexpr uint16_t kRaidTypeNone = 0xFFFF;
inline constexpr uint16_t kRaidTypeHotSpare = 0x00FE;

inline constexpr uint16_t kRaidStriped = 0;
inline constexpr uint16_t kRaidMirror = 1;
inline constexpr uint16_t kRaidParity = 5;

inline constexpr uint16_t kAttributeGoesWithArray = 0x0020;  // a sub-array: deleted with its array
inline constexpr uint16_t kAttributeHasParent = 0x4000;
inline constexpr uint16_t kAttributeProtected = 0x8000;

inline constexpr uint16_t kCapabilitySmart = 0x0004;
inline constexpr uint16_t kCapabilitySafte = 0x0020;
inline constexpr uint16_t kCapabilitySes = 0x0040;

inline constexpr uint16_t kDeviceTypeDisk = 0;
inline constexpr uint16_t kDeviceTypeProcessor = 3;
inline constexpr uint16_t kDeviceTypeEnclosure = 13;

// A global hot spare is a RAID object of its own (RAID type FEh) whose one member is the spare disk;
// the disk carries the has-parent bit with the spare as its parent.
enum class DeviceKind { Disk, HotSpare, SesProcessor, SafteProcessor, Array };

// What the device is doing, which decides its four status bytes (the table in README.md). A disk
// is degraded when it still works but is at risk; an array when it has lost members it survives.
// Only disks format; an array's state follows from its members' (arrayState), a hot spare's from
// its disk's.
enum class DeviceState { Optimal, Failed, Formatting, Degraded, Rebuilding, Missing };

struct StatusBytes {
    uint8_t display = 0;
    uint8_t flags = 0;
    uint8_t main = 0;
    uint8_t sub = 0;
};

struct Identity {
    std::string vendor;
    std::string product;
    std::string firmware;
    std::string name;
};

struct Address {
    uint8_t hba = 0;
    uint8_t bus = 0;
    uint8_t id = 0;
    uint8_t lun = 0;
};

struct Geometry {
    uint32_t cylinders = 0;
    uint8_t heads = 0;
    uint16_t rotationRate = 0;
};

struct FormatTask {
    uint64_t startMs = 0;
    uint64_t durationMs = 0;
    bool done = false;
};

// A background task of an array. Done tasks stay, so that their end can still be reported.
enum class TaskKind { Build, Rebuild, Verify, VerifyEx };

struct ArrayTask {
    TaskKind kind = TaskKind::Build;
    uint64_t startMs = 0;
    uint64_t durationMs = 0;
    bool done = false;
};

struct Channel {
    uint8_t number = 0;
    bool wide = false;
    uint8_t speed = 0;
    uint8_t ownId = 7;
    bool ata = false, differential = false, fibre = false;
    bool commandQueueing = false, externalCable = false, autoTermination = false;
};

// I/O counters: a device's 73 (the device statistics record), a controller's 9.
inline constexpr size_t kDeviceCounters = 73;
inline constexpr size_t kControllerCounters = 9;
using DeviceCounters = std::array<uint32_t, kDeviceCounters>;
using ControllerCounters = std::array<uint32_t, kControllerCounters>;

// A controller's event log as the engine keeps it: its records (header and payload each), and how
// far into Model::events it has taken records from.
struct ControllerLog {
    std::vector<std::vector<uint8_t>> records;
    std::vector<size_t> starts;  // where each record starts, so a cursor is found without a walk
    size_t length = 0;           // bytes of all records
    size_t eventsTaken = 0;
};

struct Controller {
    uint32_t tag = 0;
    uint8_t number = 0;
    Identity identity;
    std::vector<Channel> channels;
    StatusBytes status;
    ControllerHardware hardware;
    ControllerState state;
    std::optional<Battery> battery;
    ControllerLog log;
    ControllerCounters ioCounters{};
};

// Parameter bytes of the informational exceptions page (1Ch), after its two header bytes.
using SmartPage = std::array<uint8_t, 10>;

struct Device {
    uint32_t tag = 0;
    DeviceKind kind = DeviceKind::Disk;
    uint32_t controllerTag = 0;
    uint8_t controllerIndex = 0;
    Address address;
    Identity identity;
    uint16_t deviceType = kDeviceTypeDisk;
    uint16_t attributes = 0;
    uint16_t capabilities = 0;
    uint16_t raidType = kRaidTypeNone;
    uint32_t parentTag = 0;
    uint32_t partitionIndicator = 0;
    uint32_t blockSize = 512;
    uint32_t lastBlock = 0;
    uint32_t hostLastBlock = 0;
    uint32_t altHostLastBlock = 0;
    uint16_t transferSpeed = 0;
    uint32_t busFlags = 0;
    uint16_t busSpeed = 0;
    uint8_t inquiryFlags = 0;
    Geometry geometry;
    bool writeCache = false;
    SmartPage smartCurrent{};
    SmartPage smartChangeable{};
    DeviceState state = DeviceState::Optimal;
    StatusBytes status;
    bool removable = false;  // the medium may be ejected
    bool ejected = false;
    std::optional<FormatTask> format;
    // Arrays: members in order, stripe size in 512-byte blocks, number of stripes.
    std::vector<uint32_t> members;
    uint32_t stripeSize = 0;
    uint32_t numStripes = 0;
    std::optional<ArrayTask> task;
    DeviceCounters ioCounters{};
    // Enclosure processors: the disks in their slots, and what else they report.
    std::vector<uint32_t> slots;
    EnclosureUnits enclosure;
};

struct Event {
    uint32_t sequence = 0;
    uint64_t timeMs = 0;
    uint32_t code = 0;
    uint32_t tag = 0;
    std::string text;
    uint32_t controllerTag = 0;  // whose log it goes to; 0: every controller's
};

enum EventCode : uint32_t {
    EVENT_NOTE = 1,
    EVENT_DEVICE_STATE = 2,
    EVENT_ARRAY_STATE = 3,
    EVENT_FORMAT_STARTED = 4,
    EVENT_FORMAT_DONE = 5,
    EVENT_CACHE_CHANGED = 6,
    EVENT_MEDIUM_EJECTED = 7,
    EVENT_TASK_STARTED = 8,
    EVENT_TASK_ENDED = 9,
};

struct VersionStamp {
    uint8_t major = 3;
    char first = '7';
    char second = 'A';
    uint8_t month = 1;
    uint8_t day = 1;
    uint8_t yearSince1980 = 44;
};

struct SystemInfo {
    uint32_t osFlags = 0;
    uint8_t osMajor = 0;
    uint8_t osMinor = 0;
};

struct ClockSettings {
    uint32_t stepPerCallMs = 0;
    double realTimeRate = 0;  // virtual ms per real ms; 0: no real time
};

struct Model {
    SystemInfo system;
    VersionStamp driver;
    ClockSettings clock;
    uint32_t formatDurationMs = 10000;
    uint32_t taskDurationMs = 20000;
    TaggedObjects<Controller> controllers;
    TaggedObjects<Device> devices;  // in scenario order: disks, enclosure processors, arrays
    std::vector<Event> events;
    uint64_t countersMs = 0;  // the clock up to which the I/O counters have grown
    // Arrays that became degraded and may take a hot spare, with the clock time they did.
    std::vector<std::pair<uint32_t, uint64_t>> wantSpare;
    // The devices whose format or task has not ended: what the clock moves on. startFormat and
    // startTask enter them; they leave when it ends.
    std::set<uint32_t> running;

    Controller* findController(uint32_t tag);
    const Controller* findController(uint32_t tag) const;
    Device* findDevice(uint32_t tag);
    const Device* findDevice(uint32_t tag) const;
};

// The refusal of a tag that names no device: the wrong object when it names a controller, else an
// unknown tag; and the same for a tag that names no controller.
Outcome noDevice(const Model& model, uint32_t tag);
Outcome noController(const Model& model, uint32_t tag);

// The rules of a RAID level (an array's, or a hot spare's): member counts, and how many failed
// members it survives (-1: all but one).
struct RaidLevel {
    uint16_t raidType;
    size_t minimum;
    size_t maximum;
    int toleratedFailures;
};
// The level's rules; null for a RAID type the engine does not make.
const RaidLevel* raidLevel(uint16_t raidType);
// How many of the array's members hold data: one of a mirror, all but one of a parity array.
uint64_t dataMembers(const Device& array);
// Cylinders for lastBlock + 1 blocks at `heads` heads and 63 sectors a track, at most FFFFFFh.
Geometry defaultGeometry(uint32_t lastBlock, uint8_t heads, uint16_t rotationRate);

bool isDisk(const Device& device);
// Whether the device has a RAID parent: an array, or the hot spare object of a spare disk.
bool isArrayMember(const Device& device);
// The RAID parent of the device, or null when it has none.
Device* raidParent(Model& model, const Device& device);
const Device* raidParent(const Model& model, const Device& device);
// Whether the device is a member of an array (not only of a hot spare object).
bool inArray(const Model& model, const Device& device);
// Whether the device is a disk that serves as a global hot spare.
bool isSpareDisk(const Model& model, const Device& device);
// A mirror or parity array: one that survives the loss of a member.
bool isRedundant(const Device& array);
// Whether the array runs a task that has not ended; a rebuild.
bool runsTask(const Device& array);
bool runsRebuild(const Device& array);
// Whether the array is striped over sub-arrays: a RAID 10 or RAID 50.
bool isOverSubArrays(const Model& model, const Device& array);
// The member takes `parent` (an array or a hot spare object) as its RAID parent; a disk in an array
// reports the array's stripes, a sub-array goes with its array.
void joinParent(const Device& parent, Device& member);
// The member has no RAID parent any more (a sub-array keeps its mark that it goes with its array).
void leaveParent(Device& member);
// Takes the device out of the model; references into model.devices are no longer valid.
void removeDevice(Model& model, uint32_t tag);
StatusBytes statusFor(DeviceKind kind, DeviceState state);
const char* stateName(DeviceState state);
// The state a scenario may give a device by name (every state but formatting, which needs a format).
std::optional<DeviceState> scenarioState(std::string_view name);
inline constexpr const char* kScenarioStateNames = "optimal, degraded, rebuilding, failed or missing";

// An array as the log names it: its name, or "array 385".
std::string arrayLabel(const Device& array);
void appendEvent(Model& model, uint64_t nowMs, uint32_t code, uint32_t tag, std::string text);

DeviceState arrayState(const Model& model, const Device& array);

// Recomputes an array's state from its members' (RAID rules per level), logs a change and passes
// it on to the array's own parent; an array that becomes degraded takes an assigned hot spare.
void refreshArrayState(Model& model, Device& array, uint64_t nowMs);
// Sets a device's state, logs it, and refreshes its RAID parent (array or hot spare object).
void setDeviceState(Model& model, Device& device, DeviceState state, uint64_t nowMs);

// The devices of Model::running that `due` picks at `nowMs`, in model order (the order their events
// are logged in); a device whose format or task has ended leaves Model::running.
using DueTest = bool (*)(const Device& device, uint64_t nowMs);
std::vector<Device*> dueDevices(Model& model, uint64_t nowMs, DueTest due);

// Formats: start one, and move every running one on to `nowMs`.
void startFormat(Model& model, Device& disk, uint64_t nowMs);
void progressFormats(Model& model, uint64_t nowMs);
int formatPercent(const Device& disk, uint64_t nowMs);

}  // namespace vrxsim
