// The state file: what one run changes, the next one finds, whichever process made the change.
#include "sim_fixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace simtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test a directory and state file of its own, named to the simulator through an
// environment variable. Tests inspect the file with saved() or replace it with writeState(), and
// nextRun() stands in for a new process.
class SimStateTest : public SimTest {
protected:
    void SetUp() override {
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        directory_ = NewDirectory("vrxsim_state_" + test + "_");
        setVariable("VRXSIM_STATE", state().string());
        // The base SetUp connects, and a connect takes the state file into account, so the
        // variable has to be set before it.
        SimTest::SetUp();
    }

    void TearDown() override {
        // Both variables are emptied before the reset, so the simulator is not left tied to this
        // test's files when the directory goes.
        setVariable("VRXSIM_STATE", "");
        setVariable("VRXSIM_SCENARIO", "");
        vrxsim_reset();
        fs::remove_all(directory_);
    }

    fs::path state() const { return directory_ / "state.json"; }

    // A new directory of this test's own, whatever else runs at the same time (another build's
    // suite included): create_directory fails for a name that is taken.
    static fs::path NewDirectory(const std::string& prefix) {
        std::random_device random;
        for (;;) {
            const fs::path candidate = fs::temp_directory_path() / (prefix + std::to_string(random()));
            // A taken name returns false and the loop tries another number. Other errors throw, so
            // a missing or write-protected temporary directory does not loop forever.
            if (fs::create_directory(candidate)) return candidate;
        }
    }

    // What the next process finds: the simulator started afresh, then connected.
    void nextRun() {
        // The file and the variables stay as they are, so whatever survives the reset came from
        // the file. The new engine id replaces the old one because send() uses it, and 0 means the
        // connect failed.
        vrxsim_reset();
        engineId_ = connect();
        ASSERT_NE(engineId_, 0u);
    }

    json saved() const {
        std::ifstream file(state());
        return json::parse(file);
    }

    // Returns the first status byte: the tests here expect 0 for optimal, 2 for failed and 3 for a
    // degraded array. It starts as 0xFF so that a failed query cannot look like one of these.
    uint8_t display(uint32_t tag) {
        uint8_t status[4] = {0xFF};
        EXPECT_EQ(vrxsim_device_status(tag, status), 1) << tag;
        return status[0];
    }

    // The unnamed stream closes at the end of the statement, so the whole text is written before
    // the next engine call. Earlier content is replaced.
    void writeState(const std::string& text) const { std::ofstream(state(), std::ios::binary) << text; }

    // A state file with one recorded call, as a run of the default scenario writes it.
    std::string stateWithCall(uint32_t message, uint32_t tag, const std::string& input) const {
        // The input is text with two hex digits a byte, so "03" is the single byte 3. The
        // scenario's text goes in too, because a state is only accepted with the scenario it was
        // saved from.
        return json{
            {"vrxsimState", 1},
            {"scenario", {{"source", "built-in default scenario"}, {"text", vrxsim_default_scenario()}}},
            {"clockMs", 0},
            {"calls", {{{"timeMs", 0}, {"message", message}, {"tag", tag}, {"replyCapacity", 16}, {"input", input}}}}}
            .dump();
    }

    fs::path directory_;
};

TEST_F(SimStateTest, ChangesCarryToTheNextRunAndReadsAreNotRecorded) {
    EXPECT_FALSE(fs::exists(state())) << "a connect alone writes nothing";
    ASSERT_EQ(send(MSG_SET_DEVICE_STATE, MEMBER_1, {3}).status, 0u);
    // A refused change must leave no trace, so this call may not show up in the file.
    EXPECT_EQ(send(MSG_SET_DEVICE_STATE, MEMBER_2, {7}).status, VRXSIM_ERR_INVALID_PARAMETER);
    for (const uint32_t message : {MSG_GET_INFO, MSG_UPDATE_STATUS, MSG_ID_PHYSICALS})
        EXPECT_EQ(send(message, message == MSG_ID_PHYSICALS ? 0u : uint32_t{MEMBER_1}).status, 0u) << message;
    EXPECT_EQ(scsi(MEMBER_1, 0x0080, 0, {0x00}).status, VRXSIM_ERR_NOT_READY);
    // A failed disk still answers an inquiry although it is not ready. Neither command is a
    // change, whether it succeeds or not.
    EXPECT_EQ(scsi(MEMBER_1, 0x0080, 36, {0x12, 0, 0, 0, 36}).status, 0u);

    const json calls = saved().at("calls");
    // Of the calls above only the first remains: the refused change and the five reads are absent.
    ASSERT_EQ(calls.size(), 1u) << calls.dump();
    EXPECT_EQ(calls[0].at("message"), MSG_SET_DEVICE_STATE);
    EXPECT_EQ(calls[0].at("tag"), MEMBER_1);
    EXPECT_EQ(calls[0].at("input"), "03");

    nextRun();
    EXPECT_EQ(display(MEMBER_1), 2) << "the member is failed";
    // The file holds just the call on the member. Replaying it brings back the consequence for the
    // array as well.
    EXPECT_EQ(display(ARRAY_RAID5), 3) << "its array is degraded";

    // The file still exists but is no longer named, so this run starts from the scenario alone.
    setVariable("VRXSIM_STATE", "");
    nextRun();
    EXPECT_EQ(display(MEMBER_1), 0) << "without the state file the scenario serves";
}

