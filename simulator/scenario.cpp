/*
 * Builds the simulator's model from a JSON scenario and refuses, with the place of the problem,
 * whatever does not fit. The text is scanned once for syntax errors and duplicate keys, then
 * parsed into a document from which the readers fill the model. The order of reading matters:
 * controllers come first, then disks, enclosures and arrays, since each later object refers to
 * earlier ones by tag. States of arrays and status bytes are derived once all objects are in
 * place. The readers note which keys they ask for, and a last walk over the document refuses the
 * rest.
 */
#include "scenario.h"

#include "controller_scenario.h"
#include "enclosure_scenario.h"
#include "scenario_node.h"
#include "spares.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace vrxsim {

namespace {

using nlohmann::json;

// Widths of the identity texts in the device record, less the terminating zero.
Identity readIdentity(const Node& object) {
    // The order of the values must match the order of the members of Identity, since they are set
    // by position. Each limit is one below the field's width in the record, e.g. 8 for the 9 bytes
    // of the vendor.
    return {optionalText(object, "vendor", 8), optionalText(object, "product", 16),
            optionalText(object, "firmware", 31), optionalText(object, "name", 17)};
}

VersionStamp readVersionStamp(const Node& node) {
    VersionStamp stamp;
    stamp.major = static_cast<uint8_t>(node.at("major").number(255));
    const Node version = node.at("version");
    const std::string chars = version.text(2);
    // Both characters are taken by index below, so a shorter text has to be refused first.
    if (chars.size() != 2) version.fail("expected two version characters, e.g. \"7A\"");
    stamp.first = chars[0];
    stamp.second = chars[1];
    stamp.month = static_cast<uint8_t>(optionalNumber(node, "month", 1, 12));
    stamp.day = static_cast<uint8_t>(optionalNumber(node, "day", 1, 31));
    const Node year = node.at("year");
    const uint32_t y = year.number(1980 + 255);
    // The year is stored as one byte counted from 1980, so 2004 becomes 24 and 2235 is the last
    // that fits. The check has to precede the subtraction, which would wrap for an earlier year.
    if (y < 1980) year.fail("year before 1980");
    stamp.yearSince1980 = static_cast<uint8_t>(y - 1980);
    return stamp;
}

// Runs before the other readers, so that a scenario of another version is refused for its version
// and not for some key that differs.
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
    // Without the key the rate keeps the default of ClockSettings, just as a scenario without a
    // clock block gets all the defaults.
    if (auto rate = node->find("realTimeRate")) clock.realTimeRate = rate->real();
    return clock;
}

// Places a device on a controller's channel: address, controller index, bus flags and speed.
void attach(Device& device, const Node& node, Model& model) {
    // Looks the controller up by tag, so the controllers must have been read already. The
    // controller index is the controller's position in the scenario's list, while the address
    // takes its number; the two need not be equal.
    const Node ref = node.at("controller");
    const uint32_t controllerTag = ref.number();
    auto it = std::find_if(model.controllers.begin(), model.controllers.end(),
                           [&](const Controller& c) { return c.tag == controllerTag; });
    if (it == model.controllers.end()) ref.fail("no controller has tag " + std::to_string(controllerTag));
    device.controllerTag = controllerTag;
    device.controllerIndex = static_cast<uint8_t>(it - model.controllers.begin());
    device.address.hba = it->number;
    // The channel is optional. Without it the bus number, flags and speed keep the defaults of
    // Device; with it the controller must really have that channel.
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
    // The default is the speed of the bus, so this line must come after the channel has been
    // looked up.
    device.transferSpeed = static_cast<uint16_t>(optionalNumber(node, "transferSpeed", device.busSpeed, 0xFFFF));
}

DeviceState readState(const Node& object) {
    auto node = object.find("state");
    // An object that gives no state is optimal.
    if (!node) return DeviceState::Optimal;
    const std::string state = node->text(16);
    if (auto named = scenarioState(state)) return *named;
    node->fail("unknown state \"" + state + "\" (" + kScenarioStateNames + ")");
}

