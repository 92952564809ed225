// The ten array maintenance methods through the JVM and the simulator: their message sequences,
// inputs and results, and the requests refused before any engine message.
#include <functional>
#include <string>
#include <vector>

#include "array_test.h"

namespace vrxtest {
namespace {

using namespace msg;

// Calls the array natives through Java against a simulated engine and checks each from several
// sides: the returned code, the exact messages with their tags and input bytes, the traces, and
// the device state read back afterwards. Setup calls and state queries send messages too, so a
// test clears the log after its setup and compares messages before it queries anything. Faults and
// raw replies planted in the simulator steer a call into its failure branches, where the point is
// usually which later messages are missing. The last two tests cover calls that must fail without
// any message being sent.
class ArrayMaintenanceTest : public ArrayTest {
protected:
    // A RAID 0 over two free disks of controller 512; its tag.
    jint NewStripedArray(const std::vector<jint>& disks) {
        // Level 0, stripe 64, k 0. Element 0 of the answer is the status and element 1 the new
        // array's tag.
        const auto result = Create("nCreateArray", CreateParams(kController1, 0, 64, 0, false, disks));
        // EXPECT, not ASSERT: the ASSERT macros return without a value and so cannot be used in a
        // function that returns jint. That is why the return below has to cope with a missing
        // result.
        EXPECT_TRUE(result && (*result)[0] == 0);
        // Drops the messages and traces of the creation itself, so that a test compares only those
        // of the call it makes next.
        sim().ClearLog();
        proc().ClearRecords();
        return result ? static_cast<jint>((*result)[1]) : 0;
    }
    // Element 0 is the number of spares and the tags follow it. The callers write the count
    // themselves, so a test can also pass a wrong one.
    jint AssignSpares(const std::vector<jlong>& spares) {
        return WithLongs("nAssignGlobalSpares", kController1, NewLongs(spares));
    }
    jint RemoveSpares(const std::vector<jlong>& spares) {
        return WithLongs("nRemoveGlobalSpares", 0, NewLongs(spares));
    }
    jint CheckMirror(jint source, jint target) {
        return proc().Int("nCheckRaid1Components", "(III)I", 0, source, target);
    }
};

TEST_F(ArrayMaintenanceTest, ExpandSendsTheUpdateAndItsCommit) {
    const jint array = NewStripedArray({kFree1, kFree2});
    // The elements are array tag, size, level, disk count and then the disks. The size 0x01020304
    // has four different bytes, so a wrong byte order would show.
    EXPECT_EQ(Expand(NewLongs({array, 0x01020304, 0, 2, kFree3, kFree4})), 0);
    // The update starts with five bytes of its own, the little-endian size and a zero byte. An
    // ordinary RAID request naming only the added disks follows: 5 + 16 + 2 * 16 = 53 bytes.
    Bytes update = {0x04, 0x03, 0x02, 0x01, 0x00};
    const Bytes request = RaidRequest(0, 0, 0, {kFree3, kFree4});
    update.insert(update.end(), request.begin(), request.end());
    ASSERT_EQ(update.size(), 53u);
    // The commit goes to tag 0 and repeats the input of the update byte for byte.
    EXPECT_EQ(SentCalls(),
              (std::vector<Sent>{{kRaidUpdate, static_cast<uint32_t>(array), update}, {kRaidCommit, 0, update}}));
    EXPECT_EQ(proc().Traces(), (std::vector<std::string>{"JNI.nExpandArray(): adding disk 516 to array",
                                                         "JNI.nExpandArray(): adding disk 517 to array",
                                                         "JNI.nExpandArray(): calling MSG_RAID_UPDATE. Raid type is 0",
                                                         "JNI.nExpandArray(): create array status is 0x0"}));
    // The added disks come after the existing ones, in the order they were passed.
    EXPECT_EQ(Components(array), (std::vector<jlong>{kFree1, kFree2, kFree3, kFree4}));

    sim().ClearLog();
    // Another level than the array's: the engine refuses, and no commit follows.
    EXPECT_EQ(Expand(NewLongs({array, 0, 5, 1, kFree5})), 0x105);
    EXPECT_EQ(Messages(), std::vector<uint32_t>{kRaidUpdate});
}

TEST_F(ArrayMaintenanceTest, DeleteTakesTheComponentsThatGoWithTheArray) {
    const auto result =
        Create("nCreateRaid10", CreateParams(kController1, 10, 64, 0, false, {kFree1, kFree2, kFree3, kFree4}));
    ASSERT_TRUE(result);
    const auto top = static_cast<jint>((*result)[1]);
    // The mirrors' tags have to be read while the top array still exists. This query sends
    // messages of its own, hence the ClearLog before the delete.
    const std::vector<jlong> mirrors = Components(top);
    ASSERT_EQ(mirrors.size(), 2u);
    sim().ClearLog();
    EXPECT_EQ(DeleteArray(top), 0);
    const auto m1 = static_cast<uint32_t>(mirrors[0]), m2 = static_cast<uint32_t>(mirrors[1]);
    // The components are listed before the top array is deleted. Each mirror is then looked up and
    // deleted in turn, and a single commit with empty input closes the sequence.
    EXPECT_EQ(SentCalls(), (std::vector<Sent>{{kIdComponents, static_cast<uint32_t>(top), {}},
                                              {kRaidDelete, static_cast<uint32_t>(top), {}},
                                              {kGetInfo, m1, {}},
                                              {kRaidDelete, m1, {}},
                                              {kGetInfo, m2, {}},
                                              {kRaidDelete, m2, {}},
                                              {kRaidCommit, 0, {}}}));
    EXPECT_FALSE(Exists(top));
    EXPECT_FALSE(Exists(static_cast<jint>(m1)));
    // The disks are free again: a new array can take them.
    EXPECT_NE(NewStripedArray({kFree1, kFree2, kFree3, kFree4}), 0);
}

TEST_F(ArrayMaintenanceTest, DeleteOfAnArrayOverDisksLeavesTheDisksAndMapsTheCommit) {
    // The faults hit message 46 (commit), 96 (delete) and 28 (component list). The result is the
    // status without its top bit, except that 0x80000180 from the commit counts as success while
    // 0x80000181 gives 0x181. A failed list stops before the delete, and a failed delete stops
    // before the lookups and the commit.
    struct Case {
        const char* fault;
        jint result;
        std::vector<uint32_t> messages;
    } cases[] = {
        {nullptr, 0, {kIdComponents, kRaidDelete, kGetInfo, kGetInfo, kGetInfo, kRaidCommit}},
        {"message=46 status=0x80000180", 0, {kIdComponents, kRaidDelete, kGetInfo, kGetInfo, kGetInfo, kRaidCommit}},
        {"message=46 status=0x80000181",
         0x181,
         {kIdComponents, kRaidDelete, kGetInfo, kGetInfo, kGetInfo, kRaidCommit}},
        {"message=96 status=0x80000060", 0x60, {kIdComponents, kRaidDelete}},
        {"message=28 status=0x80000061", 0x61, {kIdComponents}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault != nullptr ? c.fault : "no fault");
        // Brings back array 384, which the case before may have deleted.
        sim().Reset();
        if (c.fault != nullptr) sim().AddFault(c.fault);
        EXPECT_EQ(DeleteArray(kRaid5Array), c.result);
        // The three kGetInfo messages are for disks 259, 260 and 261. None is followed by a
        // kRaidDelete, because plain disks stay.
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(ArrayMaintenanceTest, DeleteGoesOnlyForTheMarkedComponents) {
    // Two components, of which only the second is marked to go with its array.
    sim().RawReply(kIdComponents, kRaid5Array, {0x03, 0x01, 0, 0, 0, 0, 0x04, 0x01, 0, 0, 0, 0});
    // The list reply above holds six-byte entries that start with a little-endian tag: 03 01 00 00
    // is 259 and 04 01 00 00 is 260. Disk 259 is answered without the mark.
    sim().RawReply(kGetInfo, 259, DeviceRecordBuilder::Disk(259).bytes());
    // Bit 0x0020 of the attributes is the mark that sends 260 along with its array.
    sim().RawReply(kGetInfo, 260, DeviceRecordBuilder::Disk(260).U16(device_layout::kAttributes, 0x0020).bytes());
    sim().RawReply(kRaidDelete, 260, {});
    EXPECT_EQ(DeleteArray(kRaid5Array), 0);
    EXPECT_EQ(SentCalls(), (std::vector<Sent>{{kIdComponents, 384, {}},
                                              {kRaidDelete, 384, {}},
                                              {kGetInfo, 259, {}},
                                              {kGetInfo, 260, {}},
                                              {kRaidDelete, 260, {}},
                                              {kRaidCommit, 0, {}}}));
}

TEST_F(ArrayMaintenanceTest, SparesAreAssignedOneObjectEachWithOneCommit) {
    EXPECT_EQ(AssignSpares({3, kFree1, kFree2, kFree3}), 0);
    std::vector<Sent> expected;
    // Each spare travels in its own request of type 254 to the controller, not as one request with
    // three members.
    for (const jint disk : {kFree1, kFree2, kFree3})
        expected.push_back({kRaidNew, static_cast<uint32_t>(kController1), RaidRequest(254, 0, 0, {disk})});
    // The one commit carries the request of the last spare, here kFree3.
    expected.push_back({kRaidCommit, 0, RaidRequest(254, 0, 0, {kFree3})});
    EXPECT_EQ(SentCalls(), expected);
    // The second trace gives the total of 3 in each round, not a running number, and ends in a
    // newline.
    EXPECT_EQ(proc().Traces(), (std::vector<std::string>{
                                   "JNI.nAssignGlobalSpares(): adding disk 514 as spare", "Assigning 3 spares\n",
                                   "JNI.nAssignGlobalSpares(): adding disk 515 as spare", "Assigning 3 spares\n",
                                   "JNI.nAssignGlobalSpares(): adding disk 516 as spare", "Assigning 3 spares\n"}));
    ASSERT_TRUE(GetDevInfo(kFree2));
    EXPECT_TRUE(Stored().Bool("isHotSpare"));

    // A disk that cannot be a spare stops the assignment: no commit, the later ones not sent.
    sim().ClearLog();
    EXPECT_EQ(AssignSpares({2, kRaid5Array, kFree4}), 0x107);
    EXPECT_EQ(Messages(), std::vector<uint32_t>{kRaidNew});
}

TEST_F(ArrayMaintenanceTest, SparesAreRemovedEvenAfterAFailure) {
    ASSERT_EQ(AssignSpares({2, kFree1, kFree2}), 0);
    sim().ClearLog();
    // 0xDEAD fails with 0x102, yet both later spares are still deleted. The failure is what the
    // call returns, and no commit follows.
    EXPECT_EQ(RemoveSpares({3, 0xDEAD, kFree1, kFree2}), 0x102);
    EXPECT_EQ(SentCalls(), (std::vector<Sent>{{kRaidDelete, 0xDEAD, {}},
                                              {kRaidDelete, static_cast<uint32_t>(kFree1), {}},
                                              {kRaidDelete, static_cast<uint32_t>(kFree2), {}}}));
    ASSERT_TRUE(GetDevInfo(kFree1));
    // The disk no longer reports a spare's type, although no commit was sent.
    EXPECT_EQ(Stored().Int("raidType"), 0xFFFF);
}

TEST_F(ArrayMaintenanceTest, NoSparesSendOnlyTheCommit) {
    // count=2 lets the fault hit the commit of both calls below.
    sim().AddFault("message=46 count=2 status=0x80000070");
    EXPECT_EQ(AssignSpares({0}), 0x70);
    // 12345 lies beyond the count of 0, so it is ignored: surplus elements are allowed, and no
    // delete is sent for them.
    EXPECT_EQ(RemoveSpares({0, 12345}), 0x70);
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{kRaidCommit, kRaidCommit}));
}

TEST_F(ArrayMaintenanceTest, ArrayCacheReadsAndWritesTheCachingPage) {
    EXPECT_EQ(WithLongs("nSetArrayCache", kRaid5Array, NewLongs({0})), 0);
    // The page is read first and then written back with the write-cache bit, 0x04 of its fifth
    // byte, cleared.
    EXPECT_EQ(SentCalls(),
              (std::vector<Sent>{{kReadModePage, 384, kCachingRead}, {kWriteModePage, 384, CachingWrite(false)}}));
    ASSERT_TRUE(GetDevInfo(kRaid5Array));
    EXPECT_FALSE(Stored().Bool("writeCache"));
    sim().AddFault("message=62 status=0x80000072");
    EXPECT_EQ(WithLongs("nSetArrayCache", kRaid5Array, NewLongs({1})), 0x72);
    // Dropping the top bit of this status would leave 0, which callers take for success, so the
    // method answers 0x7FFFFFFF instead.
    sim().AddFault("message=62 status=0x80000000");
    EXPECT_EQ(WithLongs("nSetArrayCache", kRaid5Array, NewLongs({1})), 0x7FFFFFFF) << "a failure, not 0";
}

TEST_F(ArrayMaintenanceTest, ANameComesBackUnchanged) {
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the e of "es" would become part of \xA9.
    const std::string name =
        "Donn\xC3\xA9"
        "es";  // 8 bytes of modified UTF-8
    EXPECT_EQ(SetName(kRaid5Array, name.c_str()), 0);
    // The name field is 16 bytes, here 8 of name and 8 zeros, and the commit carries the same
    // field.
    EXPECT_EQ(SentCalls(),
              (std::vector<Sent>{{kSetName, 384, NameFieldOf(name)}, {kRaidCommit, 0, NameFieldOf(name)}}));
    ASSERT_TRUE(GetDevInfo(kRaid5Array));
    EXPECT_EQ(Stored().Str("name"), name);

    sim().AddFault("message=74 status=0x80000074");
    EXPECT_EQ(SetName(kRaid5Array, "x"), 0x74);
}

TEST_F(ArrayMaintenanceTest, MirrorCheckComparesSizeBeforePartition) {
    // 257: 4194304 blocks and a partition; 258: host space to block 17781201; 259, 260: 17783249.
    struct Case {
        // Results: 0 fits, 1 too small, 2 has a partition, 3 a lookup failed. From 259 to 258 the
        // target is 17783249 - 17781201 = 2048 blocks short. 257 as a target for 259 is both too
        // small and partitioned and gives 1, so size is tested first. 257 to itself is equal in
        // size, which is enough, and so reaches the partition test.
        jint source, target, result;
        const char* trace;
    } cases[] = {
        {259, 260, 0, nullptr},
        {257, 258, 0, nullptr},
        {259, 258, 1, "JNI.nCheckRaid1Components(): Target device is too small"},
        {259, 257, 1, "JNI.nCheckRaid1Components(): Target device is too small"},
        {257, 257, 2, "JNI.nCheckRaid1Components(): Target device has existing partition"},
        {0xDEAD, 260, 3, "JNI.nCheckRaid1Components(): Call to get source drive info failed"},
        {259, 0xDEAD, 3, "JNI.nCheckRaid1Components(): Call to get target drive info failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.target));
        proc().ClearRecords();
        EXPECT_EQ(CheckMirror(c.source, c.target), c.result);
        EXPECT_EQ(proc().Traces(), c.trace ? std::vector<std::string>{c.trace} : std::vector<std::string>{});
    }
}

TEST_F(ArrayMaintenanceTest, ComponentsAreThoseTheEngineGivesInformationFor) {
    EXPECT_EQ(Components(kRaid5Array), (std::vector<jlong>{259, 260, 261}));
    // A component whose lookup fails is left out without an error, and the rest are still
    // returned.
    sim().AddFault("message=70 tag=260 status=0x80000075");
    EXPECT_EQ(Components(kRaid5Array), (std::vector<jlong>{259, 261}));
    // No components: null, not an empty array.
    EXPECT_EQ(proc().Object("nGetRAIDComponents", "(I)[J", 257), nullptr);
    // A failed component list also gives null, so the caller cannot tell it from an array without
    // components.
    sim().AddFault("message=28 status=0x80000076");
    EXPECT_EQ(proc().Object("nGetRAIDComponents", "(I)[J", kRaid5Array), nullptr);
    // Tags of 80000000h and above stay positive.
    sim().RawReply(kIdComponents, 384, {0x03, 0x01, 0, 0x80, 0, 0});
    // Without this reply the component would be dropped for lack of information, and the tag could
    // not be checked.
    sim().RawReply(kGetInfo, 0x80000103u, DeviceRecordBuilder::Disk(0x80000103u).bytes());
    // Sign extension of the 32-bit tag would give -2147483389 instead of 2147483907.
    EXPECT_EQ(Components(kRaid5Array), std::vector<jlong>{0x80000103ll});
}

TEST_F(ArrayMaintenanceTest, ValidateAndOsName) {
    EXPECT_TRUE(Exists(kRaid5Array));
    EXPECT_FALSE(Exists(0xDEAD));
    auto name =
        static_cast<jstring>(proc().Object("nGetOSNameForArray", "(IIII)Ljava/lang/String;", kRaid5Array, 0, 0, 0));
    ASSERT_NE(name, nullptr);
    const char* chars = Env()->GetStringUTFChars(name, nullptr);
    EXPECT_STREQ(chars, "<Unknown>");
    Env()->ReleaseStringUTFChars(name, chars);
    Env()->DeleteLocalRef(name);
}

TEST_F(ArrayMaintenanceTest, RequestsTheLayoutCannotCarryAreRefusedBeforeAnyMessage) {
    struct Case {
        const char* what;
        // Stored as a function so that the native runs inside the loop, after the log and the
        // traces are cleared, and not while the table is built.
        std::function<jint()> call;
        // The refusal code depends on the method: 2 for expand, 352 for both spare methods,
        // 0x80000000 for the cache.
        jint result;
        std::string refusal;
    } cases[] = {
        {"expand without n",
         [&] {
             // Three elements end just before index 3, where the disk count belongs.
             return Expand(NewLongs({384, 0, 5}));
         },
         2, "JNI.nExpandArray(): request refused: params is shorter than its layout"},
        {"expand, n beyond the elements",
         [&] {
             return Expand(NewLongs({384, 0, 5, 3, kFree1}));
         },
         2, "JNI.nExpandArray(): request refused: params is shorter than its layout"},
        {"expand, negative n",
         [&] {
             return Expand(NewLongs({384, 0, 5, -1}));
         },
         2, "JNI.nExpandArray(): request refused: the member count is negative"},
        {"expand by 63 disks",
         [&] {
             std::vector<jlong> params = {384, 0, 5, 63};
             // Really supplies all 63 disks, so the length check passes and only the limit on
             // members can refuse the request.
             params.resize(4 + 63, kFree1);
             return Expand(NewLongs(params));
         },
         2, "JNI.nExpandArray(): request refused: more members than one request carries"},
        {"spares, count beyond the tags",
         [&] {
             return AssignSpares({2, kFree1});
         },
         352, "JNI.nAssignGlobalSpares(): request refused: params is shorter than its layout"},
        {"spares, negative count",
         [&] {
             return RemoveSpares({-1, kFree1});
         },
         352, "JNI.nRemoveGlobalSpares(): request refused: the member count is negative"},
        {"spares, empty array", [&] { return RemoveSpares({}); }, 352,
         "JNI.nRemoveGlobalSpares(): request refused: params is shorter than its layout"},
        {"cache, empty flags", [&] { return WithLongs("nSetArrayCache", 384, NewLongs({})); },
         static_cast<jint>(0x80000000u), "JNI.nSetArrayCache(): request refused: flags holds no element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        proc().ClearRecords();
        sim().ClearLog();
        EXPECT_EQ(c.call(), c.result);
        // Not even a commit may go out for a refused request.
        EXPECT_TRUE(sim().Calls().empty());
        // Exactly one trace is allowed, which also shows that no work was begun before the
        // refusal.
        EXPECT_EQ(proc().Traces(), std::vector<std::string>{c.refusal});
    }
}

// With the exception pending the Java caller sees the exception, not the result.
TEST_F(ArrayMaintenanceTest, NullArgumentsLeaveANullPointerException) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"expand", [&] { Expand(nullptr); }},
        {"assign", [&] { WithLongs("nAssignGlobalSpares", 512, nullptr); }},
        {"remove", [&] { WithLongs("nRemoveGlobalSpares", 512, nullptr); }},
        {"cache", [&] { WithLongs("nSetArrayCache", 384, nullptr); }},
        {"name", [&] { SetName(384, nullptr); }},
    };
    for (const auto& [what, call] : cases) {
        SCOPED_TRACE(what);
        call();
        // Takes the exception off the thread before the next case, since most JNI functions must
        // not be called while one is pending.
        EXPECT_TRUE(TakeException("java/lang/NullPointerException"));
        EXPECT_TRUE(sim().Calls().empty());
    }
}

}  // namespace
}  // namespace vrxtest
