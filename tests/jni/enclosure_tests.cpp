// nGetEncInfo and the enclosure commands through the JVM and the simulator: both branches field by
// field, the failure results, hand-made SES pages for the element rules, the bytes each command
// sends, and what the next read shows after it.
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "captured_stderr.h"
#include "device_test.h"

namespace vrxtest {
namespace {

// Tags of the two enclosure processors in the scenario. The enclosure IDs expected below are built
// from them: 0x5000C500 + 264 is 0x5000C608.
constexpr jint kSes = 264, kSafte = 265;

// Copies a Java array into a vector and deletes the local reference it was given, so the caller
// must not use the array again. The array type is deduced from the getter, because the field
// arrives as a plain jobject. Null gives an empty vector, just as an array of length zero does.
template <typename Array, typename T>
std::vector<T> Elements(jobject array, void (JNIEnv::*get)(Array, jsize, jsize, T*)) {
    if (array == nullptr) return {};
    const auto typed = static_cast<Array>(array);
    std::vector<T> values(Env()->GetArrayLength(typed));
    (Env()->*get)(typed, 0, static_cast<jsize>(values.size()), values.data());
    Env()->DeleteLocalRef(array);
    return values;
}

// The EncInfo in the caller's encInfo field, held for a scope, with its array fields.
class EncInfoRef : public ObjectRef {
public:
    using ObjectRef::ObjectRef;

