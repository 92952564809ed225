// The SES page model on hand-made pages served by a scripted engine: element positions and page
// lengths, the two exchanges of a fetch, the consistency diagnostics, and accessors on bad indices,
// missing and short pages (never a byte outside the page).
#include <ctime>
#include <functional>

#include "hex_capture.h"
#include "scripted_engine.h"
#include "ses_info.h"

namespace vrx::test {
namespace {

// An element type and how many individual elements of it are possible; the overall element that
// precedes them in a status page is not counted.
struct Header {
    uint8_t type, count;
};

// A small enclosure description from which the four pages are built.
struct Enclosure {
    std::vector<Header> headers;
    uint32_t generation = 0x01020304;
    // Element bytes of individual element e of header t in the enclosure status page.
    std::function<std::array<uint8_t, 4>(size_t t, size_t e)> element = [](size_t t, size_t e) {
        // Byte 0 holds the status code, byte 1 the slot address and byte 2 the temperature
        // reading. The address t * 16 + e differs between elements, so a read at a wrong position
        // shows: header 2, element 1 gives 0x21.
        return std::array<uint8_t, 4>{0x01, static_cast<uint8_t>(t * 16 + e), 0x40, 0x00};
    };
};

// The type headers start behind the 12 leading bytes and this descriptor, at byte 48.
constexpr uint8_t kDescriptorLength = 36;

// Fills the code, the length and the big-endian generation. The length leaves out the first four
// bytes, so a 60-byte page says 56. Call it once the page has its final size, at least 8 bytes, or
// the length will not match.
void PutHead(Bytes& page, uint8_t code, uint32_t generation) {
    page[0] = code;
    page[2] = static_cast<uint8_t>((page.size() - 4) >> 8);
    page[3] = static_cast<uint8_t>(page.size() - 4);
    for (int i = 0; i < 4; ++i) page[4 + i] = static_cast<uint8_t>(generation >> (24 - 8 * i));
}

Bytes ConfigPage(const Enclosure& enclosure) {
    Bytes page(12 + kDescriptorLength + 4 * enclosure.headers.size(), 0);
    PutHead(page, 0x01, enclosure.generation);
    page[10] = static_cast<uint8_t>(enclosure.headers.size());
    page[11] = kDescriptorLength;
    // Eight distinct bytes, 11h to 88h, expose the byte order: the model reads the logical id
    // little-endian, as 0x8877665544332211.
    for (int i = 0; i < 8; ++i) page[12 + i] = static_cast<uint8_t>(0x11 * (i + 1));
    // Vendor, product and revision take 8, 16 and 4 characters. From byte 20 they end at byte 48,
    // exactly where the type headers begin, so the padding blanks matter.
    const std::string ids = "VENDOR  PRODUCT NAME    1.23";
    std::copy(ids.begin(), ids.end(), page.begin() + 20);
    for (size_t t = 0; t < enclosure.headers.size(); ++t) {
        page[12 + kDescriptorLength + 4 * t] = enclosure.headers[t].type;
        page[13 + kDescriptorLength + 4 * t] = enclosure.headers[t].count;
    }
    return page;
}

// A status-type page: per header (device headers only for the array status page) an overall
// element, then its elements.
Bytes StatusPage(uint8_t code, const Enclosure& enclosure) {
    Bytes page(8, 0);
    for (size_t t = 0; t < enclosure.headers.size(); ++t) {
        const Header& h = enclosure.headers[t];
        // Skipping the other types makes an element's position in this page differ from its
        // position in the enclosure status page whenever another type comes before the devices.
        if (code == 0x06 && h.type != kSesDeviceElement) continue;
        page.insert(page.end(), {0x00, 0x00, 0x00, 0x00});
        for (size_t e = 0; e < h.count; ++e) {
            const auto bytes = code == 0x02 ? enclosure.element(t, e) : std::array<uint8_t, 4>{0x00, 0x5A, 0, 0};
            page.insert(page.end(), bytes.begin(), bytes.end());
        }
    }
    // Done last, because the length is taken from the size the loop has built up.
    PutHead(page, code, enclosure.generation);
    return page;
}

// The four bytes that answer the first exchange of a fetch. They hold the page code and length but
// not the generation.
Bytes Head(const Bytes& page) { return Bytes(page.begin(), page.begin() + 4); }

class SesInfoTest : public ScriptedEngineTest {
protected:
    // Both exchanges of one page fetch.
    static void Serve(const Bytes& page) {
        // The engine answers strictly in script order, so the head has to be queued before the
        // whole page.
        Answer(Head(page));
        Answer(page);
    }
    static void ServeAll(const Enclosure& enclosure) {
        Serve(ConfigPage(enclosure));
        // The order must match the one in which Load fetches the pages, or a page would be
        // answered with another's bytes.
        for (const uint8_t code : {0x02, 0x05, 0x06}) Serve(StatusPage(code, enclosure));
    }
    // Loads and answers the diagnostics printed meanwhile.
    std::vector<int> Load(EngineStatus expected = 0) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ses.Load(0x108), expected);
        return DiagnosticCodes(::testing::internal::GetCapturedStderr());
    }
    // Runs the reads and returns the diagnostic codes they print, in order. Googletest allows one
    // stderr capture at a time, so the callback must not call Load of the fixture or CodesOf
    // again.
    template <typename Read>
    static std::vector<int> CodesOf(Read read) {
        ::testing::internal::CaptureStderr();
        read();
        return DiagnosticCodes(::testing::internal::GetCapturedStderr());
    }

