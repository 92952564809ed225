// nCreateArray, nCreateRaid10 and nCreateRaid50 through the JVM and the simulator: the message
// sequences with their exact inputs, the traces, the task event array, failures at each step with
// the clean-up of sub-arrays, and the requests refused before any engine message.
#include <string>
#include <vector>

#include "array_test.h"

namespace vrxtest {
namespace {

using namespace msg;

// Each test asks the bridge to create an array through Create and then compares what the simulator
// logged as received with the messages expected. A single-level creation goes to the engine as one
// definition followed by finishing steps; RAID 10 and RAID 50 first define their sub-arrays, then
// a top level over the tags those replies gave. The result pairs a status with a tag, and is
// absent when the bridge refuses the request itself. Arrays use up the free disks, so tests that
// loop over creating cases reset the simulator before each one.
class ArrayCreationTest : public ArrayTest {};

// The three levels cover the optional steps between them: the named mirror sends eight messages,
// the unnamed RAID 5 five and the named RAID 0 six. Inputs are compared as well as codes, so a
// changed order also shows up as different leftover bytes.
TEST_F(ArrayCreationTest, EachLevelSendsItsSequenceWithItsInputs) {
    struct Case {
        const char* what;
        jint level, stripe;
        // The second string is what remains of the name after the engine's name field: the 20-byte
        // name keeps its first 15 bytes, ending at O.
        std::string name, kept;
        bool writeCache;
        std::vector<jint> disks;
        // The stripe expected in the request. Outside mirrors it is twice the caller's value: 64
        // becomes 128 for the RAID 5 case and 32 becomes 64 for the RAID 0 case.
        uint32_t engineStripe;
    } cases[] = {
        // A mirror's stripe is 128 whatever the caller gives.
        {"RAID 1 with a name", 1, 32, "Mirror", "Mirror", true, {kFree1, kFree2}, 128},
        {"RAID 5 without a name", 5, 64, "", "", false, {kFree1, kFree2, kFree3}, 128},
        {"RAID 0 with a 20-byte name", 0, 32, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO", true, {kFree1, kFree2}, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All the cases build on the same free disks, so the array of the case before must be gone
        // first.
        sim().Reset();
        sim().ClearLog();
        const auto result =
            Create("nCreateArray", CreateParams(kController1, c.level, c.stripe, 0, c.writeCache, c.disks), c.name);
        ASSERT_TRUE(result);
        const std::vector<Sent> sent = SentCalls();
        ASSERT_FALSE(sent.empty());
        // The tag is chosen by the engine, so it is taken from the result. The comparison below
        // therefore proves the zero status and the length of two; the tag itself is proved by the
        // later messages and by the device information read with it.
        const auto tag = static_cast<uint32_t>((*result)[1]);
        EXPECT_EQ(*result, (std::vector<jlong>{0, jlong{tag}}));

        const Bytes request = RaidRequest(static_cast<uint16_t>(c.level), 0, c.engineStripe, c.disks);
        std::vector<Sent> expected = {{kRaidNew, static_cast<uint32_t>(kController1), request}};
        // The follow-up messages carry whatever the last message left in the buffer.
        if (c.level == 1) expected.push_back({kSetMirrorTarget, static_cast<uint32_t>(c.disks.back()), request});
        // The commit is addressed to tag 0, not to the controller or the new array.
        expected.push_back({kRaidCommit, 0, request});
        // An empty name skips both the naming and the second commit, which exists only to commit
        // the name.
        if (!c.name.empty()) {
            expected.push_back({kSetName, tag, NameFieldOf(c.kept)});
            expected.push_back({kRaidCommit, 0, NameFieldOf(c.kept)});
        }
        // The caching page is read before it is written, and this happens for either value of
        // writeCache, not just when the cache is to be on.
        expected.push_back({kReadModePage, tag, kCachingRead});
        expected.push_back({kWriteModePage, tag, CachingWrite(c.writeCache)});
        // RAID 0 has no redundancy to initialise, so only the mirror and the RAID 5 array get a
        // build. Its input is the caching page just written, still in the buffer.
        if (c.level != 0) expected.push_back({kRaidBuild, tag, CachingWrite(c.writeCache)});
        EXPECT_EQ(sent, expected);

        // Reading the array back shows that the engine took the values in, beyond the messages
        // having the right bytes.
        ASSERT_TRUE(GetDevInfo(static_cast<jint>(tag)));
        const ObjectRef info = Stored();
        EXPECT_EQ(info.Int("raidType"), c.level);
        EXPECT_EQ(info.Str("name"), c.kept);
        EXPECT_EQ(info.Bool("writeCache"), c.writeCache);
    }
}

// The whole trace list is compared, so the texts must match to the letter, including the spelling
// nCreatArray in the last two. The mirror target, the commits, the caching pages and the build
// leave no trace of their own.
TEST_F(ArrayCreationTest, TracesAMirrorsSteps) {
    ASSERT_TRUE(Create("nCreateArray", CreateParams(kController1, 1, 64, 0, true, {kFree1, kFree2}), "Mirror"));
    EXPECT_EQ(proc().Traces(),
              (std::vector<std::string>{
                  "JNI.nCreateArray(): adding disk 514 to array", "JNI.nCreateArray(): adding disk 515 to array",
                  "JNI.nCreateArray(): calling MSG_RAID_NEW. Raid type is 1",
                  "JNI.nCreatArray(): setting array name to Mirror", "JNI.nCreatArray(): create array status is 0x0"}));
}

// Each case makes one or two steps fail and states which messages still go out. A failed
// definition or commit ends the sequence; a failed name skips only its own commit; failures of the
// mirror target and the caching page do not reach the status.
TEST_F(ArrayCreationTest, AFailureAtEachStepIsReported) {
    struct Case {
        const char* what;
        jint level;
        std::string name;
        std::vector<std::string> faults;
        // The engine's status with bit 31 cleared: 0x80000180 is reported as 0x180. For 0x80000000
        // that would leave 0, which means success, so 0x7FFFFFFF is reported instead.
        jlong status;
        // False only where the definition itself failed. After a failed commit the array already
        // has a tag, and the caller gets it along with the status.
        bool hasTag;
        std::vector<uint32_t> messages;
    } cases[] = {
        {"the new array", 1, "M", {"message=38 status=0x80000180"}, 0x180, false, {kRaidNew}},
        // The bridge's own failure status stays a failure once bit 31 is cleared.
        {"the new array, 80000000h", 1, "M", {"message=38 status=0x80000000"}, 0x7FFFFFFF, false, {kRaidNew}},
        {"the mirror target, not looked at",
         1,
         "",
         {"message=113 status=0x80000042"},
         0,
         true,
         {kRaidNew, kSetMirrorTarget, kRaidCommit, kReadModePage, kWriteModePage, kRaidBuild}},
        {"the commit", 5, "M", {"message=46 status=0x80000043"}, 0x43, true, {kRaidNew, kRaidCommit}},
        {"the name",
         0,
         "M",
         {"message=74 status=0x80000044"},
         0x44,
         true,
         {kRaidNew, kRaidCommit, kSetName, kReadModePage, kWriteModePage}},
        {"the name's commit",
         0,
         "M",
         {"message=46 status=0 reply=keep", "message=46 status=0x80000045"},
         0x45,
         true,
         {kRaidNew, kRaidCommit, kSetName, kRaidCommit, kReadModePage, kWriteModePage}},
        {"the write cache, not reflected",
         5,
         "",
         {"message=62 status=0x80000046"},
         0,
         true,
         {kRaidNew, kRaidCommit, kReadModePage, kRaidBuild}},
        {"the build, which hides the name's failure",
         5,
         "M",
         {"message=74 status=0x80000044", "message=48 status=0x80000047"},
         0x47,
         true,
         {kRaidNew, kRaidCommit, kSetName, kReadModePage, kWriteModePage, kRaidBuild}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim().Reset();
        // The order of the rules matters where two name the same message. For the name's commit,
        // the first rule lets the first commit through with status 0 and its reply kept, so that
        // the second rule meets the commit after the name.
        for (const std::string& fault : c.faults) sim().AddFault(fault);
        // RAID 5 needs at least three disks; the other levels used here do with two.
        const std::vector<jint> disks =
            c.level == 5 ? std::vector<jint>{kFree1, kFree2, kFree3} : std::vector<jint>{kFree1, kFree2};
        const auto result = Create("nCreateArray", CreateParams(kController1, c.level, 64, 0, false, disks), c.name);
        ASSERT_TRUE(result);
        // A later failure replaces an earlier one: with the name failing as 0x44 and the build as
        // 0x47, the caller sees 0x47.
        EXPECT_EQ((*result)[0], c.status);
        EXPECT_EQ((*result)[1] != 0, c.hasTag);
        EXPECT_EQ(Messages(), c.messages);
    }
}

// A member count of 0 is not refused by the bridge; the engine turns it down. As the definition
// fails, the mirror target, which would be the last disk of an empty list, is never sent.
TEST_F(ArrayCreationTest, AnArrayOfNoDisksSendsTheDefinitionAlone) {
    const auto result = Create("nCreateArray", CreateParams(kController1, 1, 64, 0, false, {}), "");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (std::vector<jlong>{0x105, 0}));  // the engine's invalid parameter
    EXPECT_EQ(SentCalls(),
              (std::vector<Sent>{{kRaidNew, static_cast<uint32_t>(kController1), RaidRequest(1, 0, 128, {})}}));
}

// Disks are paired in the order given, so five make 5 / 2 = 2 mirrors and the fifth appears in no
// request and no trace.
TEST_F(ArrayCreationTest, Raid10OfFiveDisksLeavesTheLastOut) {
    const auto result = Create(
        "nCreateRaid10", CreateParams(kController1, 10, 64, 0, true, {kFree1, kFree2, kFree3, kFree4, kFree5}), "Fast");
    ASSERT_TRUE(result);
    const std::vector<EngineCall> calls = sim().Calls();
    ASSERT_GE(calls.size(), 3u);
    // The result carries only the top level's tag, so the mirrors' tags are read from the logged
    // replies of the first two calls.
    const auto mirror1 = NewTagOf(calls[0]);
    const auto mirror2 = NewTagOf(calls[1]);
    const auto top = static_cast<uint32_t>((*result)[1]);
    EXPECT_EQ((*result)[0], 0);
    // The top level is a RAID 0 whose members are the mirrors' tags in place of disks. Its stripe
    // is twice the caller's 64, while the mirrors are requested with stripe 0.
    const Bytes topRequest = RaidRequest(0, 0, 128, {mirror1, mirror2});
    // The mirrors are addressed to controller 512 but the top level to tag 0. No mirror target is
    // sent, and nothing is committed until the top level exists.
    EXPECT_EQ(SentCalls(), (std::vector<Sent>{
                               {kRaidNew, 512, RaidRequest(1, 0, 0, {kFree1, kFree2})},
                               {kRaidNew, 512, RaidRequest(1, 0, 0, {kFree3, kFree4})},
                               {kRaidNew, 0, topRequest},
                               {kRaidCommit, 0, topRequest},
                               // The write cache comes before the name here.
                               {kReadModePage, top, kCachingRead},
                               {kWriteModePage, top, CachingWrite(true)},
                               {kSetName, top, NameFieldOf("Fast")},
                               {kRaidCommit, 0, NameFieldOf("Fast")},
                               {kRaidBuild, top, NameFieldOf("Fast")},
                           }));
    const std::string m1 = std::to_string(mirror1), m2 = std::to_string(mirror2), t = std::to_string(top);
    // The texts are matched exactly: the second disk of each pair is traced under nCreateRADI10,
    // and the type shown is the caller's 10 although the request for a mirror carries 1.
    EXPECT_EQ(proc().Traces(), (std::vector<std::string>{
                                   "JNI.nCreateRAID10(): adding disk 514 to array",
                                   "JNI.nCreateRADI10(): adding disk 515 to array",
                                   "JNI.nCreateRAID10(): calling MSG_RAID_NEW. Raid type is 10",
                                   "JNI.nCreateRAID10(): Mirror create successful. Array tag is " + m1,
                                   "JNI.nCreateRAID10(): adding disk 516 to array",
                                   "JNI.nCreateRADI10(): adding disk 517 to array",
                                   "JNI.nCreateRAID10(): calling MSG_RAID_NEW. Raid type is 10",
                                   "JNI.nCreateRAID10(): Mirror create successful. Array tag is " + m2,
                                   "JNI.nCreateRAID10(): adding array " + m1 + " to RAID10",
                                   "JNI.nCreateRAID10(): adding array " + m2 + " to RAID10",
                                   "JNI.nCreateRAID10(): RAID10 create successful. Array tag is " + t,
                                   "JNI.nCreateRAID10(): setting array name to Fast",
                                   "JNI.nCreateRAID10(): create array status is 0x0",
                               }));
    EXPECT_EQ(Components(static_cast<jint>(top)), (std::vector<jlong>{mirror1, mirror2}));
}

// A controller with eleven free disks, tags 1025 to 1035.
std::string ElevenDiskScenario() {
    std::string disks;
    for (int i = 0; i < 11; ++i) {
        // The comma goes before each entry except the first, because JSON allows none after the
        // last.
        disks += std::string(i == 0 ? "" : ",") + R"({"tag": )" + std::to_string(1025 + i) +
                 R"(, "controller": 1024, "channel": 0, "id": )" + std::to_string(i) +
                 R"(, "blockSize": 512, "lastBlock": 2097151})";
    }
    // The raw text ends inside the open disks list; the entries built above follow, and the
    // closing brackets are added last.
    return R"({"version": 1, "system": {"osFlags": 0, "osMajor": 5, "osMinor": 10},
               "driver": {"major": 3, "version": "7A", "year": 2024},
               "controllers": [{"tag": 1024, "number": 0, "channels": [{"number": 0}]}],
               "disks": [)" +
           disks + "]}";
}

// 11 disks over 3 sub-arrays give 3 each with 2 left over, and the leftovers go one each to the
// first sub-arrays: 4, 4 and 3.
TEST_F(ArrayCreationTest, Raid50OfElevenDisksInThreeSubArrays) {
    sim().LoadScenarioText(ElevenDiskScenario());
    std::vector<jint> disks;
    for (jint tag = 1025; tag <= 1035; ++tag) disks.push_back(tag);
    const auto result = Create("nCreateRaid50", CreateParams(1024, 50, 64, 3, false, disks));
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)[0], 0);
    const std::vector<Sent> news = SentCalls(kRaidNew);
    // Three sub-arrays and the top level over them.
    ASSERT_EQ(news.size(), 4u);
    EXPECT_EQ(news[0].input, RaidRequest(5, 0, 128, {1025, 1026, 1027, 1028}));
    EXPECT_EQ(news[1].input, RaidRequest(5, 0, 128, {1029, 1030, 1031, 1032}));
    EXPECT_EQ(news[2].input, RaidRequest(5, 0, 128, {1033, 1034, 1035}));
    EXPECT_EQ(news[3].tag, 0u);
    // A request is a 16-byte head followed by 16 bytes for each member, so three sub-arrays make
    // 64 bytes.
    EXPECT_EQ(news[3].input.size(), 16u + 3 * 16);
    // The stripe lies at offset 8 as a little-endian 32-bit number. The top level's 256 is twice
    // the 128 of the sub-arrays.
    EXPECT_EQ(Bytes(news[3].input.begin() + 8, news[3].input.begin() + 12), (Bytes{0x00, 0x01, 0, 0}));  // 256
    // Disks 1028 and 1032 are the fourth ones, which make their sub-arrays larger than the third;
    // only such extra disks get this wording.
    EXPECT_TRUE(HasTrace("JNI.nCreateRAID50(): adding disk 1028 to (non-symmetrical) array"));
    EXPECT_TRUE(HasTrace("JNI.nCreateRAID50(): adding disk 1032 to (non-symmetrical) array"));
    EXPECT_TRUE(HasTrace("JNI.nCreateRAID50(): adding disk 1035 to array"));
    // Without a name the build directly follows the caching pages and is the last message.
    EXPECT_EQ(Messages().back(), kRaidBuild);
}

// A second mirror that fails, or that is made without a tag in its reply (so it cannot be named),
// fails the creation: the first mirror is taken away and the third is never requested.
TEST_F(ArrayCreationTest, AFailedSubArrayTakesTheEarlierOnesAway) {
    struct Case {
        const char* what;
        std::vector<std::string> faults;
        // Both cases return a tag next to the failure. A reply without a tag counts as status
        // 0x80000000, which the result shows as 0x7FFFFFFF and the trace in full.
        jlong status;
        const char* statusTrace;
    } cases[] = {
        {"the engine refuses it",
         {"message=38 status=0 reply=keep", "message=38 status=0x80000050"},
         0x50,
         "JNI.nCreateRAID10(): create array status is 0x80000050"},
        {"its reply holds no tag",
         {"message=38 skip=1 count=1 status=0 reply=short:0"},
         0x7FFFFFFF,
         "JNI.nCreateRAID10(): create array status is 0x80000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim().Reset();
        // Traces of the previous case must go, or HasTrace could find a text that this case did
        // not write.
        proc().ClearRecords();
        for (const std::string& fault : c.faults) sim().AddFault(fault);
        // Six disks would make three mirrors, so a third definition in the log would show that the
        // creation went on after the failure.
        const auto result = Create("nCreateRaid10", CreateParams(kController1, 10, 64, 0, false,
                                                                 {kFree1, kFree2, kFree3, kFree4, kFree5, kFree6}));
        ASSERT_TRUE(result);
        const std::vector<EngineCall> calls = sim().Calls();
        ASSERT_EQ(calls.size(), 3u);
        const jint mirror1 = NewTagOf(calls[0]);
        // The tag returned is the first mirror's, the last one obtained, even though that array
        // has been deleted by then. With a nonzero status it does not name a usable array.
        EXPECT_EQ(*result, (std::vector<jlong>{c.status, mirror1}));
        EXPECT_EQ(Messages(), (std::vector<uint32_t>{kRaidNew, kRaidNew, kRaidDelete}));
        EXPECT_EQ(calls[2].tag, static_cast<uint32_t>(mirror1));
        // A deletion names its array by the tag alone and carries no input, unlike the follow-up
        // messages of a creation.
        EXPECT_TRUE(calls[2].input.empty());
        EXPECT_FALSE(Exists(mirror1));
        EXPECT_TRUE(HasTrace(c.statusTrace));
    }
}

// A top level made without a tag fails the creation too: nothing is committed, named or built for
// tag 0. Only deletions of the sub-arrays follow, which the engine may refuse: they are the new top
// level's members.
TEST_F(ArrayCreationTest, ATopLevelWithoutATagIsNotFinished) {
    // Matching on tag 0 singles out the top level, as the mirrors' definitions are addressed to
    // the controller.
    sim().AddFault("message=38 tag=0 count=1 status=0 reply=short:0");
    const auto result =
        Create("nCreateRaid10", CreateParams(kController1, 10, 64, 0, false, {kFree1, kFree2, kFree3, kFree4}));
    ASSERT_TRUE(result);
    const std::vector<EngineCall> calls = sim().Calls();
    ASSERT_GE(calls.size(), 3u);
    // No top-level tag was obtained, so the result still holds the second mirror's.
    EXPECT_EQ(*result, (std::vector<jlong>{0x7FFFFFFF, NewTagOf(calls[1])}));
    // The number of deletions is left open; what is checked is that nothing other than a deletion
    // comes after the three definitions.
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].message, i < 3 ? kRaidNew : kRaidDelete) << i;
}