    // The readers below give an empty vector both for null and for an empty array, so tests that
    // care about the difference ask here.
    bool IsNull(const char* name, const char* signature) const {
        jobject value = ObjectField(object_, name, signature);
        if (value != nullptr) Env()->DeleteLocalRef(value);
        return value == nullptr;
    }
    std::vector<jbyte> Bytes(const char* name) const {
        return Elements(ObjectField(object_, name, "[B"), &JNIEnv::GetByteArrayRegion);
    }
    std::vector<jint> Ints(const char* name) const {
        return Elements(ObjectField(object_, name, "[I"), &JNIEnv::GetIntArrayRegion);
    }
    std::vector<jshort> Shorts(const char* name) const {
        return Elements(ObjectField(object_, name, "[S"), &JNIEnv::GetShortArrayRegion);
    }
};

// ---- a small SES page builder: headers with their elements' 4 bytes

struct SesHeader {
    // Element types in these tests: 1 device slot, 2 power supply, 3 fan, 4 temperature, 5 door
    // lock, 6 audible alarm. Type 7 stands for one that sets no EncInfo field.
    uint8_t type;
    // The individual elements only; the overall element that leads each group in a status page is
    // added by StatusPage.
    std::vector<std::array<uint8_t, 4>> elements;
};

// Fills in the page head once the page has its final size, because the length field counts the
// bytes after the first four, high byte first. A page of 24 bytes gets length 20. The page must
// have at least 8 bytes.
void PutHead(Bytes& page, uint8_t code) {
    page[0] = code;
    page[2] = static_cast<uint8_t>((page.size() - 4) >> 8);
    page[3] = static_cast<uint8_t>(page.size() - 4);
    page[7] = 1;  // generation 1
}

// Builds a configuration page with one enclosure descriptor: 12 bytes, then 36 bytes for the ID at
// 12, vendor at 20, product at 28 and revision at 44. The type headers follow from byte 48, and
// their order here sets the order of the groups in the status pages.
Bytes ConfigPage(const std::vector<SesHeader>& headers) {
    Bytes page(48, 0);
    page[10] = static_cast<uint8_t>(headers.size());
    page[11] = 36;
    const std::string ids = "PAGEVEND PAGE PRODUCT 9.87";
    // The ID bytes 1 to 8 are read with the first byte lowest, so the tests expect
    // 0x0807060504030201.
    for (size_t i = 0; i < 8; ++i) page[12 + i] = static_cast<uint8_t>(i + 1);
    std::copy(ids.begin(), ids.begin() + 8, page.begin() + 20);
    // Copies 13 characters, including the blank after PRODUCT, into a field of 16. The last three
    // bytes stay zero, which is where the product text ends when read back.
    std::copy(ids.begin() + 9, ids.begin() + 22, page.begin() + 28);
    std::copy(ids.begin() + 22, ids.end(), page.begin() + 44);
    for (const SesHeader& h : headers) page.insert(page.end(), {h.type, static_cast<uint8_t>(h.elements.size()), 0, 0});
    PutHead(page, 0x01);
    return page;
}

// Builds the status page (02h), the threshold page (05h) or the array status page (06h) to match
// ConfigPage for the same headers. Three elements under one header give 8 + 4 + 12 = 24 bytes.
// Only page 02h carries the given element bytes; page 05h is all zero after its head.
Bytes StatusPage(uint8_t code, const std::vector<SesHeader>& headers) {
    Bytes page(8, 0);
    for (const SesHeader& h : headers) {
        // The array status page has groups for device headers only.
        if (code == 0x06 && h.type != 1) continue;
        // The overall element takes four bytes before the individual ones, so element n of the
        // first group starts at byte 12 + 4n.
        page.insert(page.end(), 4, 0);
        for (const auto& element : h.elements) {
            // In page 06h byte 1 of each element is 0x5A, a value the tests can recognize in
            // slotArrayByte1.
            const std::array<uint8_t, 4> bytes = code == 0x02   ? element
                                                 : code == 0x06 ? std::array<uint8_t, 4>{1, 0x5A, 0, 0}
                                                                : std::array<uint8_t, 4>{};
            page.insert(page.end(), bytes.begin(), bytes.end());
        }
    }
    PutHead(page, code);
    return page;
}

// The expected input of a SAF-TE command: a WRITE BUFFER command, then the parameters padded with
// zeros to length. The length announced in the command is passed separately from the number of
// bytes that follow.
Bytes SafteCommand(uint8_t announced, uint32_t length, Bytes parameters) {
    Bytes block = PassThru(0x0040, length, {0x3B, 0x01, 0, 0, 0, 0, 0, 0, announced});
    parameters.resize(length, 0);
    block.insert(block.end(), parameters.begin(), parameters.end());
    return block;
}

class EnclosureTest : public DeviceTest {
protected:
    bool GetEncInfo(jint tag, bool safte) {
        return proc().Bool("nGetEncInfo", "(IZ)Z", tag, static_cast<jboolean>(safte));
    }
    // The field may be null, so tests check present() before they read from the result when a call
    // could have stored nothing.
    EncInfoRef Stored() {
        return EncInfoRef(ObjectField(proc().get(), "encInfo", "Lcom/velmora/plovo/vrxpm/enjin/EncInfo;"));
    }
    // Keeps a null field apart from an empty array. A comparison with an empty vector therefore
    // passes only when an array was really stored.
    std::optional<std::vector<jint>> List() {
        auto list = static_cast<jintArray>(ObjectField(proc().get(), "list", "[I"));
        if (list == nullptr) return std::nullopt;
        std::vector<jint> values = Ints(list);
        Env()->DeleteLocalRef(list);
        return values;
    }
    // The SES processor answers these pages (each for its head and for the whole page).
    void ServeSesPages(const std::vector<SesHeader>& headers) const {
        // All pages answer the same message and tag, so only the order of queueing matches them to
        // the requests: configuration, status, thresholds, array status. Each is queued for two
        // replies, eight in all.
        for (const Bytes& page :
             {ConfigPage(headers), StatusPage(0x02, headers), StatusPage(0x05, headers), StatusPage(0x06, headers)})
            sim().RawReply(msg::kScsiPassThru, kSes, page, 0, 2);
    }
    // Each SES read prints its consistency diagnostics, if any; this keeps them apart.
    bool GetSesInfo(std::string* diagnostics = nullptr) {
        const CapturedStderr captured;
        const bool result = GetEncInfo(kSes, false);
        // The text has to be fetched while the capture is still alive. Without a target it is
        // dropped.
        if (diagnostics != nullptr) *diagnostics = captured.Text();
        return result;
    }
    void IdentifySes(jint slot) { proc().Void("nSESIdentifySlot", "(III)V", kSes, slot, jint{77}); }
    // The default scenario with texts replaced, connected anew.
    void LoadDefaultWith(const std::vector<std::pair<std::string, std::string>>& replacements) {
        std::ifstream file(VRX_DEFAULT_SCENARIO);
        std::stringstream text;
        text << file.rdbuf();
        std::string json = text.str();
        for (const auto& [from, to] : replacements) {
            // A text that is not found would leave the scenario unchanged and the test would check
            // the wrong enclosure, so this stops before anything is loaded.
            ASSERT_NE(json.find(from), std::string::npos) << from;
            // Replaces the first match only; later pairs search the text as already changed.
            json.replace(json.find(from), from.size(), to);
        }
        sim().LoadScenarioText(json);
        ASSERT_TRUE(proc().Connect());
        // Tests count calls from zero, so whatever connecting has logged must go.
        sim().ClearLog();
    }
    std::vector<Sent> SentPassThru() const { return SentCalls(msg::kScsiPassThru); }
};

using B = std::vector<jbyte>;
using I = std::vector<jint>;

TEST_F(EnclosureTest, SesEnclosureFieldByField) {
    std::string diagnostics;
    ASSERT_TRUE(GetSesInfo(&diagnostics));
    EXPECT_EQ(diagnostics, "");
    const EncInfoRef info = Stored();
    ASSERT_TRUE(info.present());
    EXPECT_EQ(info.Long("enclosureID"), 0x5000C500 + kSes);
    // The SES branch keeps the padding of the fields, 8 characters for the vendor and 16 for the
    // product, while the SAF-TE branch gives these texts without it.
    EXPECT_EQ(info.Str("vendorID"), "VRXSIM  ");
    EXPECT_EQ(info.Str("productID"), "SES BACKPLANE   ");
    EXPECT_EQ(info.Str("fwRevision"), "1.10");
    EXPECT_EQ(info.Str("encType"), "SES");
    EXPECT_EQ(info.Int("numSlots"), 6);
    EXPECT_EQ(info.Ints("slotStatus"), (I{1, 1, 1, 1, 5, 5}));
    EXPECT_EQ(info.Bytes("slotScsiId"), (B{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(info.Bytes("slotByte2"), B(6, 0));
    EXPECT_EQ(info.Bytes("slotByte3"), B(6, 0));
    // -128 is the byte 0x80 seen as a signed jbyte; the four slots with status 1 have it.
    EXPECT_EQ(info.Bytes("slotArrayByte1"), (B{-128, -128, -128, -128, 0, 0}));
    EXPECT_EQ(info.Int("numPwrSupplies"), 2);
    EXPECT_EQ(info.Bytes("pwrSupplyStatus"), (B{1, 1}));
    EXPECT_EQ(info.Bytes("powerSupplyByte2"), (B{0, 0}));
    EXPECT_EQ(info.Int("numFans"), 3);
    EXPECT_EQ(info.Bytes("fanStatus"), (B{1, 1, 3}));
    EXPECT_EQ(info.Bytes("fanByte3"), (B{3, 3, 3}));
    EXPECT_EQ(info.Int("numTemps"), 2);
    // Temperatures are stored less 20, so 27 degrees comes from an element byte of 47.
    EXPECT_EQ(info.Bytes("temperature"), (B{27, 34}));
    EXPECT_EQ(info.Bytes("tempByte3"), (B{0, 0}));
    EXPECT_TRUE(info.Bool("doorLockInstalled"));
    EXPECT_EQ(info.Byte("doorLockStatus"), 0);
    EXPECT_TRUE(info.Bool("speakerInstalled"));
    EXPECT_EQ(info.Byte("speakerStatus"), 0);
    // What only the SAF-TE branch sets keeps its constructor value.
    EXPECT_FALSE(info.Bool("isCelsius"));
    EXPECT_TRUE(info.IsNull("encTypeVersion", "Ljava/lang/String;"));
    EXPECT_TRUE(info.IsNull("slotInserts", "[S"));
    EXPECT_EQ(info.Long("powerOnTime"), 0);
    // The call also stores the slots' SCSI IDs in the list field, not only in the EncInfo.
    EXPECT_EQ(List(), (I{0, 1, 2, 3, 4, 5}));

    const std::vector<Sent> sent = SentPassThru();
    // Four pages with two reads each: four bytes first to learn the length, then the whole page.
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[0], (Sent{msg::kScsiPassThru, kSes, PassThru(0x0080, 4, {0x1C, 0x01, 0x01, 0x00, 0x04})}));
    // The last read fetches the whole array status page: 8 bytes of head, 4 for the overall
    // element and 6 slots of 4 bytes make 36.
    EXPECT_EQ(sent[7], (Sent{msg::kScsiPassThru, kSes, PassThru(0x0080, 36, {0x1C, 0x01, 0x06, 0x00, 36})}));
}

TEST_F(EnclosureTest, SafteEnclosureFieldByField) {
    ASSERT_TRUE(GetEncInfo(kSafte, true));
    const EncInfoRef info = Stored();
    ASSERT_TRUE(info.present());
    EXPECT_EQ(info.Str("vendorID"), "VRXSIM");
    EXPECT_EQ(info.Str("productID"), "SAF-TE BAY");
    EXPECT_EQ(info.Str("fwRevision"), "2.04");
    EXPECT_EQ(info.Str("encType"), "SAF-TE");
    EXPECT_EQ(info.Str("encTypeVersion"), "0100");
    EXPECT_EQ(info.Long("enclosureID"), 0x5AF70000 + kSafte);
    EXPECT_EQ(info.Int("numFans"), 2);
    EXPECT_EQ(info.Bytes("fanStatus"), (B{0, 0}));
    EXPECT_EQ(info.Int("numPwrSupplies"), 2);
    EXPECT_EQ(info.Bytes("pwrSupplyStatus"), (B{0, 0}));
    EXPECT_EQ(info.Int("numTemps"), 3);
    EXPECT_EQ(info.Bytes("temperature"), (B{31, 36, 29}));
    EXPECT_TRUE(info.Bool("isCelsius"));
    EXPECT_EQ(info.Int("numSlots"), 3);
    // Status values are 32 bits wide in this branch, as further flags sit above the low byte; the
    // command test below reads 0x0205 for a slot with identify on.
    EXPECT_EQ(info.Ints("slotStatus"), (I{5, 5, 5}));
    EXPECT_EQ(info.Bytes("slotScsiId"), (B{0, 1, 2}));
    EXPECT_EQ(info.Shorts("slotInserts"), (std::vector<jshort>{3, 1, 2}));
    EXPECT_EQ(info.Byte("doorLockStatus"), 0);
    EXPECT_TRUE(info.Bool("doorLockInstalled"));
    EXPECT_EQ(info.Byte("speakerStatus"), 0);
    EXPECT_TRUE(info.Bool("speakerInstalled"));
    EXPECT_EQ(info.Long("powerOnTime"), 525600);
    EXPECT_EQ(info.Long("powerOnCycles"), 42);
    // What only the SES branch sets keeps its constructor value.
    EXPECT_TRUE(info.IsNull("slotByte2", "[B"));
    EXPECT_TRUE(info.IsNull("slotArrayByte1", "[B"));
    EXPECT_TRUE(info.IsNull("fanByte3", "[B"));
    EXPECT_EQ(SentCalls(msg::kGetInfo).size(), 1u);
    // One INQUIRY and five buffers, 00h to 04h. The fault counts of 2 and 4 in the test of
    // undelivered buffers rely on this.
    EXPECT_EQ(SentPassThru().size(), 6u);
}

TEST_F(EnclosureTest, FailuresLeaveEncInfoAsTheTableSays) {
    struct Case {
        const char* what;
        std::string fault;
        // The result and the stored object are separate columns, but they agree in these cases: a
        // refused INQUIRY still returns true and stores an EncInfo, because the device record has
        // already been read.
        bool safte, result, stored;
        const char* trace;
    } cases[] = {
        {"SAF-TE device record refused", "message=70 tag=265", true, false, false, nullptr},
        {"SAF-TE INQUIRY refused", "message=88 tag=265", true, true, true, "JNI.nGetEncInfo(): SAF-TE query failed."},
        {"SES configuration page refused", "message=88 tag=264", false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        proc().ClearRecords();
        // The field is cleared before each case, so an object found afterwards can only come from
        // this call. Otherwise the last case would find the one stored by the second.
        Env()->SetObjectField(proc().get(),
                              Env()->GetFieldID(Env()->GetObjectClass(proc().get()), "encInfo",
                                                "Lcom/velmora/plovo/vrxpm/enjin/EncInfo;"),
                              nullptr);
        sim().AddFault(c.fault);
        EXPECT_EQ(GetEncInfo(c.safte ? kSafte : kSes, c.safte), c.result);
        const EncInfoRef info = Stored();
        ASSERT_EQ(info.present(), c.stored);
        EXPECT_EQ(proc().Traces().empty(), c.trace == nullptr);
        if (c.trace != nullptr) {
            EXPECT_TRUE(HasTrace(c.trace));
        }
        if (!c.stored) continue;
        // Vendor and revision are set even though the INQUIRY was refused, so they come from the
        // device record. The type and the arrays, which need the later replies, keep their initial
        // values.
        EXPECT_EQ(info.Str("vendorID"), "VRXSIM");
        EXPECT_EQ(info.Str("fwRevision"), "2.04");
        EXPECT_TRUE(info.IsNull("encType", "Ljava/lang/String;"));
        EXPECT_EQ(info.Int("numFans"), 0);
        EXPECT_TRUE(info.IsNull("fanStatus", "[B"));
    }
}

TEST_F(EnclosureTest, SafteStatusBuffersNotDeliveredReadAsZero) {
    // INQUIRY and buffer 00h answer; buffers 01h to 04h are refused.
    sim().AddFault("message=88 tag=265 count=2 status=0 reply=keep");
    // Faults are used up in the order they were added: the first lets calls one and two through
    // with their replies kept, and this one refuses the remaining four.
    sim().AddFault("message=88 tag=265 count=4");
    ASSERT_TRUE(GetEncInfo(kSafte, true));
    const EncInfoRef info = Stored();
    // The counts come from buffer 00h, which did arrive, so the arrays have their full length and
    // only their values are zero.
    EXPECT_EQ(info.Int("numTemps"), 3);
    EXPECT_EQ(info.Bytes("temperature"), B(3, 0));
    EXPECT_EQ(info.Ints("slotStatus"), I(3, 0));
    EXPECT_EQ(info.Shorts("slotInserts"), std::vector<jshort>(3, 0));
    EXPECT_EQ(info.Long("powerOnTime"), 0);
    EXPECT_EQ(info.Str("encType"), "SAF-TE");
}

TEST_F(EnclosureTest, AnEmptySafteEnclosureGivesEmptyArrays) {
    // Each text must match the scenario's wording to the character, blanks included, or
    // LoadDefaultWith stops.
    LoadDefaultWith({{R"("fans": [ 0, 0 ], "supplies": [ 0, 0 ], "temperatures": [ 31, 36, 29 ])",
                      R"("fans": [], "supplies": [], "temperatures": [])"},
                     {R"("slots": [ 261, 262, 263 ],)", R"("slots": [],)"}});
    ASSERT_TRUE(GetEncInfo(kSafte, true));
    const EncInfoRef info = Stored();
    for (const char* count : {"numFans", "numPwrSupplies", "numTemps", "numSlots"}) EXPECT_EQ(info.Int(count), 0);
    // A count of zero must still give an array of length zero. This needs IsNull, because the
    // element readers would show null as empty too.
    for (const char* bytes : {"fanStatus", "pwrSupplyStatus", "temperature", "slotScsiId"})
        EXPECT_FALSE(info.IsNull(bytes, "[B")) << bytes;
    EXPECT_FALSE(info.IsNull("slotStatus", "[I"));
    EXPECT_FALSE(info.IsNull("slotInserts", "[S"));
    EXPECT_EQ(info.Ints("slotStatus"), I{});
}

TEST_F(EnclosureTest, SesElementRulesOnHandMadePages) {
    struct Case {
        const char* what;
        std::vector<SesHeader> headers;
        // Each case checks its own fields; what is common to all of them is checked once in the
        // loop.
        std::function<void(const EncInfoRef&)> check;
        I list;
    } cases[] = {
        {"no device header: temperatures only, less 20 degrees",
         {{4, {{1, 0, 0, 9}, {1, 0, 45, 0}}}, {0x07, {{1, 0, 0, 0}}}},
         [](const EncInfoRef& info) {
             EXPECT_EQ(info.Int("numSlots"), 0);
             // Without a device header the slot arrays are never created, unlike the empty arrays
             // of a SAF-TE enclosure without slots.
             EXPECT_TRUE(info.IsNull("slotStatus", "[I"));
             // Byte 2 less 20: 0 gives -20 and 45 gives 25. Byte 3 is passed on as it is.
             EXPECT_EQ(info.Bytes("temperature"), (B{-20, 25}));
             EXPECT_EQ(info.Bytes("tempByte3"), (B{9, 0}));
         },
         {}},
        {"door lock and alarm report not installed only for byte 0 = 5",
         {{5, {{0x05, 0, 0, 1}}}, {6, {{0x45, 0, 0, 0x08}}}},
         [](const EncInfoRef& info) {
             // Byte 0 is compared as a whole: 0x05 means not installed, but 0x45 in the alarm
             // element, with a further bit set, counts as installed.
             EXPECT_FALSE(info.Bool("doorLockInstalled"));
             EXPECT_EQ(info.Byte("doorLockStatus"), 1);
             EXPECT_TRUE(info.Bool("speakerInstalled"));
             // Any of the low four bits of byte 3 would be a tone; here it is 0x08, reported as 1.
             EXPECT_EQ(info.Byte("speakerStatus"), 1);
         },
         {}},
        {"alarm bits above 3 are no tone; empty headers set nothing",
         {{6, {{0x01, 0, 0, 0x10}}}, {5, {}}, {3, {}}},
         [](const EncInfoRef& info) {
             // 0x10 lies outside the four tone bits, so the status is 0 even though byte 3 is not
             // zero.
             EXPECT_EQ(info.Byte("speakerStatus"), 0);
             EXPECT_FALSE(info.Bool("doorLockInstalled"));
             EXPECT_EQ(info.Int("numFans"), 0);
             EXPECT_EQ(info.Bytes("fanStatus"), B{});
         },
         {}},
        {"the later device header's values stay; the list has both",
         {{1, {{0x11, 7, 2, 3}}}, {2, {{0x02, 0, 5, 6}}}, {1, {{0x01, 9, 0, 0}, {0x05, 10, 0, 0}}}},
         [](const EncInfoRef& info) {
             EXPECT_EQ(info.Int("numSlots"), 2);
             // The status is the low four bits of byte 0. The first device header had a single
             // slot, and the two slots of the last one replace its arrays.
             EXPECT_EQ(info.Ints("slotStatus"), (I{1, 5}));
             EXPECT_EQ(info.Bytes("slotArrayByte1"), (B{0x5A, 0x5A}));
             EXPECT_EQ(info.Bytes("pwrSupplyStatus"), B{2});
             EXPECT_EQ(info.Bytes("powerSupplyByte2"), B{5});
             EXPECT_EQ(info.Bytes("powerSupplyByte3"), B{6});
         },
         {7, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServeSesPages(c.headers);
        std::string diagnostics;
        ASSERT_TRUE(GetSesInfo(&diagnostics));
        const EncInfoRef info = Stored();
        ASSERT_TRUE(info.present());
        EXPECT_EQ(info.Long("enclosureID"), 0x0807060504030201);
        EXPECT_EQ(info.Str("vendorID"), "PAGEVEND");
        EXPECT_EQ(info.Str("productID"), "PAGE PRODUCT ");  // ends at the first zero byte
        EXPECT_EQ(info.Str("fwRevision"), "9.87");
        c.check(info);
        // The list takes byte 1 of each device element in page order across all device headers,
        // hence 7 from the first and 9 and 10 from the last, while the slot arrays hold only the
        // last two.
        EXPECT_EQ(List(), c.list);
    }
}

TEST_F(EnclosureTest, WithoutAnArrayStatusPageTheArrayBytesAreZero) {
    LoadDefaultWith({{R"("slotCount": 6,)", R"("slotCount": 6, "rejectPages": [ 6 ],)"}});
    std::string diagnostics;
    ASSERT_TRUE(GetSesInfo(&diagnostics));
    // Only two pieces of the message are checked; what stands between them is left open.
    EXPECT_NE(diagnostics.find("SES info corrupt at"), std::string::npos);
    EXPECT_NE(diagnostics.find(", 1190."), std::string::npos);
    const EncInfoRef info = Stored();
    // The array still has one byte per slot, and the refused page leaves the other slot fields
    // untouched.
    EXPECT_EQ(info.Bytes("slotArrayByte1"), B(6, 0));
    EXPECT_EQ(info.Ints("slotStatus"), (I{1, 1, 1, 1, 5, 5}));
}

TEST_F(EnclosureTest, SesIdentifySendsTheStatusPageWithOneElementSelected) {
    ASSERT_TRUE(GetSesInfo());
    // Calls 0 and 1 read the configuration page, call 2 the head of the status page and call 3 all
    // of it.
    const Bytes page = sim().CallsOf(msg::kScsiPassThru)[3].reply;  // the whole enclosure status page
    ASSERT_EQ(page.size(), 92u);
    sim().ClearLog();

    IdentifySes(2);
    const std::vector<Sent> sent = SentPassThru();
    // Identify reads the four pages again, eight calls, before it sends its own as the ninth.
    ASSERT_EQ(sent.size(), 9u);
    Bytes expected = PassThru(0x0040, 92, {0x1D, 0, 0, 0, 92});
    Bytes control = page;
    // The page goes back as it was read, apart from one element. Slot 2 starts at 8 for the head +
    // 4 for the overall element + 2 * 4 = byte 20. There byte 0 becomes 0x80, which selects the
    // element, and bit 0x02 of byte 2 asks for identify.
    control[12 + 8] = 0x80;
    control[12 + 8 + 2] |= 0x02;
    expected.insert(expected.end(), control.begin(), control.end());
    EXPECT_EQ(sent[8], (Sent{msg::kScsiPassThru, kSes, expected}));

    ASSERT_TRUE(GetSesInfo());
    // The simulator keeps the request, so the next read shows it in byte 2 of slot 2 alone.
    EXPECT_EQ(Stored().Bytes("slotByte2"), (B{0, 0, 2, 0, 0, 0}));

    // Slot 300 is slot 44 of a header of 6 elements: nothing is sent.
    sim().ClearLog();
    // Only the low eight bits of the slot are used: 300 - 256 = 44, beyond the last index 5. The
    // eight page reads still take place, and the refusal shows only on stderr.
    CapturedStderr captured;
    IdentifySes(300);
    EXPECT_EQ(SentPassThru().size(), 8u);
    EXPECT_NE(captured.Text().find(", 569."), std::string::npos);
}

TEST_F(EnclosureTest, SesIdentifyAddressesTheFirstHeaderWhateverItsType) {
    // The supplies come first, so slot 1 means the second supply at byte 16, although a device
    // header follows.
    const std::vector<SesHeader> headers = {{2, {{1, 0, 0, 0}, {1, 0, 0, 0}}}, {1, {{1, 3, 0, 0}}}};
    ServeSesPages(headers);
    {
        const CapturedStderr quiet;
        IdentifySes(1);
    }
    const std::vector<Sent> sent = SentPassThru();
    ASSERT_EQ(sent.size(), 9u);
    Bytes control = StatusPage(0x02, headers);
    control[12 + 4] = 0x80;
    control[12 + 4 + 2] = 0x02;
    // The whole page is sent: 8 + (4 + 2 * 4) + (4 + 4) = 28 bytes.
    Bytes expected = PassThru(0x0040, 28, {0x1D, 0, 0, 0, 28});
    expected.insert(expected.end(), control.begin(), control.end());
    EXPECT_EQ(sent[8].input, expected);
}

TEST_F(EnclosureTest, SesIdentifyNeverSendsMoreThanThePageHolds) {
    const std::vector<SesHeader> headers = {{1, {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 0, 0}}}};
    Bytes shortPage = StatusPage(0x02, headers);
    shortPage.resize(16);  // the head, the overall element and one element of 24 bytes
    // The head is written again so that its length matches the 16 bytes left: 12 instead of 20.
    PutHead(shortPage, 0x02);
    // Queued by hand in the order of ServeSesPages, which would build the status page in full
    // length.
    for (const Bytes& page : {ConfigPage(headers), shortPage, StatusPage(0x05, headers), StatusPage(0x06, headers)})
        sim().RawReply(msg::kScsiPassThru, kSes, page, 0, 2);
    {
        const CapturedStderr quiet;
        IdentifySes(0);
    }
    const std::vector<Sent> sent = SentPassThru();
    ASSERT_EQ(sent.size(), 9u);
    // The input is the 18-byte pass-through block and then the page data. The data ends at the 16
    // bytes received, not at the 24 the configuration page calls for, and the command announces 16
    // as well.
    EXPECT_EQ(sent[8].input.size(), 18u + 16);
    EXPECT_EQ(Bytes(sent[8].input.begin() + 6, sent[8].input.begin() + 11), (Bytes{0x1D, 0, 0, 0, 16}));
    // The one element that is left starts at byte 12 of the data and is still selected.
    EXPECT_EQ(sent[8].input[18 + 12], 0x80);
}

TEST_F(EnclosureTest, SafteCommandsSendTheirBytesAndReportTheirResults) {
    struct Case {
        const char* what;
        // The native methods differ in signature and return type, so each case wraps its own call.
        // The two without a result return 0 to fit the table.
        std::function<jint()> call;
        jint result;
        Bytes input;
    } cases[] = {
        {"identify slot 1",
         [&] {
             proc().Void("nSAFTEIdentifySlot", "(IIZ)V", kSafte, jint{1}, JNI_TRUE);
             return jint{0};
         },
         0, SafteCommand(0x40, 63, {0x12, 1, 0x04})},
        {"identify off, slot 300 as 44",
         [&] {
             // Slot numbers go out as one byte, so 300 becomes 44; in the same way fan speed 258
             // becomes 2.
             proc().Void("nSAFTEIdentifySlot", "(IIZ)V", kSafte, jint{300}, JNI_FALSE);
             return jint{0};
         },
         0, SafteCommand(0x40, 63, {0x12, 44, 0x00})},
        {"slot ready", [&] { return proc().Int("nSAFTEChangeSlotStatus", "(IIZ)I", kSafte, jint{2}, JNI_TRUE); }, 1,
         SafteCommand(0x40, 63, {0x12, 2, 0x01})},
        {"slot for removal", [&] { return proc().Int("nSAFTEChangeSlotStatus", "(IIZ)I", kSafte, jint{2}, JNI_FALSE); },
         1, SafteCommand(0x40, 63, {0x12, 2, 0x02})},
        {"supply 1 off", [&] { return proc().Int("nActivatePowerSupply", "(III)I", kSafte, jint{1}, jint{0}); }, 0,
         SafteCommand(0x40, 63, {0x14, 1, 0})},
        {"fan 0 speed 258 as 2", [&] { return proc().Int("nSetSafteFanSpeed", "(III)I", kSafte, jint{0}, jint{258}); },
         0, SafteCommand(0x40, 63, {0x13, 0, 2})},
        {"global flags", [&] { return proc().Int("nSetSafteAlarmState", "(II)I", kSafte, jint{1}); }, 0,
         SafteCommand(0x10, 16, {0x15})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim().ClearLog();
        EXPECT_EQ(c.call(), c.result);
        // Comparing the whole log also proves that each command is a single call with no reads
        // around it.
        EXPECT_EQ(SentCalls(), (std::vector<Sent>{{msg::kScsiPassThru, kSafte, c.input}}));
    }
    ASSERT_TRUE(GetEncInfo(kSafte, true));
    const EncInfoRef info = Stored();
    // The simulator has kept the effects of the whole table. Slot 1 has its old status 5 in the
    // low byte with 0x0200 added for identify, and slot 0 is unchanged because the command for
    // slot 44 touches none of the three.
    EXPECT_EQ(info.Ints("slotStatus"), (I{5, 0x0205, 3}));  // identify on slot 1, slot 2 ready for removal
    EXPECT_EQ(info.Bytes("pwrSupplyStatus"), (B{0, 1}));
}

TEST_F(EnclosureTest, SafteCommandResultsCarryTheEngineStatus) {
    // The fault covers four calls, one for each command below.
    sim().AddFault("message=88 tag=265 count=4 status=0x80000005");
    // Three commands return only the low part of the status, 0x80000005 as 5, with 0 for success.
    EXPECT_EQ(proc().Int("nActivatePowerSupply", "(III)I", kSafte, jint{0}, jint{1}), 5);
    EXPECT_EQ(proc().Int("nSetSafteFanSpeed", "(III)I", kSafte, jint{0}, jint{1}), 5);
    EXPECT_EQ(proc().Int("nSetSafteAlarmState", "(II)I", kSafte, jint{0}), 5);
    // The slot status command returns the status in full, a negative jint on failure, while
    // success is 1.
    EXPECT_EQ(proc().Int("nSAFTEChangeSlotStatus", "(IIZ)I", kSafte, jint{0}, JNI_TRUE), jint(0x80000005u));
}

}  // namespace
}  // namespace vrxtest
