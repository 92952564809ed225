// Loading scenarios: what a good one gives, and how a bad one is refused.
#include "sim_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace simtest {
namespace {

// Loads scenarios from text and from files and checks the state they give or the exact message
// that refuses them. Small pieces of JSON are joined by scenario() into a whole document, and
// loadError() turns the result of a load into a string that is empty on success. The simulator
// keeps one scenario for the whole process: a good load replaces it, a refused one leaves the
// engine without any, and vrxsim_reset() returns to the one it starts with. Tests that write files
// or set the environment variable therefore clean up after themselves. This piece holds the
// required fields other than the controllers.
const std::string kHeader = R"("version": 1,
  "system": { "osFlags": 4, "osMajor": 4, "osMinor": 0 },
  "driver": { "major": 3, "version": "6B", "year": 2001 })";

// One controller with tag 16 and a single channel 0, which the disks and enclosures of the cases
// refer to.
const std::string kController = R"({ "tag": 16, "number": 0, "channels": [ { "number": 0 } ] })";

// The body follows the controllers directly, so it has to begin with a comma, or be empty for a
// scenario without devices.
std::string scenario(const std::string& body) {
    return "{\n  " + kHeader + ",\n  \"controllers\": [ " + kController + " ]" + body + "\n}";
}

// The buffer starts with a text of its own. A load that fails without writing a message then
// returns "untouched", which matches neither success nor an expected error.
std::string loadError(const std::string& text) {
    char error[512] = "untouched";
    const int result = vrxsim_load_scenario_text(text.c_str(), error, sizeof error);
    return result == 0 ? std::string() : std::string(error);
}