TEST_F(ArrayCreationTest, AFailedTopLevelTakesEverySubArrayAway) {
    sim().AddFault("message=38 tag=0 status=0x80000051");
    const auto result = Create("nCreateRaid50", CreateParams(kController1, 50, 64, 2, false,
                                                             {kFree1, kFree2, kFree3, kFree4, kFree5, kFree6}));
    ASSERT_TRUE(result);
    const std::vector<EngineCall> calls = sim().Calls();
    // Six disks in two sub-arrays of three: two definitions, the refused top level, and one
    // deletion for each sub-array.
    ASSERT_EQ(calls.size(), 5u);
    const jint second = NewTagOf(calls[1]);
    EXPECT_EQ(*result, (std::vector<jlong>{0x51, second}));
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{kRaidNew, kRaidNew, kRaidNew, kRaidDelete, kRaidDelete}));
    EXPECT_FALSE(Exists(second));
    EXPECT_TRUE(HasTrace("JNI.nCreateRAID50(): create array status is 0x80000051"));
}

// Once the top level has its tag, a failing step no longer leads to deletions: the arrays stay and
// the caller gets the tag with the status. Only a failed commit stops the remaining steps.
TEST_F(ArrayCreationTest, AFailureAfterTheTopLevelLeavesTheStructure) {
    struct Case {
        const char* what;
        std::vector<std::string> faults;
        jlong status;
        // The messages after the three definitions. A second commit appears only where the name
        // was set, so the two cases with a failing name go straight on to the build.
        std::vector<uint32_t> afterTopLevel;
    } cases[] = {
        {"the commit", {"message=46 status=0x80000053"}, 0x53, {kRaidCommit}},
        {"the write cache, not reflected",
         {"message=123 status=0x80000054"},
         0,
         {kRaidCommit, kReadModePage, kWriteModePage, kSetName, kRaidCommit, kRaidBuild}},
        {"the name",
         {"message=74 status=0x80000055"},
         0x55,
         {kRaidCommit, kReadModePage, kWriteModePage, kSetName, kRaidBuild}},
        {"the build, which hides the name's failure",
         {"message=74 status=0x80000055", "message=48 status=0x80000056"},
         0x56,
         {kRaidCommit, kReadModePage, kWriteModePage, kSetName, kRaidBuild}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim().Reset();
        for (const std::string& fault : c.faults) sim().AddFault(fault);
        const auto result = Create("nCreateRaid10",
                                   CreateParams(kController1, 10, 64, 0, false, {kFree1, kFree2, kFree3, kFree4}), "N");
        ASSERT_TRUE(result);
        const auto top = static_cast<jint>((*result)[1]);
        // The tag is compared with itself, so this line checks the status and the length; that the
        // tag names a real array is checked by Exists below.
        EXPECT_EQ(*result, (std::vector<jlong>{c.status, top}));
        std::vector<uint32_t> expected = {kRaidNew, kRaidNew, kRaidNew};
        expected.insert(expected.end(), c.afterTopLevel.begin(), c.afterTopLevel.end());
        EXPECT_EQ(Messages(), expected);
        EXPECT_TRUE(Exists(top));
    }
}

// One disk gives 1 / 2 = 0 mirrors, so the only message is a top level without members, which the
// engine rejects as 0x105. Level 7 also shows that nCreateRaid10 does not check the level it is
// given.
TEST_F(ArrayCreationTest, Raid10OfOneDiskAsksForAnEmptyTopLevel) {
    const auto result = Create("nCreateRaid10", CreateParams(kController1, 7, 64, 0, false, {kFree1}));
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (std::vector<jlong>{0x105, 0}));
    EXPECT_EQ(SentCalls(), (std::vector<Sent>{{kRaidNew, 0, RaidRequest(0, 0, 128, {})}}));
    // The level code reaches only the trace: sub-arrays would still be mirrors.
    EXPECT_FALSE(HasTrace("JNI.nCreateRAID10(): calling MSG_RAID_NEW. Raid type is 7"));
    // The log is emptied so that the first definition found below belongs to the second creation,
    // not to the rejected one.
    sim().ClearLog();
    ASSERT_TRUE(Create("nCreateRaid10", CreateParams(kController1, 7, 64, 0, false, {kFree1, kFree2, kFree3, kFree4})));
    EXPECT_TRUE(HasTrace("JNI.nCreateRAID10(): calling MSG_RAID_NEW. Raid type is 7"));
    EXPECT_EQ(SentCalls(kRaidNew).front().input, RaidRequest(1, 0, 0, {kFree1, kFree2}));
}

