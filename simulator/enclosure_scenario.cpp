/*
 * Fills the SES or SAF-TE state of an enclosure device from its scenario object, chosen by the
 * device's kind. An absent object is replaced by an empty one, so a single path serves both cases
 * and each key falls back by itself. SES parts become groups of four-byte status elements,
 * appended in configuration order, while SAF-TE parts stay plain status bytes and counters. Both
 * readers use the enclosure's tag and slots, so these must be set beforehand.
 */
#include "enclosure_scenario.h"

namespace vrxsim {

namespace {

constexpr uint8_t kFanSpeedCode = 3;  // of 1 (lowest) to 7 (highest)
constexpr uint8_t kCriticalTone = 0x04;

// Maps a status name to its SES code by exact match, for example "critical" to 2; an unknown name
// fails with the list of accepted ones.
uint8_t sesStatusCode(const Node& node) {
    static const std::pair<const char*, uint8_t> kCodes[] = {
        {"unsupported", 0},   {"ok", 1},           {"critical", 2}, {"noncritical", 3},
        {"unrecoverable", 4}, {"notInstalled", 5}, {"unknown", 6},  {"notAvailable", 7},
    };
    const std::string name = node.text(16);
    for (const auto& [text, code] : kCodes)
        if (name == text) return code;
    node.fail("unknown element status \"" + name +
              "\" (ok, critical, noncritical, unrecoverable, notInstalled, unknown, notAvailable, unsupported)");
}

template <typename T = uint8_t>
std::vector<T> readNumbers(const std::optional<Node>& node, std::vector<T> fallback) {
    // The fallback stands in for an absent key only. An empty list in the scenario gives an empty
    // vector, which is how an enclosure without such parts is described.
    if (!node) return fallback;
    std::vector<T> numbers;
    // The limit is the largest value of T: ~T{0} is computed as int, and the cast back gives 255
    // for uint8_t and 65535 for uint16_t.
    for (const Node& element : node->elements()) numbers.push_back(static_cast<T>(element.number(T(~T{0}))));
    return numbers;
}

// The object under `key`, or an empty one in its place.
Node orEmpty(const std::optional<Node>& node) {
    static const json kEmpty = json::object();
    return node ? *node : Node(kEmpty, "");
}

std::vector<uint8_t> readStatusCodes(const std::optional<Node>& node, size_t fallbackCount) {
    if (!node) return std::vector<uint8_t>(fallbackCount, kSesOk);
    std::vector<uint8_t> codes;
    for (const Node& element : node->elements()) codes.push_back(sesStatusCode(element));
    return codes;
}

void addGroup(SesState& ses, uint8_t type, std::vector<ElementBytes> elements) {
    // An empty group is left out, so "fans": [] removes the cooling group altogether. The device
    // group is kept even with no slots.
    if (elements.empty() && type != kSesDevice) return;
    // identify gets one entry per element, all false, so that both vectors share their indexes.
    ses.groups.push_back({type, elements, std::vector<bool>(elements.size(), false)});
}

// A part the enclosure may have once (door lock, alarm): one element, or none for "none".
void addPart(SesState& ses, uint8_t type, const std::optional<Node>& node, const char* fallback, const char* active,
             const char* inactive, uint8_t activeBits) {
    // The fallback must be the active or the inactive word, "none" or "notInstalled": any other
    // would reach node->fail below with no node to call it on.
    const std::string state = node ? node->text(16) : fallback;
    if (state == "none") return;
    if (state == "notInstalled") return addGroup(ses, type, {{kSesNotInstalled, 0, 0, 0}});
    if (state != active && state != inactive)
        node->fail("expected \"" + std::string(active) + "\", \"" + inactive + "\", \"notInstalled\" or \"none\"");
    // Byte 3 carries the state: a locked door gives {1, 0, 0, 0x01} and an alarm that is off gives
    // {1, 0, 0, 0}.
    addGroup(ses, type, {{kSesOk, 0, 0, static_cast<uint8_t>(state == active ? activeBits : 0)}});
}

// A temperature sensor's status element: past a threshold it is noncritical (warning) or critical
// (failure), with the bit that says which threshold.
ElementBytes temperatureElement(uint8_t degrees) {
    const uint8_t value = static_cast<uint8_t>(degrees + kSesTemperatureOffset);
    // Failure is tested before warning because a reading of 75 passes both limits. The comparisons
    // are strict: 55 is still ok, while 60 gives {3, 0, 80, 0x04}. As degrees is unsigned, no
    // reading lies below the low failure threshold of 0.
    if (degrees > kSesHighFailure) return {kSesCritical, 0, value, kSesOverFailure};
    if (degrees > kSesHighWarning) return {kSesNoncritical, 0, value, kSesOverWarning};
    if (degrees < kSesLowWarning) return {kSesNoncritical, 0, value, kSesUnderWarning};
    return {kSesOk, 0, value, 0};
}

void readSes(const std::optional<Node>& node, Device& enclosure) {
    SesState& ses = enclosure.enclosure.ses;
    const Node n = orEmpty(node);
    ses.generation = optionalNumber(n, "generation", 1);
    // The default differs per enclosure by adding the tag: tag 3 gives 0x5000C503.
    ses.logicalId = optionalNumber(n, "logicalId", 0x5000C500u + enclosure.tag);
    const uint32_t slots = optionalNumber(n, "slotCount", static_cast<uint32_t>(enclosure.slots.size()), 255);
    // The default equals the number of slots, so this can fail only when "slotCount" was given,
    // and at() then finds it. A larger count is allowed and adds elements beyond the slots read.
    if (slots < enclosure.slots.size()) n.at("slotCount").fail("fewer slots than disks in \"slots\"");
    // The device elements stay zero here, since their bytes are computed from the disks when a
    // page is built.
    addGroup(ses, kSesDevice, std::vector<ElementBytes>(slots));

    std::vector<ElementBytes> supplies, fans, sensors;
    for (const uint8_t code : readStatusCodes(n.find("powerSupplies"), 2)) supplies.push_back({code, 0, 0, 0});
    // Each fan gets the same speed code, whatever its status.
    for (const uint8_t code : readStatusCodes(n.find("fans"), 2)) fans.push_back({code, 0, 0, kFanSpeedCode});
    for (const uint8_t degrees : readNumbers(n.find("temperatures"), {25}))
        sensors.push_back(temperatureElement(degrees));
    addGroup(ses, kSesPowerSupply, supplies);
    addGroup(ses, kSesCooling, fans);
    addGroup(ses, kSesTemperature, sensors);
    addPart(ses, kSesDoorLock, n.find("doorLock"), "locked", "unlocked", "locked", 0x01);
    addPart(ses, kSesAlarm, n.find("alarm"), "off", "on", "off", kCriticalTone);
    ses.rejectedPages = readNumbers(n.find("rejectPages"), {});
}

void readSafte(const std::optional<Node>& node, Device& enclosure) {
    SafteState& s = enclosure.enclosure.safte;
    const Node n = orEmpty(node);
    s.fans = readNumbers(n.find("fans"), {kFanOperational, kFanOperational});
    // One speed per fan, starting at 1 because 0 would mean a stopped fan.
    s.fanSpeeds.assign(s.fans.size(), 1);
    s.supplies = readNumbers(n.find("supplies"), {kSupplyOnOk, kSupplyOnOk});
    s.temperatures = readNumbers(n.find("temperatures"), {30, 32});
    s.celsius = optionalBool(n, "celsius", true);
    s.doorLockInstalled = optionalBool(n, "doorLock", true);
    s.alarmInstalled = optionalBool(n, "alarm", true);
    s.powerOnMinutes = optionalNumber(n, "powerOnMinutes", 43210);
    s.powerCycles = optionalNumber(n, "powerCycles", 17);
    s.enclosureId = optionalNumber(n, "enclosureId", 0x5AF70000u + enclosure.tag);
    s.typeText = optionalText(n, "type", 6, s.typeText);
    s.typeVersion = optionalText(n, "typeVersion", 4, s.typeVersion);
    const std::vector<uint16_t> insertions = readNumbers<uint16_t>(n.find("insertions"), {});
    s.slots.resize(enclosure.slots.size());
    // Stops at the shorter of the two lists: with three slots and insertions [5, 9] the third slot
    // keeps its initial 1, and surplus numbers are ignored.
    for (size_t i = 0; i < s.slots.size() && i < insertions.size(); ++i) s.slots[i].insertions = insertions[i];
}

}  // namespace

// A device of any other kind is left unchanged, even if its object has a "ses" or "safte" key.
void readEnclosureUnits(const Node& enclosureNode, Device& enclosure) {
    if (enclosure.kind == DeviceKind::SesProcessor) readSes(enclosureNode.find("ses"), enclosure);
    if (enclosure.kind == DeviceKind::SafteProcessor) readSafte(enclosureNode.find("safte"), enclosure);
}

}  // namespace vrxsim
