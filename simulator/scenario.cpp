#include "scenario.h"

#include "scenario_node.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace vrxsim {

namespace {

using nlohmann::json;

// Widths of the identity texts in the device record, less the terminating zero.
Identity readIdentity(const Node& object) {
    return {optionalText(object, "vendor", 8), optionalText(object, "product", 16),
            optionalText(object, "firmware", 31), optionalText(object, "name", 17)};
}

VersionStamp readVersionStamp(const Node& node) {
    VersionStamp stamp;
    stamp.major = static_cast<uint8_t>(node.at("major").number(255));
    const Node version = node.at("version");
    const std::string chars = version.text(2);
    if (chars.size() != 2) version.fail("expected two version characters, e.g. \"7A\"");
    stamp.first = chars[0];
    stamp.second = chars[1];
    stamp.month = static_cast<uint8_t>(optionalNumber(node, "month", 1, 12));
    stamp.day = static_cast<uint8_t>(optionalNumber(node, "day", 1, 31));
    const Node year = node.at("year");
    const uint32_t y = year.number(1980 + 255);
    if (y < 1980) year.fail("year before 1980");
    stamp.yearSince1980 = static_cast<uint8_t>(y - 1980);
    return stamp;
}

void readVersion(const Node& root) {
    const Node version = root.at("version");
    const uint32_t v = version.number();
    if (v != kScenarioVersion)
        version.fail("unsupported scenario version " + std::to_string(v) + " (this simulator reads version " +
                     std::to_string(kScenarioVersion) + ")");
}

SystemInfo readSystem(const Node& node) {
    return {node.at("osFlags").number(), static_cast<uint8_t>(node.at("osMajor").number(255)),
            static_cast<uint8_t>(node.at("osMinor").number(255))};
}

ClockSettings readClock(const std::optional<Node>& node) {
    if (!node) return {};
    ClockSettings clock;
    clock.stepPerCallMs = optionalNumber(*node, "stepPerCallMs", 0);
    if (auto rate = node->find("realTimeRate")) clock.realTimeRate = rate->real();
    return clock;
}

Channel readChannel(const Node& node) {
    return {static_cast<uint8_t>(node.at("number").number(255)), optionalBool(node, "wide", false),
            static_cast<uint8_t>(optionalNumber(node, "speed", 40, 255)),
            static_cast<uint8_t>(optionalNumber(node, "ownId", 7, 255))};
}

Controller readController(const Node& node, TagRegistry& tags) {
    Controller controller;
    controller.tag = tags.claim(node);
    controller.number = static_cast<uint8_t>(node.at("number").number(255));
    controller.identity = readIdentity(node);
    for (const Node& channel : node.at("channels").elements()) controller.channels.push_back(readChannel(channel));
    return controller;
}

// Places a device on a controller's channel: address, controller index, bus flags and speed.
void attach(Device& device, const Node& node, Model& model) {
    const Node ref = node.at("controller");
    const uint32_t controllerTag = ref.number();
    auto it = std::find_if(model.controllers.begin(), model.controllers.end(),
                           [&](const Controller& c) { return c.tag == controllerTag; });
    if (it == model.controllers.end()) ref.fail("no controller has tag " + std::to_string(controllerTag));
    device.controllerTag = controllerTag;
    device.controllerIndex = static_cast<uint8_t>(it - model.controllers.begin());
    device.address.hba = it->number;
    if (auto channelNode = node.find("channel")) {
        const uint32_t number = channelNode->number(255);
        auto channel = std::find_if(it->channels.begin(), it->channels.end(),
                                    [&](const Channel& c) { return c.number == number; });
        if (channel == it->channels.end())
            channelNode->fail("controller " + std::to_string(controllerTag) + " has no channel " +
                              std::to_string(number));
        device.address.bus = channel->number;
        device.busFlags = channel->wide ? 1 : 0;
        device.busSpeed = channel->speed;
    }
    device.address.id = static_cast<uint8_t>(optionalNumber(node, "id", 0, 255));
    device.address.lun = static_cast<uint8_t>(optionalNumber(node, "lun", 0, 255));
    device.transferSpeed = static_cast<uint16_t>(optionalNumber(node, "transferSpeed", device.busSpeed, 0xFFFF));
}

DeviceState readState(const Node& object) {
    auto node = object.find("state");
    if (!node) return DeviceState::Optimal;
    const std::string state = node->text(16);
    if (auto named = scenarioState(state)) return *named;
    node->fail("unknown state \"" + state + "\" (" + kScenarioStateNames + ")");
}

SmartPage readSmartPage(const std::optional<Node>& node, const SmartPage& fallback) {
    if (!node) return fallback;
    const auto bytes = node->elements();
    if (bytes.size() != fallback.size()) node->fail("expected " + std::to_string(fallback.size()) + " parameter bytes");
    SmartPage page{};
    for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(bytes[i].number(255));
    return page;
}

// Informational exceptions page parameters: current values (EWASC, MRIE 6) and which bits a host
// may change (PERF, EWASC, DEXCPT, TEST, LOGERR, MRIE, interval timer, report count).
constexpr SmartPage kSmartCurrent = {0x10, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
constexpr SmartPage kSmartChangeable = {0x9D, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

Geometry defaultGeometry(uint32_t lastBlock, uint8_t heads, uint16_t rotationRate) {
    constexpr uint32_t kSectorsPerTrack = 63;
    const uint64_t blocks = static_cast<uint64_t>(lastBlock) + 1;
    return {static_cast<uint32_t>(std::min<uint64_t>(blocks / (heads * kSectorsPerTrack), 0xFFFFFF)), heads,
            rotationRate};
}

Geometry readGeometry(const Node& disk, uint32_t lastBlock) {
    const Geometry fallback = defaultGeometry(lastBlock, 16, 7200);
    auto node = disk.find("geometry");
    if (!node) return fallback;
    return {optionalNumber(*node, "cylinders", fallback.cylinders, 0xFFFFFF),
            static_cast<uint8_t>(optionalNumber(*node, "heads", fallback.heads, 255)),
            static_cast<uint16_t>(optionalNumber(*node, "rotationRate", fallback.rotationRate, 0xFFFF))};
}

void readCapacity(Device& device, const Node& node) {
    const Node blockSize = node.at("blockSize");
    device.blockSize = blockSize.number();
    if (device.blockSize != 512 && device.blockSize != 4096) blockSize.fail("block size must be 512 or 4096");
    device.lastBlock = node.at("lastBlock").number();
    device.hostLastBlock = optionalNumber(node, "hostLastBlock", device.lastBlock);
    device.altHostLastBlock = optionalNumber(node, "altHostLastBlock", 0);
}

Device readDisk(const Node& node, Model& model, TagRegistry& tags) {
    Device disk;
    disk.tag = tags.claim(node);
    attach(disk, node, model);
    disk.identity = readIdentity(node);
    readCapacity(disk, node);
    if (optionalBool(node, "hotSpare", false)) {
        disk.kind = DeviceKind::HotSpare;
        disk.raidType = kRaidTypeHotSpare;
    }
    if (optionalBool(node, "smart", false)) disk.capabilities |= kCapabilitySmart;
    if (optionalBool(node, "protected", false)) disk.attributes |= kAttributeProtected;
    disk.partitionIndicator = optionalBool(node, "partition", false) ? 1 : 0;
    disk.inquiryFlags = static_cast<uint8_t>(optionalNumber(node, "inquiryFlags", 0, 255));
    disk.writeCache = optionalBool(node, "writeCache", false);
    disk.geometry = readGeometry(node, disk.lastBlock);
    disk.smartCurrent = kSmartCurrent;
    disk.smartChangeable = readSmartPage(node.find("smartChangeable"), kSmartChangeable);
    disk.state = readState(node);
    return disk;
}

Device readEnclosure(const Node& node, Model& model, TagRegistry& tags) {
    Device enclosure;
    enclosure.tag = tags.claim(node);
    attach(enclosure, node, model);
    enclosure.identity = readIdentity(node);
    const Node kind = node.at("kind");
    const std::string name = kind.text(8);
    if (name == "ses") {
        enclosure.kind = DeviceKind::SesProcessor;
        enclosure.deviceType = kDeviceTypeEnclosure;
        enclosure.capabilities = kCapabilitySes;
    } else if (name == "safte") {
        enclosure.kind = DeviceKind::SafteProcessor;
        enclosure.deviceType = kDeviceTypeProcessor;
        enclosure.capabilities = kCapabilitySafte;
    } else {
        kind.fail("unknown enclosure kind \"" + name + "\" (ses or safte)");
    }
    enclosure.capabilities =
        static_cast<uint16_t>(optionalNumber(node, "capabilities", enclosure.capabilities, 0xFFFF));
    enclosure.state = readState(node);
    readEach(node, "slots", [&](const Node& ref) {
        const uint32_t tag = ref.number();
        const Device* disk = model.findDevice(tag);
        if (disk == nullptr || !isDisk(*disk)) ref.fail("tag " + std::to_string(tag) + " names no disk");
        enclosure.slots.push_back(tag);
    });
    return enclosure;
}

Device& memberDisk(const Node& ref, Model& model) {
    const uint32_t tag = ref.number();
    Device* disk = model.findDevice(tag);
    if (disk == nullptr || disk->kind != DeviceKind::Disk)
        ref.fail("tag " + std::to_string(tag) + " names no plain disk");
    if (isArrayMember(*disk))
        ref.fail("disk " + std::to_string(tag) + " is already a member of array " + std::to_string(disk->parentTag));
    return *disk;
}

// An array is presented as a logical disk; its size follows from its smallest member.
Device readArray(const Node& node, Model& model, TagRegistry& tags) {
    Device array;
    array.kind = DeviceKind::Array;
    array.tag = tags.claim(node);
    attach(array, node, model);
    array.identity = readIdentity(node);
    const Node raidType = node.at("raidType");
    array.raidType = static_cast<uint16_t>(raidType.number(0xFFFF));
    const size_t minimum = array.raidType == 5 ? 3 : 2;
    if (array.raidType != 0 && array.raidType != 1 && array.raidType != 5)
        raidType.fail("unsupported RAID type (0, 1 or 5)");
    const Node stripe = node.at("stripeSize");
    array.stripeSize = stripe.number();
    if (array.stripeSize == 0) stripe.fail("stripe size must be at least one block");
    const Node members = node.at("members");
    uint32_t smallest = 0xFFFFFFFFu;
    for (const Node& ref : members.elements()) {
        Device& disk = memberDisk(ref, model);
        disk.attributes |= kAttributeHasParent;
        disk.parentTag = array.tag;
        array.members.push_back(disk.tag);
        smallest = std::min(smallest, disk.lastBlock);
    }
    if (array.members.size() < minimum)
        members.fail("RAID " + std::to_string(array.raidType) + " needs at least " + std::to_string(minimum) +
                     " members");
    const uint64_t dataMembers = array.raidType == 0   ? array.members.size()
                                 : array.raidType == 1 ? 1
                                                       : array.members.size() - 1;
    array.numStripes = static_cast<uint32_t>((static_cast<uint64_t>(smallest) + 1) / array.stripeSize);
    // A member reports the stripes of the array it belongs to.
    for (const uint32_t tag : array.members) {
        Device* member = model.findDevice(tag);
        member->numStripes = array.numStripes;
        member->stripeSize = array.stripeSize;
    }
    const uint64_t blocks = std::min<uint64_t>(dataMembers * array.numStripes * array.stripeSize, 0x100000000ull);
    array.lastBlock = array.hostLastBlock = static_cast<uint32_t>(blocks - 1);
    array.geometry = defaultGeometry(array.lastBlock, 255, 0);
    array.writeCache = optionalBool(node, "writeCache", false);
    return array;
}

void readEvents(const std::optional<Node>& node, Model& model) {
    if (!node) return;
    for (const Node& event : node->elements())
        appendEvent(model, optionalNumber(event, "timeMs", 0), event.at("code").number(),
                    optionalNumber(event, "tag", 0), event.at("text").text(200));
}

Model readModel(const Node& root) {
    readVersion(root);
    Model model;
    TagRegistry tags;
    model.system = readSystem(root.at("system"));
    model.driver = readVersionStamp(root.at("driver"));
    model.clock = readClock(root.find("clock"));
    model.formatDurationMs = optionalNumber(root, "formatDurationMs", model.formatDurationMs);
    readEach(root, "controllers", [&](const Node& n) { model.controllers.push_back(readController(n, tags)); });
    readEach(root, "disks", [&](const Node& n) { model.devices.push_back(readDisk(n, model, tags)); });
    readEach(root, "enclosures", [&](const Node& n) { model.devices.push_back(readEnclosure(n, model, tags)); });
    readEach(root, "arrays", [&](const Node& n) { model.devices.push_back(readArray(n, model, tags)); });
    for (Device& device : model.devices)
        if (device.kind == DeviceKind::Array) device.state = arrayState(model, device);
    for (Device& device : model.devices) device.status = statusFor(device.kind, device.state);
    readEvents(root.find("events"), model);
    return model;
}

// nlohmann's parse messages start with an "[json.exception...] " prefix; the rest names line and column.
std::string parseProblem(const std::exception& e) {
    std::string what = e.what();
    const auto end = what.find("] ");
    return end == std::string::npos ? what : what.substr(end + 2);
}

}  // namespace

std::optional<Model> parseScenario(std::string_view text, std::string_view source, std::string& error) {
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        error = std::string(source) + ": " + parseProblem(e);
        return std::nullopt;
    }
    try {
        return readModel(Node(document, ""));
    } catch (const ScenarioError& e) {
        error = std::string(source) + ": " + e.what();
    } catch (const json::exception& e) {
        error = std::string(source) + ": " + parseProblem(e);
    }
    return std::nullopt;
}

std::optional<Model> loadScenarioFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        error = path + ": cannot read the file";
        return std::nullopt;
    }
    return parseScenario(text.str(), path, error);
}

}  // namespace vrxsim