// A trace holds at most 255 bytes, and the cut must not split the two-byte character. The prefix
// takes 41 bytes, which leaves 214, or 107 whole characters of the 150.
TEST_F(ArrayCreationTest, ALongNameIsCutInTheTraceAtACharacter) {
    std::string name;
    for (int i = 0; i < 150; ++i) name += "\xC3\xA9";  // 300 bytes
    ASSERT_TRUE(Create("nCreateArray", CreateParams(kController1, 0, 64, 0, false, {kFree1, kFree2}), name));
    const std::string prefix = "JNI.nCreatArray(): setting array name to ";
    std::string expected = prefix;
    // Adds a character only while the text including it stays within 255 bytes.
    for (size_t i = 0; prefix.size() + 2 * (i + 1) <= 255; ++i) expected += "\xC3\xA9";
    EXPECT_TRUE(HasTrace(expected));
}

// These requests fail on their counts alone, so the bridge must answer without the engine: no
// result, no exception, no message and one trace giving the reason.
TEST_F(ArrayCreationTest, RequestsTheLayoutCannotCarryAreRefusedBeforeAnyMessage) {
    struct Case {
        const char* what;
        const char* method;
        // Seven fixed elements come before the disks, with the member count n at index 3. So n = 3
        // needs ten elements, and the second case has nine. The 192 and 128 disks make 64
        // sub-arrays of three and of two, which leaves the number of sub-arrays as the reason for
        // refusal.
        std::vector<jlong> params;
        std::string refusal;
    } cases[] = {
        {"params shorter than 7",
         "nCreateArray",
         {512, 0, 5, 0, 64, 0},
         "JNI.nCreateArray(): request refused: params is shorter than its layout"},
        {"n beyond the elements",
         "nCreateArray",
         {512, 0, 5, 3, 64, 0, 0, kFree1, kFree2},
         "JNI.nCreateArray(): request refused: params is shorter than its layout"},
        {"negative n",
         "nCreateArray",
         {512, 0, 5, -1, 64, 0, 0, kFree1},
         "JNI.nCreateArray(): request refused: the member count is negative"},
        {"64 disks", "nCreateArray", CreateParams(512, 0, 64, 0, false, std::vector<jint>(64, kFree1)),
         "JNI.nCreateArray(): request refused: more members than one request carries"},
        {"RAID 50 with k = 0", "nCreateRaid50", CreateParams(512, 50, 64, 0, false, {kFree1, kFree2, kFree3}),
         "JNI.nCreateRAID50(): request refused: the number of sub-arrays is not above 0"},
        {"RAID 50 with k < 0", "nCreateRaid50", CreateParams(512, 50, 64, -3, false, {kFree1, kFree2, kFree3}),
         "JNI.nCreateRAID50(): request refused: the number of sub-arrays is not above 0"},
        {"RAID 50 with more sub-arrays than disks", "nCreateRaid50",
         CreateParams(512, 50, 64, 5, false, {kFree1, kFree2, kFree3}),
         "JNI.nCreateRAID50(): request refused: more sub-arrays than disks"},
        {"RAID 50 with 64 sub-arrays", "nCreateRaid50",
         CreateParams(512, 50, 64, 64, false, std::vector<jint>(192, kFree1)),
         "JNI.nCreateRAID50(): request refused: more sub-arrays than one request carries"},
        {"RAID 10 with 64 mirrors", "nCreateRaid10",
         CreateParams(512, 10, 64, 0, false, std::vector<jint>(128, kFree1)),
         "JNI.nCreateRAID10(): request refused: more sub-arrays than one request carries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        proc().ClearRecords();
        sim().ClearLog();
        EXPECT_FALSE(Create(c.method, c.params));
        ExpectNoException();
        EXPECT_TRUE(sim().Calls().empty());
        // Comparing the whole list also shows that no disk was traced as added before the refusal.
        EXPECT_EQ(proc().Traces(), std::vector<std::string>{c.refusal});
    }
}

// Null arguments raise a NullPointerException in addition to the trace; an empty names array is
// not null, so it is refused with the trace alone.
TEST_F(ArrayCreationTest, MissingParamsOrNamesAreRefused) {
    const std::vector<jlong> params = CreateParams(kController1, 1, 64, 0, false, {kFree1, kFree2});
    struct Case {
        const char* what;
        // The Java arrays are passed as they are, since the vector and string form of Create used
        // elsewhere cannot express a null.
        jlongArray params;
        jobjectArray names;
        bool nullPointer;
        std::string refusal;
    } cases[] = {
        {"no params", nullptr, Names({""}), true, "JNI.nCreateRAID10(): request refused: params is null"},
        {"no names", NewLongs(params), nullptr, true, "JNI.nCreateRAID10(): request refused: names is null"},
        {"empty names", NewLongs(params), Names({}), false,
         "JNI.nCreateRAID10(): request refused: names holds no element"},
        {"a null name", NewLongs(params), Names({std::nullopt}), true,
         "JNI.nCreateRAID10(): request refused: names[0] is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        proc().ClearRecords();
        EXPECT_FALSE(Create("nCreateRaid10", c.params, c.names));
        // Compared with the flag in both directions, so an exception for the empty array would
        // fail the test just as a missing one for a null would.
        EXPECT_EQ(TakeException("java/lang/NullPointerException"), c.nullPointer);
        EXPECT_TRUE(sim().Calls().empty());
        EXPECT_EQ(proc().Traces(), std::vector<std::string>{c.refusal});
    }
}

}  // namespace
}  // namespace vrxtest
