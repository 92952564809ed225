// Loading scenarios: what a good one gives, and how a bad one is refused.
#include "sim_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace simtest {
namespace {

const std::string kHeader = R"("version": 1,
  "system": { "osFlags": 4, "osMajor": 4, "osMinor": 0 },
  "driver": { "major": 3, "version": "6B", "year": 2001 })";

const std::string kController = R"({ "tag": 16, "number": 0, "channels": [ { "number": 0 } ] })";

std::string scenario(const std::string& body) {
    return "{\n  " + kHeader + ",\n  \"controllers\": [ " + kController + " ]" + body + "\n}";
}

std::string loadError(const std::string& text) {
    char error[512] = "untouched";
    const int result = vrxsim_load_scenario_text(text.c_str(), error, sizeof error);
    return result == 0 ? std::string() : std::string(error);
}

std::filesystem::path writeTemp(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

using SimScenarioTest = SimTest;

TEST_F(SimScenarioTest, BadScenariosAreRefusedWithPlaceAndProblem) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> expected;
    };
    const std::string disk =
        R"(, "disks": [ { "tag": 17, "controller": 16, "channel": 0, "blockSize": 512, "lastBlock": 99 )";
    const Case cases[] = {
        {"syntax", "{ \"version\": 1,\n  \"system\": { ] }", {"scenario text", "line 2", "column"}},
        {"not an object", "[1, 2]", {"at /", "expected an object"}},
        {"unknown version", R"({ "version": 2 })", {"/version", "unsupported scenario version 2", "version 1"}},
        {"missing version", R"({ "system": {} })", {"missing required field \"version\""}},
        {"missing field", scenario(R"(, "disks": [ { "tag": 17, "controller": 16 } ])"), {"/disks/0", "\"blockSize\""}},
        {"wrong type",
         scenario(disk + R"(, "smart": "yes" } ])"),
         {"/disks/0/smart", "expected true or false", "string"}},
        {"negative number", scenario(disk + R"(, "id": -1 } ])"), {"/disks/0/id", "unsigned number"}},
        {"out of range", scenario(disk + R"(, "id": 300 } ])"), {"/disks/0/id", "larger than 255"}},
        {"bad block size",
         scenario(R"(, "disks": [ { "tag": 17, "controller": 16, "blockSize": 520, "lastBlock": 9 } ])"),
         {"/disks/0/blockSize", "512 or 4096"}},
        {"duplicate tag",
         scenario(disk + R"(}, { "tag": 16, "controller": 16, "blockSize": 512, "lastBlock": 9 } ])"),
         {"/disks/1/tag", "duplicate tag 16", "/controllers/0/tag"}},
        {"unknown controller",
         scenario(R"(, "disks": [ { "tag": 17, "controller": 99, "blockSize": 512, "lastBlock": 9 } ])"),
         {"/disks/0/controller", "no controller has tag 99"}},
        {"unknown channel",
         scenario(R"(, "disks": [ { "tag": 17, "controller": 16, "channel": 3, "blockSize": 512, "lastBlock": 9 } ])"),
         {"/disks/0/channel", "no channel 3"}},
        {"member not a disk",
         scenario(
             R"(, "arrays": [ { "tag": 40, "controller": 16, "raidType": 1, "stripeSize": 128, "members": [ 16, 17 ] } ])"),
         {"/arrays/0/members/0", "names no plain disk"}},
        {"too few members",
         scenario(
             disk +
             R"(} ], "arrays": [ { "tag": 40, "controller": 16, "raidType": 5, "stripeSize": 128, "members": [ 17 ] } ])"),
         {"/arrays/0/members", "at least 3"}},
        {"slot without a disk",
         scenario(R"(, "enclosures": [ { "tag": 30, "controller": 16, "kind": "ses", "slots": [ 16 ] } ])"),
         {"/enclosures/0/slots/0", "names no disk"}},
        {"unknown enclosure kind",
         scenario(R"(, "enclosures": [ { "tag": 30, "controller": 16, "kind": "jbod" } ])"),
         {"/enclosures/0/kind", "ses or safte"}},
        {"bad hex", scenario(R"(, "events": [ { "code": "0xZZ", "text": "x" } ])"), {"/events/0/code", "hexadecimal"}},
        {"long text", scenario(disk + R"(, "vendor": "MUCH TOO LONG" } ])"), {"/disks/0/vendor", "longer than 8"}},
    };
    for (const Case& c : cases) {
        const std::string error = loadError(c.text);
        ASSERT_FALSE(error.empty()) << c.what << " was accepted";
        for (const std::string& part : c.expected)
            EXPECT_NE(error.find(part), std::string::npos) << c.what << ": \"" << part << "\" not in: " << error;
    }
}