    SesInfo ses;
};

using Codes = std::vector<int>;

TEST_F(SesInfoTest, ElementPositionsAndLengthsFollowTheConfiguration) {
    struct Case {
        const char* what;
        std::vector<Header> headers;
        uint16_t statusLength, arrayLength;
        uint8_t t, e;
        uint16_t element;
        uint8_t arrayT;  // a device header
        uint16_t arrayElement;
    } cases[] = {
        {"device 4, supply 2, cooling 3", {{1, 4}, {2, 2}, {3, 3}}, 56, 28, 2, 0, 44, 0, 12},
        {"supply 2, then device 4", {{2, 2}, {1, 4}}, 40, 28, 1, 0, 24, 1, 12},
        {"no headers", {}, 8, 8, 0, 0, 0, 0, 0},
    };
    // Positions are byte offsets: 8 for the page head, then four bytes for each overall and
    // individual element. In the first case header 2 starts behind 5 + 3 elements, so its element
    // 0 lies at 8 + 32 + 4 = 44 and the page ends at 56. In the second, the array status page
    // leaves out the supplies, so the device element is at 12 there but at 24 in the enclosure
    // status page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SesInfo fresh;
        Enclosure enclosure{c.headers};
        ServeAll(enclosure);
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(fresh.Load(0x108), 0u);
        EXPECT_EQ(fresh.enclosureStatus.ExpectedLength(), c.statusLength);
        EXPECT_EQ(fresh.threshold.ExpectedLength(), c.statusLength);
        EXPECT_EQ(fresh.arrayStatus.ExpectedLength(), c.arrayLength);
        EXPECT_EQ(fresh.enclosureStatus.bytes().size(), c.statusLength);
        EXPECT_EQ(DiagnosticCodes(::testing::internal::GetCapturedStderr()), Codes{});
        // Without headers there is no valid element to ask for; just the 8-byte length can be
        // checked.
        if (c.headers.empty()) continue;
        EXPECT_EQ(fresh.enclosureStatus.Element(c.t, c.e), c.element);
        EXPECT_EQ(fresh.arrayStatus.Element(c.arrayT, 0), c.arrayElement);
    }
}