SmartPage readSmartPage(const std::optional<Node>& node, const SmartPage& fallback) {
    if (!node) return fallback;
    const auto bytes = node->elements();
    // The fallback also sets the length: a page is given whole, with ten bytes, or not at all.
    if (bytes.size() != fallback.size()) node->fail("expected " + std::to_string(fallback.size()) + " parameter bytes");
    SmartPage page{};
    for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(bytes[i].number(255));
    return page;
}

// Informational exceptions page parameters: current values (EWASC, MRIE 6) and which bits a host
// may change (PERF, EWASC, DEXCPT, TEST, LOGERR, MRIE, interval timer, report count).
constexpr SmartPage kSmartCurrent = {0x10, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
constexpr SmartPage kSmartChangeable = {0x9D, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

Geometry readGeometry(const Node& disk, uint32_t lastBlock) {
    // The default geometry is worked out from the capacity, and each key given replaces only its
    // own value. The disk's last block must therefore be known before this is called.
    const Geometry fallback = defaultGeometry(lastBlock, 16, 7200);
    auto node = disk.find("geometry");
    if (!node) return fallback;
    return {optionalNumber(*node, "cylinders", fallback.cylinders, 0xFFFFFF),
            static_cast<uint8_t>(optionalNumber(*node, "heads", fallback.heads, 255)),
            static_cast<uint16_t>(optionalNumber(*node, "rotationRate", fallback.rotationRate, 0xFFFF))};
}

// A block number that must not lie past the device's last block.
uint32_t blockWithin(const Node& object, const std::string& key, uint32_t fallback, uint32_t lastBlock) {
    auto node = object.find(key);
    if (!node) return fallback;
    const uint32_t block = node->number();
    // The last block itself is allowed: with a lastBlock of 999, block 999 passes and 1000 is
    // refused. The fallback is returned without this check, so the caller has to pass one that
    // lies in range.
    if (block > lastBlock)
        node->fail(key + " " + std::to_string(block) + " is past lastBlock " + std::to_string(lastBlock));
    return block;
}

void readCapacity(Device& device, const Node& node) {
    const Node blockSize = node.at("blockSize");
    device.blockSize = blockSize.number();
    if (device.blockSize != 512 && device.blockSize != 4096) blockSize.fail("block size must be 512 or 4096");
    // lastBlock is read before the two host limits because it bounds both. Without keys of their
    // own, hostLastBlock covers the whole device and altHostLastBlock is 0.
    device.lastBlock = node.at("lastBlock").number();
    device.hostLastBlock = blockWithin(node, "hostLastBlock", device.lastBlock, device.lastBlock);
    device.altHostLastBlock = blockWithin(node, "altHostLastBlock", 0, device.lastBlock);
}

// What may be given once only in a scenario, beyond tags: a device address and an enclosure slot.
struct Places {
    // One registry serves controllers, disks, enclosures and arrays, so a tag must be unique over
    // the whole scenario and not just within its list.
    TagRegistry tags;
    Claims<std::tuple<uint32_t, uint8_t, uint8_t, uint8_t>> addresses;
    // Keyed by the disk's tag and shared by all enclosures, so a disk cannot sit in two slots even
    // if they belong to different enclosures.
    Claims<uint32_t> slots;
};

// Places a physical device at its address, which no other physical device may have.
void attachPhysical(Device& device, const Node& node, Model& model, Places& places) {
    // attach fills in the address that is claimed next, so it has to run first. The claim is made
    // under the controller's tag, while the message shows the controller number that a user sees
    // in an address. Arrays call attach directly and make no claim, so an array may have the
    // address of a disk.
    attach(device, node, model);
    const Address& a = device.address;
    places.addresses.claim({device.controllerTag, a.bus, a.id, a.lun}, node,
                           "device address " + std::to_string(a.hba) + ":" + std::to_string(a.bus) + ":" +
                               std::to_string(a.id) + ":" + std::to_string(a.lun));
}

Device readDisk(const Node& node, Model& model, Places& places) {
    Device disk;
    disk.tag = places.tags.claim(node);
    attachPhysical(disk, node, model, places);
    disk.identity = readIdentity(node);
    readCapacity(disk, node);
    // The key is refused whatever its value, even false. Asking for it here gives the user a hint
    // where hot spares belong.
    if (auto hotSpare = node.find("hotSpare"))
        hotSpare->fail("a hot spare is an entry of \"arrays\" with \"raidType\": 254 and the disk as its one member");
    if (optionalBool(node, "smart", false)) disk.capabilities |= kCapabilitySmart;
    if (optionalBool(node, "protected", false)) disk.attributes |= kAttributeProtected;
    disk.removable = optionalBool(node, "removable", false);
    disk.partitionIndicator = optionalBool(node, "partition", false) ? 1 : 0;
    disk.inquiryFlags = static_cast<uint8_t>(optionalNumber(node, "inquiryFlags", 0, 255));
    disk.writeCache = optionalBool(node, "writeCache", false);
    disk.geometry = readGeometry(node, disk.lastBlock);
    // A scenario can set which bits of the page are changeable but not the current values, which
    // start out the same for each disk.
    disk.smartCurrent = kSmartCurrent;
    disk.smartChangeable = readSmartPage(node.find("smartChangeable"), kSmartChangeable);
    disk.state = readState(node);
    return disk;
}

Device readEnclosure(const Node& node, Model& model, Places& places) {
    Device enclosure;
    enclosure.tag = places.tags.claim(node);
    attachPhysical(enclosure, node, model, places);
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
    // A given value replaces the whole capability word, including the flag that the kind has just
    // set, so it must be read after the kind.
    enclosure.capabilities =
        static_cast<uint16_t>(optionalNumber(node, "capabilities", enclosure.capabilities, 0xFFFF));
    enclosure.state = readState(node);
    readEach(node, "slots", [&](const Node& ref) {
        const uint32_t tag = ref.number();
        // The disks are already in the model at this point, as readModel reads them before the
        // enclosures. Slots keep the order of the list, and their position is the slot number that
        // the enclosure's commands use.
        const Device* disk = model.findDevice(tag);
        if (disk == nullptr || !isDisk(*disk)) ref.fail("tag " + std::to_string(tag) + " names no disk");
        places.slots.claim(tag, ref, "disk " + std::to_string(tag) + " is in two slots");
        enclosure.slots.push_back(tag);
    });
    readEnclosureUnits(node, enclosure);
    return enclosure;
}

std::string controllerText(uint32_t tag) { return "controller " + std::to_string(tag); }

// A member of an array: a free plain disk, or for a RAID 0 a free RAID 1 or 5 array given before it
// (a RAID 10 or 50); on the array's controller.
Device& readMember(const Node& ref, Model& model, const Device& array) {
    // Arrays enter the model only when they are complete, so an array cannot name itself or a
    // later one. Since a sub-array must be redundant and its parent a RAID 0, nesting ends at two
    // levels. The reference returned points into model.devices and is good only until a device is
    // added there.
    const uint32_t tag = ref.number();
    const std::string name = std::to_string(tag);
    Device* member = model.findDevice(tag);
    const bool subArray = member != nullptr && member->kind == DeviceKind::Array;
    if (member == nullptr || (!subArray && member->kind != DeviceKind::Disk))
        ref.fail("tag " + name + " names no plain disk" +
                 (array.raidType == kRaidStriped ? " nor an array given before this one" : ""));
    if (subArray && (array.raidType != kRaidStriped || !isRedundant(*member)))
        ref.fail("array " + name + " can be a member only as a RAID 1 or 5 of a RAID 0 (a RAID 10 or 50)");
    if (isArrayMember(*member))
        ref.fail((subArray ? "array " : "disk ") + name + " is already a member of " +
                 std::to_string(member->parentTag));
    if (member->controllerTag != array.controllerTag)
        ref.fail((subArray ? "array " : "disk ") + name + " is on " + controllerText(member->controllerTag) +
                 ", not on the array's " + controllerText(array.controllerTag));
    return *member;
}

// Every member is of the first one's kind, RAID level and block size.
void checkAlike(const Node& ref, const Device& member, const Device& first) {
    // The kind is compared first, so that a mix of disks and arrays is reported as such and not as
    // a difference in RAID type.
    if ((member.kind == DeviceKind::Array) != (first.kind == DeviceKind::Array))
        ref.fail("the members of an array are all disks or all arrays");
    if (member.raidType != first.raidType) ref.fail("the sub-arrays of a RAID 10 or 50 are all RAID 1 or all RAID 5");
    if (member.blockSize != first.blockSize)
        ref.fail("member " + std::to_string(member.tag) + " has " + std::to_string(member.blockSize) +
                 "-byte blocks, member " + std::to_string(first.tag) + " " + std::to_string(first.blockSize));
}

std::vector<uint32_t> readMembers(const Node& members, Model& model, const Device& array) {
    std::vector<uint32_t> tags;
    for (const Node& ref : members.elements()) {
        const Device& member = readMember(ref, model, array);
        // Comparing each member with the first one is enough to make them all alike.
        if (!tags.empty()) checkAlike(ref, member, *model.findDevice(tags.front()));
        tags.push_back(member.tag);
    }
    // The pointer is not tested because readRaidObject has refused types without a level before it
    // gets here.
    const RaidLevel& level = *raidLevel(array.raidType);
    if (tags.size() < level.minimum || tags.size() > level.maximum) {
        // The wording follows the limits: "exactly" where minimum and maximum are equal, otherwise
        // the bound that was missed. Hot spares come through here too, which is why the message
        // has its own name for them.
        const std::string count = level.minimum == level.maximum ? "exactly " + std::to_string(level.minimum)
                                  : tags.size() < level.minimum  ? "at least " + std::to_string(level.minimum)
                                                                 : "at most " + std::to_string(level.maximum);
        members.fail((array.raidType == kRaidTypeHotSpare ? std::string("a hot spare (RAID type 254)")
                                                          : "RAID " + std::to_string(array.raidType)) +
                     " needs " + count + " member" + (level.minimum == 1 ? "" : "s") + ", got " +
                     std::to_string(tags.size()));
    }
    return tags;
}

// An array is presented as a logical disk; its size follows from its smallest member.
void readArray(const Node& node, Device& array, Model& model) {
    const Node stripe = node.at("stripeSize");
    array.stripeSize = stripe.number();
    // The stripe size is a divisor below, so zero has to be stopped here.
    if (array.stripeSize == 0) stripe.fail("stripe size must be at least one block");
    array.members = readMembers(node.at("members"), model, array);
    uint32_t smallest = 0xFFFFFFFFu;
    for (const uint32_t tag : array.members) {
        const Device& member = *model.findDevice(tag);
        smallest = std::min(smallest, member.lastBlock);
        // Whichever member sets this last, the value is the same, as checkAlike has refused
        // differing block sizes.
        array.blockSize = member.blockSize;
    }
    // Only whole stripes count. With a smallest lastBlock of 999999 and stripes of 128 blocks,
    // 1000000 / 128 gives 7812 stripes, and the last 64 blocks of that member stay unused. The sum
    // is made in 64 bits because a lastBlock of 0xFFFFFFFF plus one would wrap to 0.
    array.numStripes = static_cast<uint32_t>((static_cast<uint64_t>(smallest) + 1) / array.stripeSize);
    // Two data members with the 7812 stripes above give 1999872 blocks and a lastBlock of 1999871.
    // The cap of 2^32 blocks keeps the last block within 32 bits, at 0xFFFFFFFF.
    const uint64_t blocks =
        std::min<uint64_t>(dataMembers(array) * array.numStripes * array.stripeSize, 0x100000000ull);
    array.lastBlock = array.hostLastBlock = static_cast<uint32_t>(blocks - 1);
    array.geometry = defaultGeometry(array.lastBlock, 255, 0);
    array.writeCache = optionalBool(node, "writeCache", false);
    // Joining must come before the array is added: the next line moves `array` away and may
    // relocate the devices. Once joined, the members are refused to the arrays that follow.
    for (const uint32_t tag : array.members) joinParent(array, *model.findDevice(tag));
    model.devices.push_back(std::move(array));
}

// An entry of "arrays": an array over disks or sub-arrays, or a hot spare (RAID type 254) over one
// disk.
void readRaidObject(const Node& node, Model& model, TagRegistry& tags) {
    Device object;
    object.kind = DeviceKind::Array;
    object.tag = tags.claim(node);
    attach(object, node, model);
    object.identity = readIdentity(node);
    const Node raidType = node.at("raidType");
    object.raidType = static_cast<uint16_t>(raidType.number(0xFFFF));
    // This check must stay ahead of both paths below, because readMembers looks the level up again
    // and uses it untested.
    if (raidLevel(object.raidType) == nullptr)
        raidType.fail("unsupported RAID type " + std::to_string(object.raidType) +
                      " (0, 1, 5, or 254 for a hot spare; a RAID 10 or 50 is a RAID 0 whose members are arrays "
                      "of RAID 1 or 5)");
    if (object.raidType != kRaidTypeHotSpare) return readArray(node, object, model);
    // A hot spare adds no device of its own. `object` serves only to check the member and to carry
    // the tag and identity that assignSpare gets for the disk.
    const std::vector<uint32_t> disk = readMembers(node.at("members"), model, object);
    assignSpare(model, disk.front(), object.tag, object.identity);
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
    Places places;
    TagRegistry& tags = places.tags;
    model.system = readSystem(root.at("system"));
    model.driver = readVersionStamp(root.at("driver"));
    model.clock = readClock(root.find("clock"));
    model.formatDurationMs = optionalNumber(root, "formatDurationMs", model.formatDurationMs);
    // The calls from here to the arrays must keep their order: attach looks up controllers,
    // enclosure slots look up disks, and arrays look up disks and earlier arrays.
    readEach(root, "controllers", [&](const Node& n) { model.controllers.push_back(readController(n, tags)); });
    readEach(root, "disks", [&](const Node& n) { model.devices.push_back(readDisk(n, model, places)); });
    readEach(root, "enclosures", [&](const Node& n) { model.devices.push_back(readEnclosure(n, model, places)); });
    readEach(root, "arrays", [&](const Node& n) { readRaidObject(n, model, tags); });
    // Array states wait until all members have joined. Sub-arrays stand before the RAID 0 over
    // them in the list, so their states are settled by the time the outer array is reached.
    for (Device& device : model.devices)
        if (device.kind == DeviceKind::Array) device.state = arrayState(model, device);
    // A loop of its own, because the status bytes are derived from the state, which for arrays is
    // final only after the loop above.
    for (Device& device : model.devices) device.status = statusFor(device.kind, device.state);
    readEvents(root.find("events"), model);
    return model;
}

// A pass over the text of its own, before the document is built, that refuses a key given twice in
// one object (the document keeps the last), naming the object by its JSON pointer, and a syntax
// error with its line and column. (A parse callback would do, but the parser then looks through the
// whole enclosing array again after every object in it.)
class DuplicateKeys : public nlohmann::json_sax<json> {
public:
    // Returning true tells the parser to go on; problems leave this class as exceptions, not as
    // false.
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return enter(true); }
    bool start_array(std::size_t) override { return enter(false); }
    bool end_object() override { return leave(); }
    bool end_array() override { return leave(); }
    bool key(string_t& key) override {
        Frame& frame = frames_.back();
        // insert may have emptied `key` by moving from it, so the message and the frame use the
        // iterator instead. Iterators of a std::set stay valid while further keys are inserted.
        const auto [it, fresh] = frame.keys.insert(std::move(key));
        if (!fresh) throw ScenarioError(placeOf(objectPointer()), "duplicate key \"" + *it + "\"");
        frame.key = it;
        return true;
    }
    // Throwing the parser's own exception lets parseScenario handle it in the same place as errors
    // from the second parse.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override { throw e; }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::set<std::string>::const_iterator key;  // of the member being parsed
        size_t elements = 0;                        // of an array, so far
    };

    bool value() {
        // Only arrays count their elements. A value at the top level has no frame around it, hence
        // the test for an empty stack.
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().elements;
        return true;
    }

    bool enter(bool object) {
        // A nested object or array is itself an element of the array around it, so it is counted
        // before its own frame goes on the stack.
        value();
        frames_.push_back({object, {}, {}});
        return true;
    }

    bool leave() {
        frames_.pop_back();
        return true;
    }

    // Made only for a refusal: the steps to the innermost object, through its enclosing members.
    std::string objectPointer() const {
        std::string pointer;
        // The innermost frame is left out, as the pointer names the object and not a member of it.
        // For a key repeated in the second entry of "disks", the root gives "/disks" and the
        // array, with 2 elements counted so far, gives "/1".
        for (size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            pointer += frame.object ? pointerStep(*frame.key) : "/" + std::to_string(frame.elements - 1);
        }
        return pointer;
    }

    std::vector<Frame> frames_;
};