// The stream is a temporary that is destroyed at the end of its statement, so the file is closed
// and complete before the caller gets the path. The caller removes it.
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
        std::string expected;
    };
    // Left open after the last field: a case adds the field it is about and then closes the object
    // and the list itself.
    const std::string disk =
        R"(, "disks": [ { "tag": 17, "controller": 16, "channel": 0, "blockSize": 512, "lastBlock": 99 )";
    // Open in the same way, at id 15, so that a disk given the same id collides with it.
    const std::string ses = R"(, "enclosures": [ { "tag": 30, "controller": 16, "kind": "ses", "id": 15 )";
    // Five good disks, tags 17 to 21 with ids 1 to 5. Only the closing bracket of the list is left
    // out, which lets a case add one more disk.
    std::string disks = R"(, "disks": [ )";
    for (int tag = 17; tag <= 21; ++tag)
        disks += (tag == 17 ? "" : ", ") + std::string(R"({ "tag": )") + std::to_string(tag) +
                 R"(, "controller": 16, "id": )" + std::to_string(tag - 16) +
                 R"(, "blockSize": 512, "lastBlock": 99 })";
    // Tags 100 to 164, one disk more than the 64 an array may have. The disks themselves are good,
    // so the number of members is the only fault.
    std::string sixtyFiveDisks = R"(, "disks": [ )", sixtyFiveTags;
    for (int tag = 100; tag < 165; ++tag) {
        sixtyFiveDisks += (tag == 100 ? "" : ", ") + std::string(R"({ "tag": )") + std::to_string(tag) +
                          R"(, "controller": 16, "id": )" + std::to_string(tag - 100) +
                          R"(, "blockSize": 512, "lastBlock": 99 })";
        sixtyFiveTags += (tag == 100 ? "" : ", ") + std::to_string(tag);
    }
    // Writes one array entry; the members come as ready text, such as "17, 18".
    const auto array = [](int tag, int raidType, const std::string& members) {
        return R"({ "tag": )" + std::to_string(tag) + R"(, "controller": 16, "raidType": )" + std::to_string(raidType) +
               R"(, "stripeSize": 16, "members": [ )" + members + " ] }";
    };
    // Each message gives the place as a path from the root, with list positions counted from 0,
    // and then the problem. For two entries in conflict the later one is the place and the earlier
    // one is named in the text: of the tags 16 the disk is refused, because the controller had it
    // first. In such a path a slash inside a key is written ~1, so the second entry of "a/b" is at
    // /a~1b/1.
    const Case cases[] = {
        {"syntax", "{ \"version\": 1,\n  \"system\": { ] }",
         "scenario text: parse error at line 2, column 15: syntax error while parsing object key - unexpected ']'; "
         "expected string literal"},
        {"not an object", "[1, 2]", "scenario text: at /: expected an object, got array"},
        {"unknown version", R"({ "version": 2 })",
         "scenario text: at /version: unsupported scenario version 2 (this simulator reads version 1)"},
        {"missing version", R"({ "system": {} })", "scenario text: at /: missing required field \"version\""},
        {"missing field", scenario(R"(, "disks": [ { "tag": 17, "controller": 16 } ])"),
         "scenario text: at /disks/0: missing required field \"blockSize\""},
        {"wrong type", scenario(disk + R"(, "smart": "yes" } ])"),
         "scenario text: at /disks/0/smart: expected true or false, got string"},
        {"negative number", scenario(disk + R"(, "lun": -5 } ])"),
         "scenario text: at /disks/0/lun: expected an unsigned number of at most 255, got -5"},
        {"negative tag", scenario(R"(, "disks": [ { "tag": -5 } ])"),
         "scenario text: at /disks/0/tag: expected an unsigned number below 2^32, got -5"},
        {"out of range", scenario(disk + R"(, "id": 300 } ])"),
         "scenario text: at /disks/0/id: expected an unsigned number of at most 255, got 300"},
        {"past 2^32", scenario(R"(, "disks": [ { "tag": 4294967296 } ])"),
         "scenario text: at /disks/0/tag: expected an unsigned number below 2^32, got 4294967296"},
        {"hex out of range", scenario(disk + R"(, "transferSpeed": "0x10000" } ])"),
         "scenario text: at /disks/0/transferSpeed: expected an unsigned number below 2^16, got \"0x10000\""},
        {"fraction", scenario(disk + R"(, "id": 1.5 } ])"),
         "scenario text: at /disks/0/id: expected an unsigned number of at most 255, got 1.5"},
        {"bad block size",
         scenario(R"(, "disks": [ { "tag": 17, "controller": 16, "blockSize": 520, "lastBlock": 9 } ])"),
         "scenario text: at /disks/0/blockSize: block size must be 512 or 4096"},
        {"host space past the end", scenario(disk + R"(, "hostLastBlock": 100 } ])"),
         "scenario text: at /disks/0/hostLastBlock: hostLastBlock 100 is past lastBlock 99"},
        {"duplicate tag", scenario(disk + R"(}, { "tag": 16, "controller": 16, "blockSize": 512, "lastBlock": 9 } ])"),
         "scenario text: at /disks/1/tag: duplicate tag 16, already used at /controllers/0/tag"},
        {"two devices at one address",
         scenario(disk + R"(, "id": 3 }, { "tag": 18, "controller": 16, "channel": 0, "id": 3, "blockSize": 512,
                              "lastBlock": 9 } ])"),
         "scenario text: at /disks/1: device address 0:0:3:0, already used at /disks/0"},
        {"enclosure at a disk's address", scenario(disk + R"(, "id": 15 } ])" + ses + "} ]"),
         "scenario text: at /enclosures/0: device address 0:0:15:0, already used at /disks/0"},
        {"disk in two slots",
         scenario(disk + "} ]" + ses + R"(, "slots": [ 17 ] }, { "tag": 31, "controller": 16, "kind": "safte",
                                        "id": 14, "slots": [ 17 ] } ])"),
         "scenario text: at /enclosures/1/slots/0: disk 17 is in two slots, already used at /enclosures/0/slots/0"},
        {"unknown controller",
         scenario(R"(, "disks": [ { "tag": 17, "controller": 99, "blockSize": 512, "lastBlock": 9 } ])"),
         "scenario text: at /disks/0/controller: no controller has tag 99"},
        {"unknown channel",
         scenario(R"(, "disks": [ { "tag": 17, "controller": 16, "channel": 3, "blockSize": 512, "lastBlock": 9 } ])"),
         "scenario text: at /disks/0/channel: controller 16 has no channel 3"},
        {"member not a disk",
         scenario(
             R"(, "arrays": [ { "tag": 40, "controller": 16, "raidType": 1, "stripeSize": 128, "members": [ 16, 17 ] } ])"),
         "scenario text: at /arrays/0/members/0: tag 16 names no plain disk"},
        {"too few members",
         scenario(
             disk +
             R"(} ], "arrays": [ { "tag": 40, "controller": 16, "raidType": 5, "stripeSize": 128, "members": [ 17 ] } ])"),
         "scenario text: at /arrays/0/members: RAID 5 needs at least 3 members, got 1"},
        {"too many members", scenario(sixtyFiveDisks + R"(], "arrays": [ )" + array(40, 0, sixtyFiveTags) + "] "),
         "scenario text: at /arrays/0/members: RAID 0 needs at most 64 members, got 65"},
        {"RAID 10 as a type", scenario(R"(, "arrays": [ { "tag": 40, "controller": 16, "raidType": 10 } ])"),
         "scenario text: at /arrays/0/raidType: unsupported RAID type 10 (0, 1, 5, or 254 for a hot spare; a RAID 10 "
         "or 50 is a RAID 0 whose members are arrays of RAID 1 or 5)"},
        {"sub-array after its array", scenario(disks + R"(], "arrays": [ )" + array(40, 0, "41, 42") + "] "),
         "scenario text: at /arrays/0/members/0: tag 41 names no plain disk nor an array given before this one"},
        {"RAID 0 over a RAID 0",
         scenario(disks + R"(], "arrays": [ )" + array(41, 0, "17, 18") + ", " + array(40, 0, "41") + "] "),
         "scenario text: at /arrays/1/members/0: array 41 can be a member only as a RAID 1 or 5 of a RAID 0 (a RAID "
         "10 or 50)"},
        {"disks and arrays as members",
         scenario(disks + R"(], "arrays": [ )" + array(41, 1, "17, 18") + ", " + array(40, 0, "41, 19") + "] "),
         "scenario text: at /arrays/1/members/1: the members of an array are all disks or all arrays"},
        {"sub-arrays of two levels",
         scenario(disks + R"(], "arrays": [ )" + array(41, 1, "17, 18") + ", " + array(42, 5, "19, 20, 21") + ", " +
                  array(40, 0, "41, 42") + "] "),
         "scenario text: at /arrays/2/members/1: the sub-arrays of a RAID 10 or 50 are all RAID 1 or all RAID 5"},
        {"member of two arrays",
         scenario(disks + R"(], "arrays": [ )" + array(41, 1, "17, 18") + ", " + array(42, 1, "18, 19") + "] "),
         "scenario text: at /arrays/1/members/0: disk 18 is already a member of 41"},
        {"members of two block sizes",
         scenario(disks + R"(, { "tag": 22, "controller": 16, "id": 9, "blockSize": 4096, "lastBlock": 99 } ],
                  "arrays": [ )" +
                  array(41, 1, "17, 22") + "] "),
         "scenario text: at /arrays/0/members/1: member 22 has 4096-byte blocks, member 17 512"},
        {"member on another controller",
         "{\n  " + kHeader + R"(, "controllers": [ )" + kController +
             R"(, { "tag": 32, "number": 1, "channels": [ ] } ],
          "disks": [ { "tag": 17, "controller": 32, "blockSize": 512, "lastBlock": 99 } ],
          "arrays": [ { "tag": 40, "controller": 16, "raidType": 254, "members": [ 17 ] } ] })",
         "scenario text: at /arrays/0/members/0: disk 17 is on controller 32, not on the array's controller 16"},
        {"hot spare of two disks",
         scenario(disks +
                  R"(], "arrays": [ { "tag": 40, "controller": 16, "raidType": 254, "members": [ 17, 18 ] } ])"),
         "scenario text: at /arrays/0/members: a hot spare (RAID type 254) needs exactly 1 member, got 2"},
        {"hot spare as a disk flag", scenario(disk + R"(, "hotSpare": true } ])"),
         "scenario text: at /disks/0/hotSpare: a hot spare is an entry of \"arrays\" with \"raidType\": 254 and the "
         "disk as its one member"},
        {"slot without a disk", scenario(ses + R"(, "slots": [ 16 ] } ])"),
         "scenario text: at /enclosures/0/slots/0: tag 16 names no disk"},
        {"unknown enclosure kind", scenario(R"(, "enclosures": [ { "tag": 30, "controller": 16, "kind": "jbod" } ])"),
         "scenario text: at /enclosures/0/kind: unknown enclosure kind \"jbod\" (ses or safte)"},
        {"bad hex", scenario(R"(, "events": [ { "code": "0xZZ", "text": "x" } ])"),
         "scenario text: at /events/0/code: expected an unsigned number or a \"0x\" hexadecimal text, got \"0xZZ\""},
        {"long text", scenario(disk + R"(, "vendor": "MUCH TOO LONG" } ])"),
         "scenario text: at /disks/0/vendor: text longer than 8 characters"},
        {"misspelt list", scenario(R"(, "array": [ ])"),
         "scenario text: at /: unknown key \"array\" (known here: arrays, clock, controllers, disks, driver, "
         "enclosures, events, formatDurationMs, system, version)"},
        {"unknown key deep down", scenario(disk + R"(, "geometry": { "head": 4 } } ])"),
         "scenario text: at /disks/0/geometry: unknown key \"head\" (known here: cylinders, heads, rotationRate)"},
        {"duplicate key", scenario(disk + R"(, "id": 1, "id": 2 } ])"),
         "scenario text: at /disks/0: duplicate key \"id\""},
        {"duplicate key of an escaped name", R"({ "a/b": [ 0, { "~": 1, "~": 2 } ] })",
         "scenario text: at /a~1b/1: duplicate key \"~\""},
    };
    // Every load here is meant to fail, so no case depends on the state the one before left. The
    // whole message is compared, and a case that fails does not keep the others from running.
    for (const Case& c : cases) {
        EXPECT_EQ(loadError(c.text), c.expected) << c.what;
    }
}