// Every message and pass-through command that only reads, answered with success, leaves no call
// to record; one change of each message table and a pass-through change are recorded, in order.
TEST_F(SimStateTest, OnlyTheCallsThatMayChangeTheStateAreRecorded) {
    constexpr uint16_t IN = 0x0080, OUT = 0x0040;
    struct Call {
        uint32_t message;
        uint32_t tag;
        Bytes input;
    };
    const Call reads[] = {
        {MSG_IO_SCAN_SYSTEM, 0, {}},
        {MSG_ID_PHYSICALS, 0, {}},
        {MSG_ID_ALL_PHYSICALS, CONTROLLER_0, {}},
        {MSG_ID_LOGICALS, 0, {}},
        {MSG_ID_COMPONENTS, ARRAY_RAID5, {}},
        {MSG_GET_TASK_STATUS, ARRAY_RAID5, {}},
        {MSG_READ_MODE_PAGE, DISK_2GB, {0x08, 0xC0}},
        {MSG_GET_INFO, CONTROLLER_0, {}},
        {MSG_GET_ENGINE_SIG, 0, {}},
        {MSG_GET_DRIVER_SIG, 0, {}},
        {MSG_GET_SYSTEM_INFO, 0, {}},
        {MSG_GET_DEVICE_IO_STATS, DISK_2GB, {}},
        {MSG_GET_HBA_IO_STATS, CONTROLLER_0, {}},
        {MSG_UPDATE_STATUS, DISK_2GB, {}},
        {MSG_READ_LOG, CONTROLLER_0, {0, 0, 0, 0}},
        {MSG_GET_NV_INFO, CONTROLLER_0, {}},
        {MSG_GET_HBA_TEMPERATURE, CONTROLLER_0, {}},
        {MSG_GET_BATTERY_INFO, CONTROLLER_0, {}},
        {MSG_GET_MEMORY_BANKS, CONTROLLER_0, {}},
        {MSG_SCSI_PASS_THRU, DISK_2GB, scsiRequest(IN, 0, {0x00})},
        {MSG_SCSI_PASS_THRU, DISK_2GB, scsiRequest(IN, 18, {0x03, 0, 0, 0, 18})},
        {MSG_SCSI_PASS_THRU, DISK_2GB, scsiRequest(IN, 36, {0x12, 0, 0, 0, 36})},
        {MSG_SCSI_PASS_THRU, DISK_2GB, scsiRequest(IN, 64, {0x1A, 0, 0x08, 0, 64})},
        {MSG_SCSI_PASS_THRU, SES_PROCESSOR, scsiRequest(IN, 4, {0x1C, 1, 0x02, 0, 4})},
    };
    for (const Call& call : reads) {
        const uint32_t status = send(call.message, call.tag, call.input).status;
        // Only the top bit marks a failure, as in 0x80000102, so a nonzero status without it still
        // counts as success.
        EXPECT_EQ(status & 0x80000000u, 0u) << "message " << call.message << " failed: " << std::hex << status;
    }
    // Checked before the first change, since a change creates the file and would hide a read that
    // had been recorded.
    EXPECT_FALSE(fs::exists(state())) << "a read was recorded";

    // The eject goes through the same message as five of the reads, so the message number alone
    // cannot decide what is recorded.
    const Call changes[] = {
        {MSG_SET_DEVICE_STATE, DISK_2GB, {3}},
        {MSG_SET_ALARM_OFF, CONTROLLER_0, {}},
        {MSG_CLEAR_DEVICE_IO_STATS, DISK_2GB, {}},
        {MSG_SET_NAME, ARRAY_RAID5, Bytes(16, 'N')},
        {MSG_SCSI_PASS_THRU, DISK_ARCHIVE, scsiRequest(OUT, 0, {0x1B, 1, 0, 0, 2})},
    };
    for (const Call& call : changes) ASSERT_EQ(send(call.message, call.tag, call.input).status, 0u) << call.message;
    const json calls = saved().at("calls");
    ASSERT_EQ(calls.size(), std::size(changes)) << calls.dump();
    // The order matters because the next run replays the calls one after another.
    for (size_t i = 0; i < std::size(changes); ++i) EXPECT_EQ(calls[i].at("message"), changes[i].message) << i;
}