std::string listOf(const std::set<std::string>& keys) {
    std::string list;
    for (const std::string& key : keys) list += (list.empty() ? "" : ", ") + key;
    return list;
}

// After the whole model is read: every key of every object must have been asked for by a reader.
void refuseUnknownKeys(const json& value, const std::string& pointer, const KeysAsked& keys) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The check goes from the outside in and stops at the first unknown key. The list of
            // known keys is left out when nothing was recorded for the object.
            if (!keys.asked(value, it.key())) {
                const std::set<std::string>* known = keys.keysOf(value);
                throw ScenarioError(placeOf(pointer), "unknown key \"" + it.key() + "\"" +
                                                          (known ? " (known here: " + listOf(*known) + ")" : ""));
            }
            // Values under a known key are walked too, so a misspelt key deep inside is found with
            // its full pointer.
            refuseUnknownKeys(it.value(), pointer + pointerStep(it.key()), keys);
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) refuseUnknownKeys(value[i], pointer + "/" + std::to_string(i), keys);
    }
}

}  // namespace

std::optional<Model> parseScenario(std::string_view text, std::string_view source, std::string& error) {
    try {
        DuplicateKeys duplicates;
        // The result can be ignored because the handler throws on a syntax error and on a
        // duplicate key. This has to come before json::parse, whose document no longer shows that
        // a key was given twice.
        json::sax_parse(text.begin(), text.end(), &duplicates);
        const json document = json::parse(text.begin(), text.end());
        KeysAsked keys;
        Model model = readModel(Node(document, "", &keys));
        // Runs last, since only a finished readModel has asked for all the keys it knows. It needs
        // the same document the readers used.
        refuseUnknownKeys(document, "", keys);
        return model;
    } catch (const ScenarioError& e) {
        error = std::string(source) + ": " + e.what();
    } catch (const json::exception& e) {
        error = std::string(source) + ": " + jsonProblem(e);
    }
    return std::nullopt;
}

