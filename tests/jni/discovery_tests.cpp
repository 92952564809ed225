// Lists of tags and system information, through the JVM and the simulator.
#include <algorithm>
#include <string>
#include <vector>

#include "bridge_test.h"

namespace vrxtest {
namespace {

// Tags of the simulator's scenario: the logicals of 256 are the one array 384, and the components
// of 384 are 259, 260 and 261. Tests that bring their own replies attach them to these same tags.
constexpr jint kController = 256;
constexpr jint kArray = 384;

// Builds a list reply of six bytes per entry: the tag with its low byte first, then two filler
// bytes. The filler is not zero, so a reader with the wrong entry size or tag width yields wrong
// tags instead of passing by luck. 0xFFFFFFFE becomes FE FF FF FF 5A A5.
std::vector<uint8_t> ListReply(const std::vector<uint32_t>& tags) {
    std::vector<uint8_t> bytes;
    for (const uint32_t tag : tags) {
        bytes.insert(bytes.end(), {static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8),
                                   static_cast<uint8_t>(tag >> 16), static_cast<uint8_t>(tag >> 24), 0x5A, 0xA5});
    }
    return bytes;
}

// The tags of a list reply as the engine wrote them.
std::vector<jint> TagsOf(const std::vector<uint8_t>& reply) {
    std::vector<jint> tags;
    // Stops before an entry that is not whole, so 10 bytes give one tag.
    for (size_t i = 0; i + 6 <= reply.size(); i += 6) {
        // The top byte is widened to unsigned before the shift, because a value of 0x80 or more
        // shifted by 24 does not fit a signed int.
        tags.push_back(static_cast<jint>(reply[i] | reply[i + 1] << 8 | reply[i + 2] << 16 |
                                         static_cast<uint32_t>(reply[i + 3]) << 24));
    }
    return tags;
}

// Fixture with a connected process and a simulator log that starts empty, which is why tests may
// take calls[0] as their own first call. Teardown goes in reverse order: the process disconnects
// before the base class clears up.
class DiscoveryTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        StartConnected();
    }
    void TearDown() override {
        proc().Disconnect();
        BridgeTest::TearDown();
    }

    // With all set, the engine gets the message for all physicals instead of the plain one. With
    // rescan set, a system scan goes first, but only for tag 0.
    bool IdPhysicals(jint tag, bool all, bool rescan) {
        return proc().Bool("nIdPhysicals", "(IZZ)Z", tag, static_cast<jboolean>(all), static_cast<jboolean>(rescan));
    }
    bool IdLogicals(jint tag) { return proc().Bool("nIdLogicals", "(I)Z", tag); }
    bool IdComponents(jint tag) { return proc().Bool("nIdComponents", "(I)Z", tag); }

    // Reads the list field anew on each call, so a test can compare it before and after a native
    // call. The local reference is released here because this code does not return to Java, which
    // would otherwise free it.
    std::vector<jint> List() {
        auto list = static_cast<jintArray>(ObjectField(proc().get(), "list", "[I"));
        std::vector<jint> tags = Ints(list);
        Env()->DeleteLocalRef(list);
        return tags;
    }
};

TEST_F(DiscoveryTest, PhysicalsComeInReplyOrder) {
    ASSERT_TRUE(IdPhysicals(0, false, false));
    const auto calls = sim().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, msg::kIdPhysicals);
    EXPECT_EQ(calls[0].tag, 0u);
    EXPECT_TRUE(calls[0].input.empty());
    // The expected tags come from the logged reply, so the test does not depend on which devices
    // the scenario has. The check for a non-empty list is needed because two empty lists would
    // also be equal.
    EXPECT_EQ(List(), TagsOf(calls[0].reply));
    EXPECT_FALSE(List().empty());
}

TEST_F(DiscoveryTest, AllPhysicalsUseTheirOwnMessage) {
    ASSERT_TRUE(IdPhysicals(kController, true, false));
    EXPECT_EQ(sim().Calls().at(0).message, msg::kIdAllPhysicals);
    EXPECT_EQ(sim().Calls().at(0).tag, uint32_t(kController));
}