TEST_F(SimScenarioTest, AScenarioWithoutDevicesGivesEmptyLists) {
    // An empty body leaves the controller without disks, enclosures or arrays.
    ASSERT_EQ(loadError(scenario("")), "");
    // A list with nothing in it is a success with an empty reply, not an error.
    for (const uint32_t message : {MSG_ID_PHYSICALS, MSG_ID_ALL_PHYSICALS, MSG_ID_LOGICALS}) {
        const Reply r = send(message, 0);
        EXPECT_EQ(r.status, 0u) << message;
        EXPECT_TRUE(r.bytes.empty()) << message;
    }
}

// A scenario that cannot be loaded is never replaced, not by the previous one nor by the default.
TEST_F(SimScenarioTest, ARefusedScenarioLeavesTheEngineRefusingConnects) {
    // Starts from the connected state of the fixture, so the lines below can show that the refusal
    // takes away both the connection and the devices.
    EXPECT_EQ(loadError(R"({ "version": 9 })"),
              "scenario text: at /version: unsupported scenario version 9 (this simulator reads version 1)");
    EXPECT_EQ(send(MSG_GET_INFO, DISK_2GB).status, VRXSIM_ERR_NOT_CONNECTED) << "the connection is dropped";
    // A result of 0 means that the device is not known; the disk belonged to the scenario in use
    // before.
    EXPECT_EQ(vrxsim_device_status(DISK_2GB, nullptr), 0) << "nothing of the previous state stays";

    // The reason is printed when a program tries to connect, so the output is captured around that
    // call alone.
    testing::internal::CaptureStderr();
    EXPECT_EQ(connect(), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vrxsim: scenario text: at /version: unsupported scenario version 9 (this simulator reads version 1); "
              "the engine refuses to connect\n");
    // The same refusal seen as a raw message: engine id 0 stands for a caller that is not yet
    // connected, and the status says why it gets no id.
    EXPECT_EQ(sendAs(0, MSG_CONNECT, 0, le16(1)).status, VRXSIM_ERR_NO_SCENARIO);

    // The refusal lasts only until a good scenario is loaded; after that a connect gives an id
    // again.
    ASSERT_EQ(loadError(scenario("")), "");
    EXPECT_NE(connect(), 0u);
}