TEST_F(SesInfoTest, EachPageIsAskedForItsHeadThenForItsWholeSize) {
    const Enclosure enclosure{{{1, 4}, {2, 2}, {3, 3}}};
    ServeAll(enclosure);
    EXPECT_EQ(Load(), Codes{});
    ASSERT_EQ(scriptedCalls.size(), 8u);
    const std::pair<uint8_t, uint16_t> pages[] = {{0x01, 60}, {0x02, 56}, {0x05, 56}, {0x06, 28}};
    // Even calls ask for the 4-byte head and odd ones for the whole page, whose size is the length
    // in the head plus 4. The size goes out twice: little-endian in the pass-through block and
    // big-endian in the command.
    for (size_t i = 0; i < 4; ++i) {
        const auto [code, size] = pages[i];
        EXPECT_EQ(scriptedCalls[2 * i].message, uint32_t{MSG_SCSI_PASS_THRU});
        EXPECT_EQ(scriptedCalls[2 * i].tag, 0x108u);
        EXPECT_EQ(scriptedCalls[2 * i].input, DataIn(4, {0x1C, 0x01, code, 0x00, 0x04}));
        EXPECT_EQ(scriptedCalls[2 * i + 1].input,
                  DataIn(size, {0x1C, 0x01, code, static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)}));
    }
    EXPECT_EQ(ses.config.LogicalId(), 0x8877665544332211u);
    EXPECT_EQ(ses.config.Generation(), 0x01020304u);
    EXPECT_EQ(ses.enclosureStatus.SlotAddress(0, 3), 3);
    EXPECT_EQ(ses.enclosureStatus.StatusCode(2, 1), 1);
}

TEST_F(SesInfoTest, OnlyConfigurationAndEnclosureStatusFailuresFailTheLoad) {
    const Enclosure enclosure{{{1, 2}}};
    const Bytes config = ConfigPage(enclosure);
    const Bytes status = StatusPage(0x02, enclosure);

    // A refused configuration head ends the load after one exchange, since the other pages cannot
    // be interpreted without the configuration.
    Answer({}, 0x80000042);
    Load(0x80000042);
    EXPECT_EQ(scriptedCalls.size(), 1u);
    EXPECT_FALSE(ses.config.HasData());

    scriptedCalls.clear();
    Serve(config);
    Answer(Head(status));
    // The head alone does not count as data: after this refusal the page must report none.
    Answer({}, 0x80000043);  // the whole enclosure status page is refused
    Load(0x80000043);
    EXPECT_EQ(scriptedCalls.size(), 4u);
    EXPECT_FALSE(ses.enclosureStatus.HasData());

    scriptedCalls.clear();
    Serve(config);
    Serve(status);
    // After a refused head the whole page is not requested, so the next answer in the script
    // already belongs to the array status page.
    Answer({}, 0x80000044);                     // threshold in head refused
    Answer(Head(StatusPage(0x06, enclosure)));  // array status whole page refused
    Answer({}, 0x80000045);
    EXPECT_EQ(Load(), Codes{});
    EXPECT_TRUE(ses.enclosureStatus.HasData());
    EXPECT_FALSE(ses.threshold.HasData());
    EXPECT_FALSE(ses.arrayStatus.HasData());
}