TEST_F(SimStateTest, TheClockGoesOnFromTheLastRun) {
    ASSERT_EQ(send(MSG_FORMAT_DEVICE, DISK_SCRATCH, le16(512)).status, 0u);
    // Well past the end of the format, and after the only recorded change. The new time can
    // therefore not come from that call's own time stamp, and the disconnect is the one engine
    // call made after it.
    vrxsim_advance_clock(20000);
    ASSERT_EQ(send(MSG_DISCONNECT, 0).status, 0u);

    nextRun();
    // Starts at -1, the value for no format at all, so 100 has to come from the restored state.
    int percent = -1;
    ASSERT_EQ(vrxsim_format_percent(DISK_SCRATCH, &percent), 1);
    EXPECT_EQ(percent, 100) << "the format ended in the run before";
    // A lower bound, as the calls themselves add to the clock.
    EXPECT_GE(vrxsim_clock(), 20000u);
    EXPECT_EQ(scsi(DISK_SCRATCH, 0x0080, 0, {0x00}).status, 0u);
}

// A state file that cannot serve is refused at connect, never silently dropped.
TEST_F(SimStateTest, AStateFileThatCannotServeRefusesTheConnect) {
    const auto other = directory_ / "other.json";
    // The default scenario written out anew by the JSON library. It parses to equal content, yet a
    // state saved from the built-in one is still refused with it.
    std::ofstream(other) << json::parse(vrxsim_default_scenario()).dump(1);
    struct Case {
        const char* what;
        std::string state;
        std::string scenario;
        std::string expected;
    };
    // An empty scenario name leaves the built-in one in use, so the last three rows fail on the
    // file itself: tag 999 names no object, "0" is half a hex byte, and "{" ends inside an object.
    const Case cases[] = {
        {"another scenario", stateWithCall(MSG_SET_DEVICE_STATE, MEMBER_1, "03"), other.string(),
         "vrxsim: " + state().string() +
             ": the state was saved from the scenario \"built-in default scenario\", which differs from the one in "
             "use, \"" +
             other.string() + "\"; remove the state file to start afresh\n"},
        {"a call that no longer succeeds", stateWithCall(MSG_SET_DEVICE_STATE, 999, "03"), "",
         "vrxsim: " + state().string() +
             ": recorded call 0 (message 82, tag 999) fails on replay with status 0x80000102; remove the state file "
             "to start afresh\n"},
        {"bad input bytes", stateWithCall(MSG_SET_DEVICE_STATE, MEMBER_1, "0"), "",
         "vrxsim: " + state().string() + ": not a state file this simulator wrote (a call's input is not hex bytes)\n"},
        {"not JSON", "{", "",
         "vrxsim: " + state().string() +
             ": not a state file this simulator wrote (parse error at line 1, column 2: syntax error while parsing "
             "object key - unexpected end of input; expected string literal)\n"},
    };
    for (const Case& c : cases) {
        writeState(c.state);
        setVariable("VRXSIM_SCENARIO", c.scenario);
        vrxsim_reset();
        // The capture starts after the reset, and the text is compared as a whole, so the connect
        // must print this one message and nothing else.
        testing::internal::CaptureStderr();
        // Uses sendAs because connect() would turn each refusal into engine id 0 and lose the
        // status.
        EXPECT_EQ(sendAs(0, MSG_CONNECT, 0, le16(1)).status, VRXSIM_ERR_STATE_FILE) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.what;
    }
}