// A fixture of its own for the environment variable, which outlives the test that sets it. The
// variable is cleared before the reset, so that the reset brings back the default scenario and not
// the named file.
class SimScenarioVariableTest : public SimTest {
protected:
    void TearDown() override {
        setVariable("VRXSIM_SCENARIO", "");
        vrxsim_reset();
    }
};

TEST_F(SimScenarioVariableTest, OnlyAnUnnamedScenarioFallsBackToTheDefault) {
    const auto path = writeTemp("vrxsim_named_bad.json", scenario(R"(, "array": [ ])"));
    // The variable is set before the reset, which is what makes the simulator turn to the named
    // file.
    setVariable("VRXSIM_SCENARIO", path.string());
    vrxsim_reset();
    testing::internal::CaptureStderr();
    // A named scenario that is bad must show as a failed connect; quietly using the default
    // instead would hide the mistake.
    EXPECT_EQ(connect(), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vrxsim: " + path.string() +
                  ": at /: unknown key \"array\" (known here: arrays, clock, controllers, disks, driver, enclosures, "
                  "events, formatDurationMs, system, version); the engine refuses to connect\n");
    // The file has to exist until the connect above has been tried, otherwise the message would be
    // about a missing file.
    std::filesystem::remove(path);

    // An empty value counts as no name, so here the default is used and the connect succeeds.
    setVariable("VRXSIM_SCENARIO", "");
    vrxsim_reset();
    engineId_ = connect();
    EXPECT_NE(engineId_, 0u);
    EXPECT_EQ(send(MSG_GET_INFO, DISK_2GB).status, 0u) << "an empty name names no scenario";
}