TEST_F(SesInfoTest, InconsistentPagesAreReportedAndStillUsed) {
    const Enclosure enclosure{{{1, 2}, {4, 1}}};
    const Enclosure otherGeneration{enclosure.headers, 0x99};
    // One device element more makes the status and threshold pages 32 bytes long where the
    // configuration implies 28.
    const Enclosure longer{{{1, 3}, {4, 1}}};
    struct Case {
        const char* what;
        size_t page;  // 0 configuration, 1 enclosure status, 2 threshold in, 3 array status
        Bytes head, whole;
        Codes codes;
    };
    // Takes the page by value, so the shared configuration and status pages stay intact for the
    // other cases.
    auto with = [](Bytes page, size_t at, uint8_t value) {
        page[at] = value;
        return page;
    };
    const Bytes config = ConfigPage(enclosure);
    const Bytes status = StatusPage(0x02, enclosure);
    // Each row spoils one thing and expects one code, which tells the check that found it. A wrong
    // code or length can sit in the head or in the whole page and is reported differently; a wrong
    // generation shows up only in the whole page, because the head ends before it.
    const Case cases[] = {
        {"configuration head of another page", 0, with(Head(config), 0, 0x07), config, {121}},
        {"configuration of another page", 0, Head(config), with(config, 0, 0x07), {141}},
        {"configuration length changed", 0, Head(config), with(config, 3, config[3] - 4), {142}},
        {"status head of another page", 1, with(Head(status), 0, 0x05), status, {517}},
        {"status longer than the configuration says", 1, Head(StatusPage(2, longer)), StatusPage(2, longer), {520}},
        {"status of another page", 1, Head(status), with(status, 0, 0x05), {538}},
        {"status length changed", 1, Head(status), with(status, 3, 0), {539}},
        {"status of another generation", 1, Head(status), StatusPage(2, otherGeneration), {541}},
        {"threshold of another generation", 2, Head(StatusPage(5, enclosure)), StatusPage(5, otherGeneration), {994}},
        {"threshold length", 2, Head(StatusPage(5, longer)), StatusPage(5, longer), {973}},
        {"array status of another generation",
         3,
         Head(StatusPage(6, enclosure)),
         StatusPage(6, otherGeneration),
         {1163}},
        {"array status head of another page",
         3,
         with(Head(StatusPage(6, enclosure)), 0, 2),
         StatusPage(6, enclosure),
         {1139}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SesInfo fresh;
        const Bytes pages[] = {config, status, StatusPage(5, enclosure), StatusPage(6, enclosure)};
        for (size_t i = 0; i < 4; ++i) {
            // The spoiled page replaces its regular counterpart; the other three stay consistent,
            // so a second code would mean that one fault had spread.
            Answer(i == c.page ? c.head : Head(pages[i]));
            Answer(i == c.page ? c.whole : pages[i]);
        }
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(fresh.Load(0x108), 0u);
        EXPECT_EQ(DiagnosticCodes(::testing::internal::GetCapturedStderr()), c.codes);
        // The last page has data, so the load went on to the end despite the report.
        EXPECT_TRUE(fresh.arrayStatus.HasData());
        // The element is still found where the configuration puts it, and reading it adds no
        // diagnostic.
        EXPECT_EQ(CodesOf([&] { EXPECT_EQ(fresh.enclosureStatus.SlotAddress(0, 1), 1); }), Codes{});
    }
}

TEST_F(SesInfoTest, TheDefaultEnclosuresCapturedPagesDecode) {
    const vrxtest::HexSections pages = vrxtest::ReadHexCapture("ses_processor.hex");
    for (const char* page : {"configuration page (01h)", "enclosure status page (02h)", "threshold in page (05h)",
                             "array status page (06h)"})
        Serve(pages.at(page));
    // The captured pages agree with one another: no diagnostic.
    EXPECT_EQ(Load(), Codes{});

    const SesConfigPage& config = ses.config;
    ASSERT_EQ(config.NumTypes(), 6);
    const std::pair<uint8_t, uint8_t> headers[] = {{kSesDeviceElement, 6},   {kSesPowerSupplyElement, 2},
                                                   {kSesCoolingElement, 3},  {kSesTemperatureElement, 2},
                                                   {kSesDoorLockElement, 1}, {kSesAlarmElement, 1}};
    for (uint8_t t = 0; t < 6; ++t) {
        EXPECT_EQ(config.ElementType(t), headers[t].first) << int{t};
        EXPECT_EQ(config.NumPossible(t), headers[t].second) << int{t};
    }
    EXPECT_EQ(config.Generation(), 1u);
    EXPECT_EQ(config.LogicalId(), 0x000000005000C608u);
    // The product id fills these 16 bytes completely, leaving no room for a terminator; that is
    // why the strings below are built with explicit lengths.
    char text[16];
    ASSERT_TRUE(config.ProductId(text, sizeof text));
    EXPECT_EQ(std::string(text, 16), "SES BACKPLANE   ");
    ASSERT_TRUE(config.RevisionLevel(text, sizeof text));
    EXPECT_EQ(std::string(text, 4), "1.10");

    const SesEnclosureStatusPage& status = ses.enclosureStatus;
    EXPECT_EQ(status.bytes().size(), status.ExpectedLength());
    for (uint8_t e = 0; e < 6; ++e) {
        EXPECT_EQ(status.SlotAddress(0, e), e);
        EXPECT_EQ(status.StatusCode(0, e), e < 4 ? 0x01 : 0x05) << "slot " << int{e};
        EXPECT_EQ(ses.arrayStatus.bytes().U8(ses.arrayStatus.Element(0, e) + 1), e < 4 ? 0x80 : 0x00);
    }
    EXPECT_EQ(status.StatusCode(2, 2), 0x03);  // the third fan is critical
    // A temperature is the reading byte minus 20, so 27 comes from a raw 47.
    EXPECT_EQ(status.Temperature(3, 0), 27);
    EXPECT_EQ(status.Temperature(3, 1), 34);
}

TEST_F(SesInfoTest, TheDiagnosticLineNamesTheBuildTimeAndTheCode) {
    ::testing::internal::CaptureStderr();
    SesCorruptReport(541);
    char expected[64];
    // The expected text uses the same BuildTime() as the report, so the test holds for any build.
    std::snprintf(expected, sizeof expected, "vrxenjin ERROR: SES info corrupt at %08x, 541.\n", BuildTime());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), expected);
}