TEST_F(DiscoveryTest, RescanOnlyForTheWholeSystem) {
    ASSERT_TRUE(IdPhysicals(0, false, true));
    auto calls = sim().Calls();
    // The scan has to come before the list request, or the list would show the state before the
    // rescan.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].message, msg::kIoScanSystem);
    EXPECT_EQ(calls[0].tag, 0u);
    EXPECT_EQ(proc().Traces(), (std::vector<std::string>{"JNI.nIdPhysicals(): Doing Rescan...",
                                                         "JNI.nIdPhysicals(): Rescan complete."}));
    // Without clearing both records, the second half would count three calls and still see the two
    // rescan traces.
    sim().ClearLog();
    proc().ClearRecords();
    ASSERT_TRUE(IdPhysicals(kController, false, true));
    calls = sim().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, msg::kIdPhysicals);
    EXPECT_TRUE(proc().Traces().empty());
}

TEST_F(DiscoveryTest, AFailedRescanStopsBeforeTheList) {
    // A fault names its message by number; 20 hits the system scan, as the failure trace below
    // shows.
    sim().AddFault("message=20 status=0x80000007");
    EXPECT_FALSE(IdPhysicals(0, false, true));
    EXPECT_TRUE(sim().CallsOf(msg::kIdPhysicals).empty());
    EXPECT_EQ(proc().Traces(),
              (std::vector<std::string>{"JNI.nIdPhysicals(): Doing Rescan...",
                                        "JNI.nIdPhysicals(): Call to enjin for system rescan failed."}));
}

TEST_F(DiscoveryTest, FailuresNameTheirMessageAndKeepTheOldList) {
    // A good list has to be in place first, or there would be nothing for the failing calls to
    // keep.
    ASSERT_TRUE(IdPhysicals(0, false, false));
    const std::vector<jint> before = List();
    sim().AddFault("message=23 status=0x80000004");
    // Tag -2 shows that the traces print the tag as a signed number.
    EXPECT_FALSE(IdPhysicals(-2, false, false));
    sim().AddFault("message=25 status=0x80000004");
    EXPECT_FALSE(IdPhysicals(-2, true, false));
    sim().AddFault("message=26 status=0x80000004");
    EXPECT_FALSE(IdLogicals(-2));
    sim().AddFault("message=28 status=0xC0000004");
    EXPECT_FALSE(IdComponents(-2));
    // The texts are compared exactly, including the line ends of the first two and the blank at
    // the end of the last.
    EXPECT_EQ(proc().Traces(), (std::vector<std::string>{
                                   "JNI.nIdPhysicals(): MSG_ID_PHYSICALS for tag -2 failed, error = 0x80000004.\n",
                                   "JNI.nIdPhysicals(): MSG_ID_ALL_PHYSICALS for tag -2 failed, error = 0x80000004.\n",
                                   "JNI.nIdLogicals(): MSG_ID_LOGICALS for tag -2 failed, error = 0x80000004.",
                                   "JNI.nGetEncInfo(): MSG_ID_COMPONENTS for tag -2 failed, error = 0xc0000004. "}));
    EXPECT_EQ(List(), before);
}