TEST_F(SimScenarioTest, FileErrorsNameTheFile) {
    char error[512] = {};
    // A path that cannot be opened is reported with the path in the message.
    EXPECT_NE(vrxsim_load_scenario("no-such-dir/none.json", error, sizeof error), 0);
    EXPECT_NE(std::string(error).find("no-such-dir/none.json"), std::string::npos) << error;

    const auto path = writeTemp("vrxsim_bad_scenario.json", "{\n\n  \"version\": 1,,\n}");
    EXPECT_NE(vrxsim_load_scenario(path.string().c_str(), error, sizeof error), 0);
    EXPECT_NE(std::string(error).find(path.string()), std::string::npos) << error;
    EXPECT_NE(std::string(error).find("line 3"), std::string::npos) << error;
    std::filesystem::remove(path);
}

// The clock step of 7 ms a call makes the number of calls visible in the time, which the check
// further down relies on.
TEST_F(SimScenarioTest, GoodScenarioReplacesTheStateAndResetReturnsToTheStart) {
    const auto path = writeTemp(
        "vrxsim_good_scenario.json",
        scenario(
            R"(, "clock": { "stepPerCallMs": 7 }, "disks": [ { "tag": 17, "controller": 16, "blockSize": 4096, "lastBlock": 99 } ])"));
    char error[512] = {};
    ASSERT_EQ(vrxsim_load_scenario(path.string().c_str(), error, sizeof error), 0) << error;
    // The text has been read by now, so nothing later in the test needs the file.
    std::filesystem::remove(path);
    // A load starts counting anew: no calls and time 0. The engine id stays the same, so the
    // requests below need no new connect.
    EXPECT_EQ(vrxsim_call_count(), 0u);
    EXPECT_EQ(vrxsim_clock(), 0u);
    EXPECT_EQ(vrxsim_engine_id(), engineId_) << "the connection outlives the scenario";

    // Disk 17 is the only one in the loaded file, so none of the devices from before may be in the
    // list.
    EXPECT_EQ(tagsOf(send(MSG_ID_PHYSICALS, 0).bytes), std::vector<uint32_t>{17});
    EXPECT_EQ(send(MSG_GET_SYSTEM_INFO, 0).bytes.at(16), 4);
    // The letter is the end of the driver version "6B" in kHeader, so the reply is built from the
    // loaded text.
    EXPECT_EQ(send(MSG_GET_DRIVER_SIG, 0).bytes.at(27), 'B');
    // Three requests were sent since the load, at 7 ms each. A request added above this line
    // changes the number.
    EXPECT_EQ(vrxsim_clock(), 21u);

    // The reset goes back to the scenario the simulator starts with, not to the one loaded last:
    // the usual disk is there again and tag 17 is unknown.
    vrxsim_reset();
    EXPECT_EQ(send(MSG_GET_INFO, DISK_2GB).status, 0u);
    EXPECT_EQ(send(MSG_GET_INFO, 17).status, VRXSIM_ERR_UNKNOWN_TAG);
}

TEST_F(SimScenarioTest, ShippedScenariosLoad) {
    // Takes every entry of the directory, so a new scenario is covered as soon as it is added, and
    // a file of another kind placed there would fail the test.
    for (const auto& entry : std::filesystem::directory_iterator(VRXSIM_SCENARIO_DIR)) {
        char error[512] = {};
        EXPECT_EQ(vrxsim_load_scenario(entry.path().string().c_str(), error, sizeof error), 0) << error;
    }
    // The built-in text goes through the same loader and has to pass the same checks.
    EXPECT_EQ(loadError(vrxsim_default_scenario()), "");
}

}  // namespace
}  // namespace simtest