TEST_F(SesInfoTest, BadIndicesAreReportedAndReadOnlyInsideThePage) {
    Enclosure enclosure{{{1, 4}, {2, 2}, {4, 2}, {5, 0}}};
    enclosure.element = [](size_t t, size_t e) {
        // Header 2 is the temperature header: its readings are 0 and 45, which decode to -20 and
        // 25.
        const uint8_t reading = t == 2 ? (e == 0 ? 0 : 45) : 0x40;
        return std::array<uint8_t, 4>{0x02, static_cast<uint8_t>(0x10 + e), reading, 0x00};
    };
    ServeAll(enclosure);
    ASSERT_EQ(Load(), Codes{});
    const SesEnclosureStatusPage& status = ses.enclosureStatus;

    // A reading of 0 is reported with 750 but still converted.
    EXPECT_EQ(CodesOf([&] { EXPECT_EQ(status.Temperature(2, 0), -20); }), Codes{750});
    EXPECT_EQ(CodesOf([&] { EXPECT_EQ(status.Temperature(2, 1), 25); }), Codes{});
    // Header 1 holds power supplies, so asking it for a temperature or a slot address is reported
    // as the wrong element type.
    EXPECT_EQ(CodesOf([&] { status.Temperature(1, 0); }), (Codes{747}));
    EXPECT_EQ(CodesOf([&] { status.SlotAddress(1, 0); }), Codes{632});
    // Element (0, 4) is the overall element of header 1: reported, read where it lies.
    EXPECT_EQ(CodesOf([&] { EXPECT_EQ(status.StatusCode(0, 4), 0); }), (Codes{615, 569}));
    // Starts as true so that the check below proves Element cleared it.
    bool inRange = true;
    EXPECT_EQ(CodesOf([&] { status.Element(6, 0, &inRange); }), (Codes{568, 556, 222, 222}));
    EXPECT_FALSE(inRange);
    // Positions past the page read as 0 however far they are.
    EXPECT_EQ(CodesOf([&] { EXPECT_EQ(status.SlotAddress(0, 255), 0); }), (Codes{633, 569}));
    EXPECT_EQ(CodesOf([&] { EXPECT_EQ(ses.config.NumPossible(200), 0); }), Codes{222});

    char out[16] = "untouched";
    // The vendor id needs 8 bytes of room. With 7, or with a null buffer, the call fails before
    // writing anything, which the unchanged text confirms.
    EXPECT_FALSE(ses.config.VendorId(out, 7));
    EXPECT_FALSE(ses.config.VendorId(nullptr, 8));
    EXPECT_STREQ(out, "untouched");
    // Four bytes are just enough for the revision, so no space for a terminator is required.
    EXPECT_TRUE(ses.config.RevisionLevel(out, 4));
    EXPECT_EQ(std::string(out, 4), "1.23");
}