TEST_F(DiscoveryTest, ListRepliesOfEveryShape) {
    struct Case {
        const char* what;
        std::vector<uint8_t> reply;
        uint32_t status;
        bool result;
        std::vector<jint> list;
    } cases[] = {
        {"three entries, signed tags", ListReply({7, 0xFFFFFFFE, 0x80000000}), 0, true, {7, -2, INT32_MIN}},
        {"a cut last entry is ignored",
         [] {
             auto r = ListReply({9, 10});
             // Two entries make 12 bytes. Cut to 10, the second still has its whole tag but not
             // its filler, and an entry counts only when all six bytes are there, so the list is
             // just 9.
             r.resize(10);
             return r;
         }(),
         0,
         true,
         {9}},
        {"a warning status still gives the list", ListReply({11, 12}), 1, true, {11, 12}},
        {"five bytes hold no entry", {1, 2, 3, 4, 5}, 0, false, {}},
        {"an empty reply", {}, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last two cases write the same trace, so without this the last one would find it
        // twice.
        proc().ClearRecords();
        sim().RawReply(msg::kIdLogicals, kController, c.reply, c.status);
        EXPECT_EQ(IdLogicals(kController), c.result);
        // A reply without a whole entry makes the call fail even though its status is 0. The list
        // field is compared only for calls that succeed.
        if (c.result) {
            EXPECT_EQ(List(), c.list);
        } else {
            EXPECT_EQ(proc().Traces(), std::vector<std::string>{"JNI.putTagsIntoList(): No tags found by vrxenjin."});
        }
    }
}

TEST_F(DiscoveryTest, ALongListGrowsPastThirtyEntries) {
    std::vector<uint32_t> tags;
    // 170 entries of six bytes make a reply of 1020 bytes.
    for (uint32_t i = 0; i < 170; ++i) tags.push_back(1000 + i);
    sim().RawReply(msg::kIdComponents, kArray, ListReply(tags));
    ASSERT_TRUE(IdComponents(kArray));
    EXPECT_EQ(List(), std::vector<jint>(tags.begin(), tags.end()));
    // A short list after the long one shows that the list is replaced: no old tags stay behind the
    // 5.
    sim().RawReply(msg::kIdComponents, kArray, ListReply({5}));
    ASSERT_TRUE(IdComponents(kArray));
    EXPECT_EQ(List(), std::vector<jint>{5});
}

TEST_F(DiscoveryTest, LogicalsAndComponentsOfTheScenario) {
    ASSERT_TRUE(IdLogicals(kController));
    EXPECT_EQ(List(), std::vector<jint>{kArray});
    ASSERT_TRUE(IdComponents(kArray));
    // The parentheses keep the commas inside the braces from splitting the macro's arguments; a
    // list of one value needs none.
    EXPECT_EQ(List(), (std::vector<jint>{259, 260, 261}));
}

class SysInfoTest : public DiscoveryTest {
protected:
    bool GetSysInfo() { return proc().Bool("nGetSysInfo", "()Z"); }
    // Returns a local reference that the caller has to delete.
    jobject SysInfo() { return ObjectField(proc().get(), "sysInfo", "Lcom/velmora/plovo/vrxpm/enjin/SysInfo;"); }
};

// An 81-byte signature record with the version at bytes 25 to 27: the major version as a number,
// then two characters. 4, '1' and 'c' read as "4.1c".
std::vector<uint8_t> SignatureReply(uint8_t major, uint8_t c1, uint8_t c2) {
    std::vector<uint8_t> record(81, 0x20);
    record[25] = major;
    record[26] = c1;
    record[27] = c2;
    return record;
}

// A 92-byte system record with the flags at bytes 16 to 19, low byte first, and the version
// numbers at 20 and 21. Flags of 0x01000000 put a 1 into byte 19 alone.
std::vector<uint8_t> SystemReply(uint32_t flags, uint8_t major, uint8_t minor) {
    std::vector<uint8_t> record(92, 0);
    for (int i = 0; i < 4; ++i) record[16 + i] = static_cast<uint8_t>(flags >> (8 * i));
    record[20] = major;
    record[21] = minor;
    return record;
}

TEST_F(SysInfoTest, VersionsAndSystemOfTheEngine) {
    sim().RawReply(msg::kGetEngineSig, 0, SignatureReply(4, '1', 'c'));
    // Both version numbers are above 127, so reading the bytes as signed would give -56 and -1
    // instead of 200 and 255.
    sim().RawReply(msg::kGetSystemInfo, 0, SystemReply(0x01000000, 200, 255));
    ASSERT_TRUE(GetSysInfo());
    const auto calls = sim().Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].message, msg::kGetDriverSig);
    EXPECT_EQ(calls[1].message, msg::kGetEngineSig);
    EXPECT_EQ(calls[2].message, msg::kGetSystemInfo);
    for (const auto& call : calls) {
        EXPECT_EQ(call.tag, 0u);
        EXPECT_TRUE(call.input.empty());
    }
    jobject info = SysInfo();
    ASSERT_NE(info, nullptr);
    // The driver signature has no reply of its own in this test, so this value comes from the
    // scenario.
    EXPECT_EQ(StringField(info, "driverVersion"), "3.7A");
    EXPECT_EQ(StringField(info, "engineVersion"), "4.1c");
    EXPECT_EQ(StringField(info, "osType"), "Linux");
    EXPECT_EQ(IntField(info, "osMajorVersion"), 200);
    EXPECT_EQ(IntField(info, "osMinorVersion"), 255);
    Env()->DeleteLocalRef(info);
}

