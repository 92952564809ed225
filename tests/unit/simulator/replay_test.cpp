// Replay of a capture through the control API: recorded answers in recorded order, requests the
// capture does not hold, and captures that are refused.
#include <cstdio>
#include <fstream>
#include <string>

#include "sim_fixture.h"

namespace simtest {
namespace {

// Feeds small hand-written captures to the simulator and checks that it answers from them instead
// of from its model. A test passes lines of JSON to Replay(), which writes them to a file and
// starts the replay; the requests sent afterwards are matched by message, tag and input. This
// header is the first line of a capture, and each further one in the same file starts another run.
// The replay stays active until it is stopped, so TearDown() ends it after each test.
constexpr const char* kHeader =
    R"({"format":"vrxcapture","version":1,"started":"2026-12-23T16:30:00Z","engine":"vrxeng32.dll"})";

class SimReplayTest : public SimTest {
protected:
    // Stops the replay first, so that later calls reach the model again, and then removes the file
    // it was read from.
    void TearDown() override {
        vrxsim_stop_replay();
        std::remove(path_.c_str());
    }

    // Writes the lines to a capture file and replays it: 0 when the simulator took it.
    int Replay(std::initializer_list<std::string> lines) {
        // Binary mode keeps the line ends as written on each platform.
        std::ofstream file(path_, std::ios::binary);
        for (const std::string& line : lines) file << line << '\n';
        // Closing writes out what is still buffered; otherwise the simulator could read a cut
        // file.
        file.close();
        // A test may replay several captures, so the message of an earlier refusal is cleared.
        error_[0] = '\0';
        return vrxsim_replay_capture(path_.c_str(), error_, sizeof error_);
    }

