/*
 * Turns the simulator's base scenario into larger ones by editing its JSON and writing it back as
 * text. Each public function starts from Default, which parses the base afresh, so no state passes
 * from one scenario to the next. New devices take tags from kFirstBenchTag upwards; where arrays
 * and disks are both made, the arrays come first and the disks follow without a gap.
 */
#include "bench_scenarios.h"

#include <nlohmann/json.hpp>

namespace vrxbench {
namespace {

using nlohmann::json;

// The clock stands still: no background work progresses between the recording and the replays.
json Default(const std::string& base) {
    json scenario = json::parse(base);
    // The assignment replaces the whole clock object, including settings the base may have there.
    scenario["clock"] = {{"stepPerCallMs", 0}};
    return scenario;
}

// Disks on the controller's first channel at LUNs the default scenario leaves free.
void AddDisks(json& scenario, unsigned firstTag, unsigned count) {
    // 200 ids are used per LUN: disk 199 gets id 199 on LUN 1, disk 200 gets id 0 on LUN 2.
    for (unsigned i = 0; i < count; ++i) {
        scenario["disks"].push_back({{"tag", firstTag + i},
                                     {"controller", kBenchController},
                                     {"channel", 0},
                                     {"id", i % 200},
                                     {"lun", 1 + i / 200},
                                     {"vendor", "SIMDISK"},
                                     {"product", "SD1000"},
                                     {"firmware", "0100"},
                                     {"name", "Bench disk"},
                                     {"blockSize", 512},
                                     {"lastBlock", 2097151}});
    }
}

unsigned PhysicalsOf(const json& scenario, unsigned controller) {
    unsigned count = 0;
    for (const char* kind : {"disks", "enclosures"}) {
        // The scenario is const here, so operator[] cannot add a missing key: both lists must
        // exist, and each device needs a controller.
        for (const json& device : scenario[kind]) count += device["controller"] == controller ? 1 : 0;
    }
    return count;
}

json Array(unsigned tag, const std::vector<unsigned>& members) {
    return {{"tag", tag},         {"controller", kBenchController},
            {"vendor", "VRXSIM"}, {"product", "RAID-0"},
            {"firmware", "3.7A"}, {"name", "Bench"},
            {"raidType", 0},      {"stripeSize", 128},
            {"members", members}};
}

}  // namespace

std::string DefaultScenario(const std::string& base) { return Default(base).dump(); }

std::string WithPhysicals(const std::string& base, unsigned devices) {
    json scenario = Default(base);
    const unsigned present = PhysicalsOf(scenario, kBenchController);
    // The target is a minimum: when the controller already has that many devices, nothing is added
    // or removed.
    if (devices > present) AddDisks(scenario, kFirstBenchTag, devices - present);
    return scenario.dump();
}

std::string WithArrays(const std::string& base, unsigned arrays) {
    json scenario = Default(base);
    scenario["arrays"] = json::array();
    // With 3 arrays, the array tags are 0x10000 to 0x10002 and the disks start at 0x10003, so
    // array 1 takes 0x10005 and 0x10006.
    const unsigned firstDisk = kFirstBenchTag + arrays;
    AddDisks(scenario, firstDisk, 2 * arrays);
    for (unsigned i = 0; i < arrays; ++i) {
        scenario["arrays"].push_back(Array(kFirstBenchTag + i, {firstDisk + 2 * i, firstDisk + 2 * i + 1}));
    }
    return scenario.dump();
}

std::string WithArrayOf(const std::string& base, unsigned members) {
    json scenario = Default(base);
    // The base's arrays are dropped, while its disks stay beside the new ones.
    scenario["arrays"] = json::array();
    AddDisks(scenario, kFirstBenchTag + 1, members);
    std::vector<unsigned> tags;
    // These tags must match the ones AddDisks has just given out, starting one above the array's
    // own.
    for (unsigned i = 0; i < members; ++i) tags.push_back(kFirstBenchTag + 1 + i);
    scenario["arrays"].push_back(Array(kFirstBenchTag, tags));
    return scenario.dump();
}

std::string WithEvents(const std::string& base, unsigned events) {
    json scenario = Default(base);
    scenario["events"] = json::array();
    for (unsigned i = 0; i < events; ++i) {
        scenario["events"].push_back({{"code", 1}, {"tag", kBenchController}, {"text", "bench event"}});
    }
    return scenario.dump();
}

}  // namespace vrxbench