// Bytes that a reply does not reach count as zero, and a zero character ends the version text. An
// empty signature therefore gives "0.": major version 0, the dot and no characters.
TEST_F(SysInfoTest, ShortRepliesReadAsZero) {
    struct Case {
        const char* what;
        std::vector<uint8_t> driverReply, systemReply;
        const char* driverVersion;
        const char* osType;
    } cases[] = {
        {"an empty driver signature", {}, SystemReply(0x00080004, 1, 2), "0.", "Windows NT"},
        {"a zero second character", SignatureReply(3, '7', 0), SystemReply(0x20080000, 1, 2), "3.7", "Windows 95"},
        {"a 26-byte signature and a 19-byte system record", SignatureReply(3, '7', 'A'), std::vector<uint8_t>(19, 0),
         "3.", "Unknown OS"},
    };
    // 26 bytes still hold the major version at byte 25 but neither character, hence "3.".
    cases[2].driverReply.resize(26);
    // The bytes before the flags are set to 0xFF to show that they do not leak into the system
    // type: bytes 16 to 18 are zero and byte 19 is absent, so the flags are 0.
    std::fill_n(cases[2].systemReply.begin(), 16, 0xFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim().RawReply(msg::kGetDriverSig, 0, c.driverReply);
        sim().RawReply(msg::kGetSystemInfo, 0, c.systemReply);
        ASSERT_TRUE(GetSysInfo());
        jobject info = SysInfo();
        EXPECT_EQ(StringField(info, "driverVersion"), c.driverVersion);
        EXPECT_EQ(StringField(info, "osType"), c.osType);
        Env()->DeleteLocalRef(info);
    }
}

TEST_F(SysInfoTest, AFailingMessageStopsAndKeepsTheOldObject) {
    ASSERT_TRUE(GetSysInfo());
    // This reference stays open through all cases, so each one is compared with the object from
    // the successful call.
    jobject before = SysInfo();
    const struct {
        uint32_t message;
        const char* text;
        size_t calls;
    } cases[] = {
        {msg::kGetDriverSig, "JNI.nGetSysInfo(): MSG_GET_DRIVER_SIG failed, error = 0x80000021.", 1},
        {msg::kGetEngineSig, "JNI.nGetSysInfo(): MSG_GET_ENGINE_SIG failed, error = 0x80000021.", 2},
        {msg::kGetSystemInfo, "JNI.nGetSysInfo(): MSG_GET_SYSTEM_INFO failed, error = 0x80000021.", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        proc().ClearRecords();
        sim().ClearLog();
        // Each fault has to be used up by its own case. If the first one stayed active, the second
        // case would stop after one call instead of two.
        sim().AddFault("message=" + std::to_string(c.message) + " status=0x80000021");
        EXPECT_FALSE(GetSysInfo());
        EXPECT_EQ(proc().Traces(), std::vector<std::string>{c.text});
        // The failing call is logged too, so the count is its place in the sequence, and nothing
        // is sent after it.
        EXPECT_EQ(sim().Calls().size(), c.calls);
        jobject after = SysInfo();
        // Two local references to one object can have different values, so comparing the pointers
        // would not do.
        EXPECT_TRUE(Env()->IsSameObject(before, after));
        Env()->DeleteLocalRef(after);
    }
    Env()->DeleteLocalRef(before);
}

}  // namespace
}  // namespace vrxtest
