// nPollEngine and the four task methods through the JVM and the simulator: the messages sent, the
// events handed to updateTask and updateState, the skip rules, and the failure results.
#include "event_test.h"

#include <string>

namespace vrxtest {
namespace {

using namespace device_layout;

// A MSG_GET_TASK_STATUS reply: two counters and the four status bytes.
Bytes TaskReply(uint32_t first, uint32_t second, uint8_t flags, uint8_t main, uint8_t sub) {
    // The reply has 12 bytes: the counters at 0 and 4, low byte first, a zero at 8, then flags,
    // main and sub at 9, 10 and 11. TaskReply(5, 9, 0x20, 3, 1) is 05 00 00 00 09 00 00 00 00 20
    // 03 01.
    Bytes reply = Le32(first);
    const Bytes more = Le32(second);
    reply.insert(reply.end(), more.begin(), more.end());
    reply.insert(reply.end(), {0, flags, main, sub});
    return reply;
}

// A list reply of these tags (aux 0).
Bytes ListReply(const std::vector<uint32_t>& tags) {
    // Each entry takes six bytes, the tag in four and aux in two, so the second tag starts at byte
    // 6. No tags give an empty reply, which the poll takes as an empty list and not as a failure.
    Bytes list;
    for (const uint32_t tag : tags) {
        const Bytes entry = Le32(tag);
        list.insert(list.end(), entry.begin(), entry.end());
        list.insert(list.end(), {0, 0});
    }
    return list;
}

class PollTest : public EventTest {
protected:
    jint Poll(jint tag) { return proc().Int("nPollEngine", "(I)I", tag); }
    // For a host other than the fixture's own, such as the one whose callbacks throw.
    jint Poll(Proc& host, jint tag) { return host.Int("nPollEngine", "(I)I", tag); }
};

// The poll makes two passes, first over the controller's list and then over the list of tag 0, the
// whole system. Each device is asked for its information and then for its task status. The result
// is the number of entries in the second list, here 1, and not the number of events.
TEST_F(PollTest, BothListsArePolledAndADeviceInBothIsReportedTwice) {
    EXPECT_EQ(Poll(kController0), 1);
    const std::vector<Sent> expected = {
        {msg::kIdLogicals, 256, {}}, {msg::kGetInfo, 384, {}}, {msg::kGetTaskStatus, 384, {}},
        {msg::kIdLogicals, 0, {}},   {msg::kGetInfo, 384, {}}, {msg::kGetTaskStatus, 384, {}},
    };
    EXPECT_EQ(SentCalls(), expected);
    EXPECT_EQ(StateEvents(), (std::vector<std::vector<jlong>>{{384, 0, 0}, {384, 0, 0}}));
    EXPECT_TRUE(TaskEvents().empty());
}

TEST_F(PollTest, ARaid10IsReportedByItsTopLevelWithWhatItsMirrorsMeanForIt) {
    // The default scenario with a RAID 10 on controller 512: mirrors 400 (514, 515) and 401 (516,
    // 517) under array 402.
    std::string scenario = sim().DefaultScenario();
    // The text has to match the default scenario to the character, line break included; the
    // assertion stops the test if the scenario's layout changes.
    const std::string lastArray = "\"raidType\": 254, \"members\": [ 262 ]\n    }";
    ASSERT_NE(scenario.find(lastArray), std::string::npos);
    // The inserted text starts with a comma because it continues the JSON list after its last
    // element.
    scenario.insert(scenario.find(lastArray) + lastArray.size(), R"(,
    { "tag": 400, "controller": 512, "raidType": 1, "stripeSize": 128, "members": [ 514, 515 ] },
    { "tag": 401, "controller": 512, "raidType": 1, "stripeSize": 128, "members": [ 516, 517 ] },
    { "tag": 402, "controller": 512, "raidType": 0, "stripeSize": 128, "members": [ 400, 401 ] })");
    sim().LoadScenarioText(scenario);
    struct Step {
        jint failed;
        jlong main, sub;
        jint devStatus;
    } steps[] = {{514, 4, 4, 1}, {515, 4, 2, 4}};  // degraded, then failed with the whole mirror
    // The steps build on each other. Failing 514 leaves mirror 400 with one disk, so the array is
    // degraded; failing 515 as well takes the whole mirror away and the array with it. In the
    // other order the expected values would not fit.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.failed);
        ASSERT_TRUE(proc().Bool("nFailDrive", "(II)Z", step.failed, 0));
        ClearEvents(proc().get());
        // The result counts all entries of the system list, 384, 400, 401 and 402, including the
        // two mirrors that give no event.
        EXPECT_EQ(Poll(kController1), 4);
        // The mirrors have the top level as RAID parent and are not reported on their own.
        EXPECT_EQ(StateEvents(), (std::vector<std::vector<jlong>>{
                                     {402, step.main, step.sub}, {384, 0, 0}, {402, step.main, step.sub}}));
        ASSERT_TRUE(GetDevInfo(402));
        EXPECT_EQ(Stored().Int("devStatus"), step.devStatus);
        EXPECT_FALSE(Stored().Bool("isOptimal"));
    }
}

// Main values 2, 3, 10 and 11 go to updateTask as tag, main and the two counters; the others tried
// here go to updateState as tag, main and sub. The counters are signed, so FFFFFFFFh arrives as
// -1, while the status bytes are not: 255 stays 255.
TEST_F(PollTest, MainStatusSelectsTheCallbackAndTheElementsAreWidenedByTheirSign) {
    struct Case {
        const char* what;
        Bytes reply;
        std::vector<jlong> task, state;
    } cases[] = {
        {"rebuilding", TaskReply(5, 9, 0x20, 3, 1), {384, 3, 5, 9}, {}},
        {"building", TaskReply(0, 1, 0x20, 2, 0), {384, 2, 0, 1}, {}},
        {"verifying", TaskReply(1, 2, 0x20, 10, 0), {384, 10, 1, 2}, {}},
        {"verifying, other variant", TaskReply(1, 2, 0x20, 11, 0), {384, 11, 1, 2}, {}},
        {"counters of FFFFFFFFh and 80000000h",
         TaskReply(0xFFFFFFFF, 0x80000000, 0x20, 3, 0),
         {384, 3, -1, -2147483648LL},
         {}},
        {"failed", TaskReply(5, 9, 0x20, 4, 4), {}, {384, 4, 4}},
        {"main and sub 255", TaskReply(5, 9, 0x20, 255, 255), {}, {384, 255, 255}},
        {"idle", TaskReply(0, 0, 0x20, 0, 0), {}, {384, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearEvents(proc().get());
        // Polling tag 0 asks for the system list in both passes, so the array's task status is
        // requested twice and the reply is queued for two uses.
        sim().RawReply(msg::kGetTaskStatus, 384, c.reply, 0, 2);
        EXPECT_EQ(Poll(0), 1);
        // An empty expectation means that this callback must not be called at all; otherwise the
        // same event comes once from each pass.
        const auto expectTwice = [](const std::vector<jlong>& event) {
            return event.empty() ? std::vector<std::vector<jlong>>{} : std::vector<std::vector<jlong>>{event, event};
        };
        EXPECT_EQ(TaskEvents(), expectTwice(c.task));
        EXPECT_EQ(StateEvents(), expectTwice(c.state));
    }
}

// FFFFFF80h reaches Java as -128, while the engine still gets the unsigned tag. The second list is
// empty, so the poll returns 0 although one event was delivered.
TEST_F(PollTest, TagsAreSignExtended) {
    const uint32_t tag = 0xFFFFFF80u;
    sim().RawReply(msg::kIdLogicals, 256, ListReply({tag}));
    sim().RawReply(msg::kGetInfo, tag, DeviceRecordBuilder::Disk(tag).bytes());
    sim().RawReply(msg::kGetTaskStatus, tag, TaskReply(1, 2, 0x20, 3, 0));
    sim().RawReply(msg::kIdLogicals, 0, ListReply({}));
    EXPECT_EQ(Poll(kController0), 0);
    EXPECT_EQ(TaskEvents(), (std::vector<std::vector<jlong>>{{-128, 3, 1, 2}}));
}

// Each arrangement works once, so it hits the first pass and the second one reports the array as
// usual. A skipped device changes neither the result nor the passes: the next message is the
// system list.
TEST_F(PollTest, DevicesWithARaidParentOrAFailedMessageAreSkipped) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<Sent> firstPass;
    } cases[] = {
        {"RAID parent",
         [] {
             sim().RawReply(msg::kGetInfo, 384, DeviceRecordBuilder::Disk(384).U16(kAttributes, kHasParent).bytes());
         },
         {{msg::kIdLogicals, 256, {}}, {msg::kGetInfo, 384, {}}}},
        {"information fails",
         [] { sim().AddFault("message=70 tag=384 count=1"); },
         {{msg::kIdLogicals, 256, {}}, {msg::kGetInfo, 384, {}}}},
        {"task status fails",
         [] { sim().AddFault("message=55 tag=384 count=1"); },
         {{msg::kIdLogicals, 256, {}}, {msg::kGetInfo, 384, {}}, {msg::kGetTaskStatus, 384, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearEvents(proc().get());
        sim().ClearLog();
        c.arrange();
        EXPECT_EQ(Poll(kController0), 1);
        const std::vector<Sent> sent = SentCalls();
        ASSERT_GE(sent.size(), c.firstPass.size());
        EXPECT_EQ(std::vector<Sent>(sent.begin(), sent.begin() + c.firstPass.size()), c.firstPass);
        // Directly after the skipped device comes the second list: the failed message is not sent
        // again.
        EXPECT_EQ(sent[c.firstPass.size()], (Sent{msg::kIdLogicals, 0, {}}));
        EXPECT_EQ(StateEvents().size(), 1u);  // only the second pass reports the array
    }
}

// The RAID-parent flag is read from the information reply alone: an empty reply has none, whatever
// the list before it left at its bytes 6 and 7 (here the second tag, 4000h: that very bit).
TEST_F(PollTest, AnEmptyInformationReplyHasNoRaidParent) {
    // The second tag's bytes 00 40 00 00 lie at offsets 6 to 9 of the list, so a 16-bit read at 6
    // would find 4000h if the list were still in the buffer. Device 384 must get its task status
    // request all the same, and device 4000h, whose own record has the flag, must not.
    sim().RawReply(msg::kIdLogicals, 256, ListReply({384, 0x4000}));
    sim().RawReply(msg::kGetInfo, 384, {});
    sim().RawReply(msg::kGetInfo, 0x4000, DeviceRecordBuilder::Disk(0x4000).U16(kAttributes, kHasParent).bytes());
    EXPECT_EQ(Poll(kController0), 1);
    const std::vector<Sent> firstPass = {{msg::kIdLogicals, 256, {}},
                                         {msg::kGetInfo, 384, {}},
                                         {msg::kGetTaskStatus, 384, {}},
                                         {msg::kGetInfo, 0x4000, {}},
                                         {msg::kIdLogicals, 0, {}}};
    const std::vector<Sent> sent = SentCalls();
    ASSERT_GE(sent.size(), firstPass.size());
    EXPECT_EQ(std::vector<Sent>(sent.begin(), sent.begin() + firstPass.size()), firstPass);
    EXPECT_EQ(StateEvents().size(), 2u);  // 384 in both passes
}

TEST_F(PollTest, CountersAreSetOncePerPassAndAShortReplyKeepsWhatItLeavesOut) {
    sim().RawReply(msg::kIdLogicals, 256, ListReply({384, 384}));
    sim().RawReply(msg::kGetTaskStatus, 384, TaskReply(7, 8, 0x20, 3, 0));
    // Five bytes replace the first counter by 9 and only the low byte of the second. That one was
    // 8, whose upper bytes are zero, so it becomes 6, and main stays 3 from the reply before.
    sim().RawReply(msg::kGetTaskStatus, 384, {9, 0, 0, 0, 6});
    sim().RawReply(msg::kIdLogicals, 0, ListReply({384}));
    // The second pass gets nothing at all from this reply, so its event shows the starting values:
    // main 0 leads to updateState with sub 0.
    sim().RawReply(msg::kGetTaskStatus, 384, {});
    EXPECT_EQ(Poll(kController0), 1);
    // The second device keeps the second counter and the status bytes of the first; the next pass
    // starts again from counters 0 and 1 and zero status bytes.
    EXPECT_EQ(TaskEvents(), (std::vector<std::vector<jlong>>{{384, 3, 7, 8}, {384, 3, 9, 6}}));
    EXPECT_EQ(StateEvents(), (std::vector<std::vector<jlong>>{{384, 0, 0}}));
}

// The list status keeps its top bit and reaches Java as a negative number, unlike the status of
// nVerify and nRaidRebuild, which lose it. A failure of the first list also prevents the second
// from being requested.
TEST_F(PollTest, ListFailuresReturnTheStatusAsItCame) {
    sim().AddFault("message=26 tag=256 status=0x80000042");
    EXPECT_EQ(Poll(kController0), static_cast<jint>(0x80000042u));
    EXPECT_EQ(sim().CallsOf(msg::kIdLogicals).size(), 1u);

    ClearEvents(proc().get());
    sim().ClearLog();
    sim().AddFault("message=26 tag=0 status=0x80000043");
    EXPECT_EQ(Poll(kController1), static_cast<jint>(0x80000043u));
    EXPECT_TRUE(StateEvents().empty());  // controller 1 has no arrays

    // An empty list gives no callbacks; the second list's count is the result.
    sim().RawReply(msg::kIdLogicals, 0, ListReply({}));
    EXPECT_EQ(Poll(kController1), 0);
    EXPECT_TRUE(StateEvents().empty());
}

// One list is queued for each pass: 60 entries twice make 120 events, while the result is the 60
// of the second list.
TEST_F(PollTest, ManyArraysDoNotPileUpLocalReferences) {
    std::vector<uint32_t> tags(60, 384);
    sim().RawReply(msg::kIdLogicals, 256, ListReply(tags));
    sim().RawReply(msg::kIdLogicals, 0, ListReply(tags));
    EXPECT_EQ(Poll(kController0), 60);
    EXPECT_EQ(StateEvents().size(), 120u);
}

// With no callback allowed to succeed, the first one throws. The list names the array twice so
// that going on after the exception would show as a second event. The two expected traces differ
// only in the final line break.
TEST_F(PollTest, ACallbackExceptionEndsThePollAndStaysPending) {
    AllowEventCallbacks(0);
    struct Case {
        const char* what;
        Bytes reply;
        const char* trace;
    } cases[] = {
        {"updateState", TaskReply(0, 0, 0x20, 0, 0),
         "JNI.nPollEngine(): Caught exception: callVoidMethod - smartEvent.\n"},
        {"updateTask", TaskReply(0, 0, 0x20, 3, 0),
         "JNI.nPollEngine(): Caught exception: callVoidMethod - smartEvent."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host for each case starts without events or traces, so the counts below belong to
        // this case alone.
        Proc host("vrxtest/ThrowingEventProc");
        sim().ClearLog();
        sim().RawReply(msg::kIdLogicals, 256, ListReply({384, 384}));
        sim().RawReply(msg::kGetTaskStatus, 384, c.reply);
        EXPECT_EQ(Poll(host, kController0), 0);
        EXPECT_TRUE(TakeException("java/lang/IllegalStateException"));
        // One event, then nothing more: no second device, no second list.
        EXPECT_EQ(TaskEvents(host.get()).size() + StateEvents(host.get()).size(), 1u);
        EXPECT_EQ(sim().CallsOf(msg::kIdLogicals).size(), 1u);
        EXPECT_EQ(host.Traces(), (std::vector<std::string>{c.trace}));
    }
}

// --- tasks ---

class TaskTest : public EventTest {
protected:
    // `ex` selects the message: false sends kRaidVerify, true kRaidVerifyEx.
    jint Verify(jint tag, bool ex) { return proc().Int("nVerify", "(IZ)I", tag, static_cast<jboolean>(ex)); }
    jint Rebuild(jint tag) { return proc().Int("nRaidRebuild", "(I)I", tag); }
    bool Abort(jint tag) { return proc().Bool("nAbortTask", "(I)Z", tag); }
    jint Terminate(jint tag) { return proc().Int("nTerminateRaidVerify", "(I)I", tag); }
};

// The cases run in order on one engine and depend on it: each verify starts the task that the next
// case ends. After that nothing is running, and the same abort message gives false from nAbortTask
// but the engine's status 120h from nTerminateRaidVerify.
TEST_F(TaskTest, EachMethodSendsItsMessageAndReturnsTheEngineStatus) {
    struct Case {
        const char* what;
        std::function<jlong()> call;
        jlong result;
        std::vector<Sent> sent;
    } cases[] = {
        {"verify", [&] { return jlong{Verify(kArray, false)}; }, 0, {{msg::kRaidVerify, 384, {}}}},
        {"terminate a running verify", [&] { return jlong{Terminate(kArray)}; }, 0, {{msg::kAbortTask, 384, {}}}},
        {"the other verify", [&] { return jlong{Verify(kArray, true)}; }, 0, {{msg::kRaidVerifyEx, 384, {}}}},
        {"abort a running verify", [&] { return jlong{Abort(kArray)}; }, 1, {{msg::kAbortTask, 384, {}}}},
        {"abort with nothing running", [&] { return jlong{Abort(kArray)}; }, 0, {{msg::kAbortTask, 384, {}}}},
        {"terminate with nothing running",
         [&] { return jlong{Terminate(kArray)}; },
         0x120,
         {{msg::kAbortTask, 384, {}}}},
        {"verify a disk", [&] { return jlong{Verify(kScratchDisk, false)}; }, 0x107, {{msg::kRaidVerify, 258, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim().ClearLog();
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(SentCalls(), c.sent);
    }
}

// The top bit is dropped on the way to Java: 80000005h comes back as 5.
TEST_F(TaskTest, VerifyStatusKeepsItsLowBits) {
    sim().AddFault("message=50 status=0x80000005");
    EXPECT_EQ(Verify(kArray, false), 5);
}

// A build is sent only if flag 20h is set, main is 4 and sub is 5; the other cases send a rebuild.
// Flag 40h neither helps nor hinders, as the 60h case shows. A reply too short to hold main and
// sub counts as no match.
TEST_F(TaskTest, RebuildOrBuildByTheArraysStatusBytes) {
    struct Case {
        const char* what;
        Bytes status;
        uint32_t message;
    } cases[] = {
        {"unbuilt: flags 20h, main 4, sub 5", {0, 0x20, 4, 5}, msg::kRaidBuild},
        {"sub 4", {0, 0x20, 4, 4}, msg::kRaidRebuild},
        {"flags 40h", {0, 0x40, 4, 5}, msg::kRaidRebuild},
        {"both flags", {0, 0x60, 4, 5}, msg::kRaidBuild},
        {"short reply", {0, 0x20}, msg::kRaidRebuild},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim().ClearLog();
        sim().RawReply(msg::kUpdateStatus, 384, c.status);
        // The fault on the expected message gives it a status of its own, so the 7 returned below
        // proves that this message's answer is the result.
        sim().AddFault("message=" + std::to_string(c.message) + " status=0x80000007 count=1");
        EXPECT_EQ(Rebuild(kArray), 7);
        EXPECT_EQ(SentCalls(), (std::vector<Sent>{{msg::kUpdateStatus, 384, {}}, {c.message, 384, {}}}));
    }
    // If the status request itself fails, neither build nor rebuild is sent, and its status is the
    // result, again without the top bit: 80000009h gives 9.
    sim().ClearLog();
    sim().AddFault("message=86 status=0x80000009 count=1");
    EXPECT_EQ(Rebuild(kArray), 9);
    EXPECT_EQ(SentCalls(), (std::vector<Sent>{{msg::kUpdateStatus, 384, {}}}));
}

// The spare has to go before the disk fails, or it would take the failed member's place. The array
// is in both lists, so the running rebuild gives two events of main 3.
TEST_F(TaskTest, ARebuildOfADegradedArrayIsSeenByThePoll) {
    RemoveDefaultSpare();
    ASSERT_TRUE(proc().Bool("nFailDrive", "(II)Z", kMember2, 0));
    EXPECT_EQ(Rebuild(kArray), 0);
    EXPECT_EQ(proc().Int("nPollEngine", "(I)I", kController0), 1);
    const auto events = TaskEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0][1], 3);
    EXPECT_GT(events[1][3], 0);  // the stripes to rebuild
    // Only the simulated clock moves. After these 60 seconds the rebuild is finished, so the next
    // poll reports the array as idle through updateState.
    sim().AdvanceClock(60000);
    ClearEvents(proc().get());
    proc().Int("nPollEngine", "(I)I", kController0);
    EXPECT_EQ(StateEvents(), (std::vector<std::vector<jlong>>{{384, 0, 0}, {384, 0, 0}}));
}

}  // namespace
}  // namespace vrxtest