// A process that stays connected and only reads (a monitor) sees at its next call what another
// process wrote; a file that cannot serve fails its reads, reported once, until it is whole again,
// and the state then comes from the file as a whole.
TEST_F(SimStateTest, AConnectedReaderFollowsTheFile) {
    // Asks through an engine message, unlike display(), because a connected process takes up the
    // changed file when it makes such a call. A failed read gives 0xFF, which none of the checks
    // below expects.
    const auto displayOf = [this](uint32_t tag) {
        const Reply r = send(MSG_GET_INFO, tag);
        return r.status == 0 ? r.bytes.at(8) : 0xFF;
    };
    ASSERT_EQ(displayOf(MEMBER_1), 0);
    // No reset and no connect follow, so the next read alone has to notice the new file.
    writeState(stateWithCall(MSG_SET_DEVICE_STATE, MEMBER_1, "03"));
    EXPECT_EQ(displayOf(MEMBER_1), 2) << "another process failed the member";
    EXPECT_EQ(displayOf(ARRAY_RAID5), 3) << "its array is degraded";

    writeState("{");
    testing::internal::CaptureStderr();
    EXPECT_EQ(send(MSG_GET_INFO, MEMBER_1).status, VRXSIM_ERR_STATE_FILE);
    // The second failing read must return the error again but print nothing more, which the line
    // count below verifies.
    EXPECT_EQ(send(MSG_ID_PHYSICALS, 0).status, VRXSIM_ERR_STATE_FILE);
    const std::string reported = testing::internal::GetCapturedStderr();
    // Position 0 means the report begins with this text. The parser's own details after it are not
    // compared.
    EXPECT_EQ(reported.rfind("vrxsim: " + state().string() + ": not a state file this simulator wrote", 0), 0u)
        << reported;
    EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;

    json twoCalls = json::parse(stateWithCall(MSG_SET_DEVICE_STATE, MEMBER_2, "03"));
    // The same call twice: failing a member that is already failed must still replay without an
    // error.
    twoCalls["calls"].push_back(twoCalls["calls"][0]);
    writeState(twoCalls.dump());
    EXPECT_EQ(displayOf(MEMBER_2), 2);
    // The new file does not mention this member. Were its calls added to the state already held,
    // the member would still be failed from the earlier file.
    EXPECT_EQ(displayOf(MEMBER_1), 0) << "the state is the file's alone";

    fs::remove(state());
    EXPECT_EQ(displayOf(MEMBER_2), 0) << "without the file the scenario serves";
}

#ifndef _WIN32
// Processes that change the state at once each re-read the file under its lock and append: none of
// their calls is lost and the file stays whole.
TEST_F(SimStateTest, ConcurrentProcessesLoseNoChange) {
    // Each child works on a disk of its own and none of them is an array member, so the final
    // state does not depend on how the children's calls interleave.
    constexpr uint32_t kDisks[] = {DISK_2GB, DISK_SCRATCH, HOT_SPARE, DISK_4K};
    constexpr int kChanges = 51;  // odd: each disk ends failed
    int start[2];                 // closed by the parent once every child is there: they go at once
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (const uint32_t disk : kDisks) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A pipe reports its end only when every copy of the write end is closed. A child that
            // kept its own copy would wait forever.
            close(start[1]);
            char ignored;
            // Nothing is ever written to the pipe, so read blocks until the end is reached and
            // then returns 0.
            while (read(start[0], &ignored, 1) > 0) {
            }
            // The fork copied the parent's connected simulator. The reset drops that state, so
            // each child connects as a process of its own.
            vrxsim_reset();
            const uint32_t id = connect();
            bool ok = id != 0;
            // i runs from 0 to 50. Even values fail the disk and odd ones restore it, so the last
            // change, at 50, leaves it failed. The first refusal ends the loop and becomes exit
            // code 1.
            for (int i = 0; i < kChanges && ok; ++i)
                ok = sendAs(id, MSG_SET_DEVICE_STATE, disk, {static_cast<uint8_t>(i % 2 == 0 ? 3 : 0)}).status == 0;
            // Leaves without running the test framework's remaining steps in the child, among them
            // the TearDown that would remove the directory the others still use.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    close(start[0]);
    // The parent gives up its write end only after the last fork, and this lets the waiting
    // children start.
    close(start[1]);
    for (const pid_t child : children) {
        int status = 0;
        // Every child has to finish before the file is read below, or the count could be taken too
        // early.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child's change was refused";
    }
    // 4 disks with 51 changes each make 204 calls. A smaller number would mean that one process
    // had overwritten another's change.
    EXPECT_EQ(saved().at("calls").size(), std::size(kDisks) * kChanges);
    nextRun();
    // The fresh run replays all the calls in file order, so each disk ends as its own child left
    // it.
    for (const uint32_t disk : kDisks) EXPECT_EQ(display(disk), 2) << disk;
}
#endif

}  // namespace
}  // namespace simtest
