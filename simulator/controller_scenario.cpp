/*
 * Builds a Controller from its scenario object, with fallbacks for the optional keys.
 * readController drives the work: it claims the tag, reads identity and channels, passes its own
 * node to readHardware, and passes the settings and battery objects to their readers. The readers
 * return filled values, except readMemory, which writes into the ControllerHardware it is given.
 * Hardware must be read before the alarm state, which depends on it. Lists of the wrong length and
 * unknown bus names end in fail on the node concerned.
 */
#include "controller_scenario.h"

namespace vrxsim {

namespace {

// The limit 0xFF goes to optionalNumber along with the fallback, so the narrowing cast loses
// nothing from a value within that limit.
uint8_t byteOf(const Node& object, const std::string& key, uint8_t fallback = 0) {
    return static_cast<uint8_t>(optionalNumber(object, key, fallback, 0xFF));
}

uint16_t wordOf(const Node& object, const std::string& key, uint16_t fallback = 0) {
    return static_cast<uint16_t>(optionalNumber(object, key, fallback, 0xFFFF));
}

Channel readChannel(const Node& node) {
    Channel c;
    // The channel number has no fallback, unlike the other keys of a channel.
    c.number = static_cast<uint8_t>(node.at("number").number(255));
    c.wide = optionalBool(node, "wide", false);
    c.speed = byteOf(node, "speed", 40);
    c.ownId = byteOf(node, "ownId", 7);
    c.ata = optionalBool(node, "ata", false);
    c.differential = optionalBool(node, "differential", false);
    c.fibre = optionalBool(node, "fibre", false);
    c.commandQueueing = optionalBool(node, "commandQueueing", false);
    c.externalCable = optionalBool(node, "externalCable", false);
    c.autoTermination = optionalBool(node, "autoTermination", false);
    return c;
}

// The match is exact and case-sensitive: "pci" gives 2, while "PCI" reaches the fail call.
uint8_t readHostBusType(const Node& node) {
    const std::string type = node.text(4);
    if (type == "isa") return 0;
    if (type == "eisa") return 1;
    if (type == "pci") return 2;
    node.fail("unknown host bus type \"" + type + "\" (isa, eisa or pci)");
}

HostBus readHostBus(const std::optional<Node>& node) {
    HostBus bus;
    // Without a "hostBus" object the HostBus keeps its own initial values; with one, a missing
    // "type" likewise leaves bus.type as it was.
    if (!node) return bus;
    if (auto type = node->find("type")) bus.type = readHostBusType(*type);
    bus.descriptor = byteOf(*node, "descriptor");
    bus.speedText = optionalText(*node, "speedText", 3);
    return bus;
}

std::array<uint32_t, 4> readBanks(const Node& node) {
    const auto values = node.elements();
    // The count is checked before the loop, which indexes values by the fixed size of banks and
    // would read past a shorter list.
    if (values.size() != 4) node.fail("expected four memory bank values");
    std::array<uint32_t, 4> banks{};
    for (size_t i = 0; i < banks.size(); ++i) banks[i] = values[i].number();
    return banks;
}

// Without "banks" the controller cannot report them; "bankByte" is the record's own bank byte,
// bank 0's low byte unless given.
void readMemory(const std::optional<Node>& node, ControllerHardware& h) {
    if (!node) return;
    h.memorySize = optionalNumber(*node, "size", 0);
    if (auto banks = node->find("banks")) h.memoryBanks = readBanks(*banks);
    // The banks must be read first, because this fallback looks at them. A bank 0 of 0x0140 gives
    // the byte 0x40; without banks the fallback is 0.
    h.memoryBankByte = byteOf(*node, "bankByte", h.memoryBanks ? static_cast<uint8_t>((*h.memoryBanks)[0]) : 0);
}

ControllerHardware readHardware(const Node& node) {
    ControllerHardware h;
    h.objectType = wordOf(node, "objectType");
    h.dma = optionalBool(node, "dma", false);
    // The optional from find is passed on as it is, so readHostBus decides what an absent object
    // means.
    h.hostBus = readHostBus(node.find("hostBus"));
    h.ioAddress = optionalNumber(node, "ioAddress", 0);
    h.driverNumber = wordOf(node, "driverNumber");
    h.interrupt = wordOf(node, "interrupt");
    h.moduleList = wordOf(node, "moduleList");
    readMemory(node.find("memory"), h);
    // An alarm is present unless the scenario says otherwise, whereas the other flags here default
    // to false.
    h.hasAlarm = optionalBool(node, "alarm", true);
    h.manualJbod = optionalBool(node, "manualJbod", false);
    h.freeRaidEntries = wordOf(node, "freeRaidEntries");
    h.maxComponents = wordOf(node, "maxComponents");
    // Set only when given, so an absent key leaves the initial value of ControllerHardware rather
    // than a reading of 0.
    if (auto temperature = node.find("temperature")) h.temperature = temperature->number();
    return h;
}

// The settings record: alarm-disable and advisory bits, termination masks A, B and C, serial number.
SettingsRecord readSettings(const std::optional<Node>& node) {
    using namespace settings_record;
    // Zeroing the whole record first matters twice: the flags below are ORed into it, and bytes
    // that are not written later stay 0.
    SettingsRecord s{};
    if (!node) return s;
    if (optionalBool(*node, "alarmDisabled", false)) s[kAlarm] |= kAlarmDisabled;
    if (optionalBool(*node, "advisory", false)) s[kAdvisory] |= kAdvisoryOn;
    if (auto masks = node->find("termination")) {
        const auto values = masks->elements();
        // The masks are given all together or not at all; a partial list fails instead of leaving
        // some masks at 0.
        if (values.size() != 3) masks->fail("expected three termination masks (A, B, C)");
        s[kTerminationA] = static_cast<uint8_t>(values[0].number(255));
        s[kTerminationB] = static_cast<uint8_t>(values[1].number(255));
        s[kTerminationC] = static_cast<uint8_t>(values[2].number(255));
    }
    // The serial number may fill all 16 bytes, without a terminating zero.
    const std::string serial = optionalText(*node, "serialNumber", kSerialNumberWidth);
    // Copies just the characters given, so a serial number of 10 characters leaves the last 6 of
    // its 16 bytes at zero.
    std::copy(serial.begin(), serial.end(), s.begin() + kSerialNumber);
    return s;
}

// Day, month and year bytes as the battery reports them.
BatteryDate readDate(const std::optional<Node>& node) {
    if (!node) return {};
    return {byteOf(*node, "day"), byteOf(*node, "month"), byteOf(*node, "year")};
}

Battery readBattery(const Node& node) {
    Battery b;
    b.status = optionalNumber(node, "status", kBatteryOk);
    b.current = optionalNumber(node, "current", 0);
    b.voltage = optionalNumber(node, "voltage", 0);
    b.designCapacity = optionalNumber(node, "designCapacity", 0);
    // Each capacity falls back to the one read before it, so the order of these lines matters. A
    // designCapacity of 1000 alone gives 1000 for full charge and remaining too; adding a
    // fullChargeCapacity of 800 makes the remaining capacity 800.
    b.fullChargeCapacity = optionalNumber(node, "fullChargeCapacity", b.designCapacity);
    b.remainingCapacity = optionalNumber(node, "remainingCapacity", b.fullChargeCapacity);
    b.maxRemainingTime = optionalNumber(node, "maxRemainingTime", 0);
    // The same chaining as for the capacities: a battery with just maxRemainingTime set has all of
    // that time left.
    b.remainingTime = optionalNumber(node, "remainingTime", b.maxRemainingTime);
    b.temperature = optionalNumber(node, "temperature", 0);
    b.cycleCount = optionalNumber(node, "cycleCount", 0);
    b.hwDesignVersion = optionalNumber(node, "hwDesignVersion", 0);
    b.manufactured = readDate(node.find("manufactured"));
    b.maintained = readDate(node.find("maintained"));
    b.calibrated = readDate(node.find("calibrated"));
    b.flags = byteOf(node, "flags");
    b.writeThruThreshold = optionalNumber(node, "writeThruThreshold", 0);
    b.predictiveFailureThreshold = optionalNumber(node, "predictiveFailureThreshold", 0);
    b.thresholdEnable = optionalNumber(node, "thresholdEnable", 0);
    b.chemistry = optionalText(node, "chemistry", 15);
    b.manufacturer = optionalText(node, "manufacturer", 15);
    b.name = optionalText(node, "name", 15);
    // The fallback is the member's own initial value, so the default duration is kept in the
    // Battery type alone.
    b.calibrationDurationMs = optionalNumber(node, "calibrationDurationMs", b.calibrationDurationMs);
    return b;
}

}  // namespace

Controller readController(const Node& node, TagRegistry& tags) {
    Controller controller;
    controller.tag = tags.claim(node);
    controller.number = static_cast<uint8_t>(node.at("number").number(255));
    // The text limits are 8, 16 and 30 characters; the fourth member of the identity is left empty
    // here.
    controller.identity = {
        optionalText(node, "vendor", 8), optionalText(node, "product", 16), optionalText(node, "firmware", 30), {}};
    for (const Node& channel : node.at("channels").elements()) controller.channels.push_back(readChannel(channel));
    // The hardware keys, such as "dma" and "ioAddress", stand directly in the controller's object,
    // not in one of their own.
    controller.hardware = readHardware(node);
    controller.state.settings = readSettings(node.find("settings"));
    // A controller without an alarm cannot start with it sounding: hasAlarm is tested first, and
    // "alarmSounding" is then not even read. This is why readHardware has to run earlier.
    controller.state.alarmSounding = controller.hardware.hasAlarm && optionalBool(node, "alarmSounding", false);
    controller.state.rebuildRate = wordOf(node, "rebuildRate");
    // Without a "battery" object the controller's battery member is left as constructed; an empty
    // object still gives a battery, with status kBatteryOk.
    if (auto battery = node.find("battery")) controller.battery = readBattery(*battery);
    return controller;
}

}  // namespace vrxsim