TEST_F(SesInfoTest, MissingAndShortPagesYieldZeroes) {
    const Enclosure enclosure{{{1, 4}, {4, 2}}};
    Bytes shortStatus(12, 0);  // the head and one element of the 32 bytes the configuration implies
    PutHead(shortStatus, 0x02, enclosure.generation);
    // This byte belongs to header 0's overall element. It is not zero, so a read clamped back into
    // the page instead of yielding 0 would be noticed.
    shortStatus[9] = 0x33;
    Serve(ConfigPage(enclosure));
    Serve(shortStatus);
    Serve(StatusPage(5, enclosure));
    Answer({}, 0x80000001);  // no array status page
    // The page is 12 bytes long where 8 + 20 + 12 = 40 are expected. That mismatch is the one
    // thing reported; the refused array status page prints nothing during the load.
    EXPECT_EQ(Load(), Codes{520});
    EXPECT_EQ(ses.enclosureStatus.bytes().size(), 12u);

    // The index is valid, so nothing is printed although byte 24 lies beyond the page. The
    // temperature below also reads 0, but there the zero reading itself is reported.
    EXPECT_EQ(CodesOf([&] { EXPECT_EQ(ses.enclosureStatus.SlotAddress(0, 3), 0); }), Codes{});
    EXPECT_EQ(CodesOf([&] { EXPECT_EQ(ses.enclosureStatus.Temperature(1, 1), -20); }), Codes{750});
    EXPECT_EQ(CodesOf([&] { EXPECT_EQ(ses.arrayStatus.bytes().U8(ses.arrayStatus.Element(0, 1) + 1), 0); }),
              (Codes{1190, 1177}));
    EXPECT_EQ(CodesOf([&] { ses.arrayStatus.Generation(); }), Codes{1174});

    // Never loaded, so even the configuration is missing: counts come back as 0 and each access is
    // reported.
    SesInfo empty;
    EXPECT_EQ(CodesOf([&] { EXPECT_EQ(empty.config.NumTypes(), 0); }), Codes{158});
    EXPECT_EQ(CodesOf([&] { empty.config.ElementType(0); }), (Codes{215, 160}));
    EXPECT_EQ(CodesOf([&] { empty.enclosureStatus.OverallElement(0); }), (Codes{555}));
}

// Quiet, the model prints nothing and answers as it does aloud (MissingAndShortPagesYieldZeroes).
TEST_F(SesInfoTest, QuietChecksPrintNothingAndAnswerAsAloud) {
    // The setting is global, not part of a SesInfo. Clearing it in the destructor also covers an
    // early return, so later tests that expect diagnostics still get them.
    struct Quiet {
        Quiet() { SetSesQuiet(true); }
        ~Quiet() { SetSesQuiet(false); }
    } quiet;
    const Enclosure enclosure{{{1, 4}, {4, 2}}};
    Bytes shortStatus(12, 0);
    PutHead(shortStatus, 0x02, enclosure.generation);
    Serve(ConfigPage(enclosure));
    Serve(shortStatus);
    Serve(StatusPage(5, enclosure));
    Answer({}, 0x80000001);
    EXPECT_EQ(Load(), Codes{});
    EXPECT_EQ(ses.enclosureStatus.bytes().size(), 12u);
    EXPECT_EQ(CodesOf([&] { EXPECT_EQ(ses.enclosureStatus.Temperature(1, 1), -20); }), Codes{});
    // The same calls print 750 and 222 when the checks are aloud; the returned values must not
    // change.
    EXPECT_EQ(CodesOf([&] { EXPECT_EQ(ses.config.NumPossible(200), 0); }), Codes{});
}

TEST(BuildTimeTest, DateTextsConvertAsLocalTime) {
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int month = 0; month < 12; ++month) {
        SCOPED_TRACE(months[month]);
        std::tm expected{};
        expected.tm_year = 2026 - 1900;
        expected.tm_mon = month;
        expected.tm_mday = 5;
        expected.tm_hour = 16;
        expected.tm_min = 13;
        expected.tm_sec = 22;
        // Lets mktime work out daylight saving time for the month, which a fixed 0 would get wrong
        // in zones that observe it.
        expected.tm_isdst = -1;
        // The day is padded to two columns, hence the double blank. The weekday stays Sat for all
        // twelve months, so it must not influence the result.
        const std::string text = std::string("Sat ") + months[month] + "  5 16:13:22 2026";
        EXPECT_EQ(TimeOfDateText(text), static_cast<uint32_t>(std::mktime(&expected)));
    }
    // Letters no month has give month index -1; a short text reads as blanks. Neither reads
    // outside the table or the text.
    std::tm unknownMonth{};
    unknownMonth.tm_year = 2026 - 1900;
    // mktime normalizes month -1 of 2026 to December 2025, so an unknown month still gives a
    // defined time.
    unknownMonth.tm_mon = -1;
    unknownMonth.tm_mday = 5;
    unknownMonth.tm_isdst = -1;
    EXPECT_EQ(TimeOfDateText("Sat Zzz  5 00:00:00 2026"), static_cast<uint32_t>(std::mktime(&unknownMonth)));
    TimeOfDateText("Sat");
    EXPECT_NE(BuildTime(), 0u);
}

}  // namespace
}  // namespace vrx::test