std::optional<ScenarioText> readScenarioFile(const std::string& path, std::string& error) {
    std::error_code ignored;
    // On some platforms a directory opens like a file and fails only when read, so it is caught
    // first with a clearer message. The error code keeps a failed query from throwing; the open
    // below then reports the problem.
    if (std::filesystem::is_directory(path, ignored)) {
        error = path + ": is a directory, not a scenario file";
        return std::nullopt;
    }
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
    // A file of nothing but white space would otherwise be reported as a JSON syntax error.
    if (text.str().find_first_not_of(" \t\r\n") == std::string::npos) {
        error = path + ": the file is empty";
        return std::nullopt;
    }
    return ScenarioText{path, text.str()};
}

std::optional<Model> loadScenarioFile(const std::string& path, std::string& error) {
    auto scenario = readScenarioFile(path, error);
    // A file that cannot be read has already set `error`, so nothing is added here.
    return scenario ? parseScenario(scenario->text, scenario->source, error) : std::nullopt;
}

std::vector<std::string> scenarioWarnings(const Model& model) {
    // The clock moves by a step per call, by real time or by both, so it stands still only if
    // neither is above zero.
    const bool clockStill = model.clock.stepPerCallMs == 0 && model.clock.realTimeRate <= 0;
    // A task needs a disk to work on or a controller with a battery to calibrate. Without either,
    // a still clock is no reason for a warning.
    const bool tasksPossible =
        std::any_of(model.devices.begin(), model.devices.end(), [](const Device& d) { return isDisk(d); }) ||
        std::any_of(model.controllers.begin(), model.controllers.end(), [](const Controller& c) { return c.battery; });
    if (!clockStill || !tasksPossible) return {};
    return {
        "the clock stands still (no \"clock\" block with a stepPerCallMs or realTimeRate above 0): formats, "
        "builds, rebuilds, verifies and battery calibrations never progress"};
}

// The source stands where a path would be, so messages about this text begin with it.
ScenarioText defaultScenario() { return {"built-in default scenario", kDefaultScenarioText}; }

}  // namespace vrxsim