TEST_F(SimScenarioTest, RefusedScenarioLeavesThePreviousState) {
    send(MSG_SET_DEVICE_STATE, DISK_2GB, {3});
    EXPECT_FALSE(loadError(R"({ "version": 9 })").empty());
    uint8_t status[4] = {};
    ASSERT_EQ(vrxsim_device_status(DISK_2GB, status), 1);
    EXPECT_EQ(status[0], 2);
}

TEST_F(SimScenarioTest, FileErrorsNameTheFile) {
    char error[512] = {};
    EXPECT_NE(vrxsim_load_scenario("no-such-dir/none.json", error, sizeof error), 0);
    EXPECT_NE(std::string(error).find("no-such-dir/none.json"), std::string::npos) << error;

    const auto path = writeTemp("vrxsim_bad_scenario.json", "{\n\n  \"version\": 1,,\n}");
    EXPECT_NE(vrxsim_load_scenario(path.string().c_str(), error, sizeof error), 0);
    EXPECT_NE(std::string(error).find(path.string()), std::string::npos) << error;
    EXPECT_NE(std::string(error).find("line 3"), std::string::npos) << error;
    std::filesystem::remove(path);
}

TEST_F(SimScenarioTest, GoodScenarioReplacesTheStateAndResetReturnsToTheStart) {
    const auto path = writeTemp(
        "vrxsim_good_scenario.json",
        scenario(
            R"(, "clock": { "stepPerCallMs": 7 }, "disks": [ { "tag": 17, "controller": 16, "blockSize": 4096, "lastBlock": 99 } ])"));
    char error[512] = {};
    ASSERT_EQ(vrxsim_load_scenario(path.string().c_str(), error, sizeof error), 0) << error;
    std::filesystem::remove(path);
    EXPECT_EQ(vrxsim_call_count(), 0u);
    EXPECT_EQ(vrxsim_clock(), 0u);
    EXPECT_EQ(vrxsim_engine_id(), engineId_) << "the connection outlives the scenario";

    EXPECT_EQ(tagsOf(send(MSG_ID_PHYSICALS, 0).bytes), std::vector<uint32_t>{17});
    EXPECT_EQ(send(MSG_GET_SYSTEM_INFO, 0).bytes.at(16), 4);
    EXPECT_EQ(send(MSG_GET_DRIVER_SIG, 0).bytes.at(27), 'B');
    EXPECT_EQ(vrxsim_clock(), 21u);

    vrxsim_reset();
    EXPECT_EQ(send(MSG_GET_INFO, DISK_2GB).status, 0u);
    EXPECT_EQ(send(MSG_GET_INFO, 17).status, VRXSIM_ERR_UNKNOWN_TAG);
}

TEST_F(SimScenarioTest, ShippedScenariosLoad) {
    for (const auto& entry : std::filesystem::directory_iterator(VRXSIM_SCENARIO_DIR)) {
        char error[512] = {};
        EXPECT_EQ(vrxsim_load_scenario(entry.path().string().c_str(), error, sizeof error), 0) << error;
    }
    EXPECT_EQ(loadError(vrxsim_default_scenario()), "");
}

}  // namespace
}  // namespace simtest