    // One file per test: ctest runs the tests of this suite side by side.
    std::string path_ = testing::TempDir() + "vrxsim-replay-" +
                        testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
    char error_[256] = {};
};

TEST_F(SimReplayTest, AnswersEachRequestWithItsRecordedRepliesInOrder) {
    ASSERT_EQ(Replay({kHeader, R"({"ms":1,"engineId":9,"message":70,"tag":257,"input":"","status":0,"reply":"0102"})",
                      R"({"ms":2,"engineId":9,"message":70,"tag":258,"input":"","status":0,"reply":"0304"})",
                      R"({"ms":3,"engineId":9,"message":70,"tag":257,"input":"","status":2147483906,"reply":""})",
                      R"({"ms":4,"engineId":9,"message":62,"tag":257,"input":"08c0","status":0,"reply":"08c0"})"}),
              0)
        << error_;
    // The second exchange is asked for first and still answers: the recorded order counts only
    // among requests that are alike.
    EXPECT_EQ(send(MSG_GET_INFO, 258).bytes, (Bytes{3, 4}));
    const Reply first = send(MSG_GET_INFO, 257);
    EXPECT_EQ(first.status, 0u);
    EXPECT_EQ(first.bytes, (Bytes{1, 2}));
    // The same request gets its second recorded reply, a failure. The status 2147483906 in the
    // capture is 0x80000102.
    EXPECT_EQ(send(MSG_GET_INFO, 257).status, 0x80000102u);
    // The input is part of what must match.
    EXPECT_EQ(send(MSG_READ_MODE_PAGE, 257, {0x1C, 0xC0}).status, VRXSIM_ERR_NOT_CAPTURED);
    EXPECT_EQ(send(MSG_READ_MODE_PAGE, 257, {0x08, 0xC0}).bytes, (Bytes{0x08, 0xC0}));
    // Each recorded exchange answers once.
    const Reply exhausted = send(MSG_GET_INFO, 257);
    EXPECT_EQ(exhausted.status, VRXSIM_ERR_NOT_CAPTURED);
    EXPECT_TRUE(exhausted.bytes.empty());
}

// The capture holds five bytes, the caller offers room for three, and the first three arrive.
TEST_F(SimReplayTest, ARecordedReplyLargerThanTheBufferIsCutToIt) {
    ASSERT_EQ(
        Replay({kHeader, R"({"ms":1,"engineId":9,"message":77,"tag":0,"input":"","status":0,"reply":"0102030405"})"}),
        0);
    EXPECT_EQ(send(MSG_GET_SYSTEM_INFO, 0, {}, 3).bytes, (Bytes{1, 2, 3}));
}

TEST_F(SimReplayTest, ACaptureOfSeveralRunsReplaysTheLastOrTheOneChosen) {
    // Sets the variable only for the time of the load, so a later plain Replay() is not tied to a
    // run. The capture has two runs that answer the same request differently, 01 and 02, which
    // shows the run in use.
    const auto replayRun = [&](const std::string& run) {
        setVariable("VRXSIM_REPLAY_RUN", run);
        const int result =
            Replay({kHeader, R"({"ms":1,"engineId":9,"message":70,"tag":257,"input":"","status":0,"reply":"01"})",
                    kHeader, R"({"ms":1,"engineId":7,"message":70,"tag":257,"input":"","status":0,"reply":"02"})",
                    R"({"ms":2,"engineId":7,"message":70,"tag":258,"input":"","status":0,"reply":"03"})"});
        setVariable("VRXSIM_REPLAY_RUN", "");
        return result;
    };
    ASSERT_EQ(replayRun(""), 0) << error_;
    // Without a choice the last run is taken, so the answer is 02.
    EXPECT_EQ(send(MSG_GET_INFO, 257).bytes, Bytes{2});
    EXPECT_EQ(send(MSG_GET_INFO, 257).status, VRXSIM_ERR_NOT_CAPTURED);  // the other run's exchange is not in it
    ASSERT_EQ(replayRun("1"), 0) << error_;
    // Only the second run holds a request for tag 258, so it must be unknown in the first.
    EXPECT_EQ(send(MSG_GET_INFO, 258).status, VRXSIM_ERR_NOT_CAPTURED);
    EXPECT_EQ(send(MSG_GET_INFO, 257).bytes, Bytes{1});

    EXPECT_NE(replayRun("3"), 0);
    EXPECT_EQ(std::string(error_), path_ + ": VRXSIM_REPLAY_RUN asks for run 3, the capture holds 2");
    // A value that is not a number is refused too, and not taken as the default.
    EXPECT_NE(replayRun("last"), 0);
    EXPECT_EQ(std::string(error_), "VRXSIM_REPLAY_RUN=last names no run (1 for the first; unset for the last)");
}

TEST_F(SimReplayTest, RefusedCapturesNameTheLineAndTheProblem) {
    // The expected text is only a part of the message, since the path may precede it. For the
    // exchange without a message number, just the line is fixed.
    const struct {
        std::initializer_list<std::string> lines;
        const char* problem;
    } cases[] = {
        {{R"({"format":"other","version":1})"}, "line 1: not a capture"},
        {{R"({"format":"vrxcapture","version":2})"},
         "line 1: capture format version 2 (this simulator reads version 1)"},
        {{kHeader, R"({"ms":1,"engineId":0,"message":16,"tag":0,"input":"012","status":0,"reply":""})"},
         "line 2: \"input\" has an odd number of digits"},
        {{kHeader, R"({"ms":1,"engineId":0,"message":16,"tag":0,"input":"zz","status":0,"reply":""})"},
         "line 2: \"input\" is not hexadecimal"},
        {{kHeader, R"({"ms":1,"engineId":0,"tag":0,"input":"","status":0,"reply":""})"}, "line 2: "},
        {{kHeader, R"({"format":"other","version":1})"}, "line 2: not a capture"},
        {{}, "the capture is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        // Each refused capture must leave the model in charge, which the request after the loop
        // confirms.
        EXPECT_NE(Replay(c.lines), 0);
        EXPECT_NE(std::string(error_).find(c.problem), std::string::npos) << error_;
    }
    // The model answers again: nothing was replaced.
    EXPECT_EQ(send(MSG_GET_INFO, DISK_2GB).status, 0u);
}

}  // namespace
}  // namespace simtest
