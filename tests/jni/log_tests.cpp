// nReadLog through the JVM and the simulator: pages read from the cursor, records delivered as raw
// events, the stop position, the early returns, and pages whose lengths do not hold together.
#include "event_test.h"

namespace vrxtest {
namespace {

// One log record as the tests describe it. In a page the type and the category share a 16-bit
// word, so a type must stay below 1000h or it runs into the category's four bits.
struct Record {
    uint16_t type;
    uint8_t length;
    uint8_t category = 0;
    uint8_t headerByte = 0x33;
};

// A record whose payload bytes count up from the record's type; `stop` goes to payload offset 4.
void Append(Bytes& page, const Record& r, uint32_t stop = 0) {
    // Low byte first: type 5 in category 15 gives F005h, so with the default header byte and a
    // length of 4 the record starts 05 F0 33 04.
    const uint16_t header = static_cast<uint16_t>(r.type | (r.category << 12));
    page.insert(page.end(), {static_cast<uint8_t>(header), static_cast<uint8_t>(header >> 8), r.headerByte, r.length});
    const size_t payload = page.size();
    for (uint8_t i = 0; i < r.length; ++i) page.push_back(static_cast<uint8_t>(r.type + i));
    // A type 1 record too short for payload offsets 4 to 7 keeps its counting bytes, and other
    // types ignore `stop`, so Page can hand the same value to each record.
    if (r.type == 1 && r.length >= 8) {
        const Bytes value = Le32(stop);
        std::copy(value.begin(), value.end(), page.begin() + static_cast<std::ptrdiff_t>(payload + 4));
    }
}

// Puts the four-byte page header before the records, with the length of the record area in its
// bytes 2 and 3, low byte first. A negative `area` takes the real length; zero or more is stated
// as it is, so a test can claim another length than the page holds.
Bytes Page(const std::vector<Record>& records, uint32_t stop = 0, int area = -1) {
    Bytes page = {0, 0, 0, 0};
    for (const Record& r : records) Append(page, r, stop);
    const size_t length = area < 0 ? page.size() - 4 : static_cast<size_t>(area);
    page[2] = static_cast<uint8_t>(length);
    page[3] = static_cast<uint8_t>(length >> 8);
    return page;
}

// The raw event of a record as the Java side receives it.
Bytes Raw(uint8_t tagByte, const Record& r) {
    // Here the category has a byte of its own and the type keeps only its low byte, so the four
    // header bytes of the page become five.
    Bytes raw = {tagByte, static_cast<uint8_t>(r.type), r.category, r.headerByte, r.length};
    for (uint8_t i = 0; i < r.length; ++i) raw.push_back(static_cast<uint8_t>(r.type + i));
    return raw;
}

class LogTest : public EventTest {
protected:
    jlong ReadLog(jint tag, jlong position) { return proc().Long("nReadLog", "(IJII)J", tag, position, 0, 0); }
    void ServePage(jint tag, const Bytes& page) const {
        sim().RawReply(msg::kReadLog, static_cast<uint32_t>(tag), page);
    }
    // The input of each page request in order: the position asked for, as four little-endian
    // bytes. It shows how many pages were requested and from where.
    static std::vector<Bytes> Cursors() {
        std::vector<Bytes> cursors;
        for (const EngineCall& call : sim().CallsOf(msg::kReadLog)) cursors.push_back(call.input);
        return cursors;
    }
    static size_t DoneCount() { return sim().CallsOf(msg::kReadLogDone).size(); }
};

// The first page's records take 20, 12 and 16 bytes, so the next request starts at 48. The second
// page adds 76 twice and reaches 200, the stop named by the type 1 record, so no third request
// follows. The record after the type 1 one is still delivered.
TEST_F(LogTest, WorkedPageThenTheNextPageUpToTheStop) {
    ServePage(kController0, Page({{5, 16}, {1, 8}, {7, 12}}, 200));
    ServePage(kController0, Page({{9, 72}, {10, 72}}));
    EXPECT_EQ(ReadLog(kController0, 0), 200);
    EXPECT_EQ(Cursors(), (std::vector<Bytes>{Le32(0), Le32(48)}));
    EXPECT_EQ(RawEvents(), (std::vector<Bytes>{Raw(0, {5, 16}), Raw(0, {7, 12}), Raw(0, {9, 72}), Raw(0, {10, 72})}));
    const auto done = sim().CallsOf(msg::kReadLogDone);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].tag, 256u);
    EXPECT_TRUE(done[0].input.empty());
}

// A counted record takes its payload plus 4 header bytes, delivered or not: the first case ends at
// 204 + 204 + 8 = 416, though types 30 and 7 are not handed over. A category 15 record adds
// nothing, so that case goes from 10 over 8 and 12 to 30. The two pages without a counted record
// end the read with no closing message.
TEST_F(LogTest, PageContentsDecideWhatIsDeliveredAndWhereTheReadEnds) {
    struct Case {
        const char* what;
        jlong from;
        Bytes page;
        jlong result;
        std::vector<Bytes> delivered;
        size_t done;
    } cases[] = {
        {"a type 29 record of len 200 is delivered whole, a type 30 one ends the read",
         0,
         Page({{29, 200}, {30, 200}, {7, 4}}),
         416,
         {Raw(0, {29, 200})},
         1},
        {"a type 120 record of len 2 is passed over", 0, Page({{120, 2}, {1, 8}, {7, 4}}, 26), 26, {Raw(0, {7, 4})}, 1},
        {"category 15 before the last counted record is delivered and takes no room",
         10,
         Page({{5, 4, 15}, {6, 4}, {1, 8}}, 30),
         30,
         {Raw(0, {5, 4, 15}), Raw(0, {6, 4})},
         1},
        {"withheld types", 0, Page({{15, 4}, {86, 4}, {1, 8}}, 28), 28, {}, 1},
        {"an empty record area gives 0", 100, Page({}), 0, {}, 0},
        {"a page of housekeeping alone keeps the position", 100, Page({{5, 4, 15}}), 100, {}, 0},
        {"a record area longer than the reply", 0, Page({{5, 4}, {1, 8}}, 20, 4000), 20, {Raw(0, {5, 4})}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearEvents(proc().get());
        sim().ClearLog();
        ServePage(kController0, c.page);
        EXPECT_EQ(ReadLog(kController0, c.from), c.result);
        EXPECT_EQ(RawEvents(), c.delivered);
        EXPECT_EQ(DoneCount(), c.done);
    }
}

// The cut page has 56 bytes, so the second record, at byte 12, has 40 of its 100 payload bytes.
// The position moves past the first record alone, 4 + 4 = 8, and the next request starts there.
TEST_F(LogTest, ARecordRunningPastTheReplyIsNotRead) {
    Bytes page = Page({{5, 4}, {7, 100}}, 0, 108);
    page.resize(page.size() - 60);  // the engine returned less than L and the record say
    ServePage(kController0, page);
    sim().AddFault("message=101 count=1");  // the next page
    EXPECT_EQ(ReadLog(kController0, 0), 8);
    EXPECT_EQ(RawEvents(), (std::vector<Bytes>{Raw(0, {5, 4})}));
    EXPECT_EQ(Cursors(), (std::vector<Bytes>{Le32(0), Le32(8)}));
    EXPECT_EQ(DoneCount(), 0u);
}

// From FFFFFFFFh up no page is asked for, yet the closing message is sent once and the position
// comes back unchanged.
TEST_F(LogTest, StartingPositionsAtOrBeyondTheStopReadNothing) {
    const jlong positions[] = {0xFFFFFFFFLL, 0x100000000LL, 0x7FFFFFFFFFFFFFFFLL};
    for (const jlong position : positions) {
        SCOPED_TRACE(position);
        sim().ClearLog();
        EXPECT_EQ(ReadLog(kController0, position), position);
        EXPECT_TRUE(Cursors().empty());
        EXPECT_EQ(DoneCount(), 1u);
    }
    // A negative position reads, from its low 32 bits.
    sim().ClearLog();
    sim().AddFault("message=101 count=1");
    EXPECT_EQ(ReadLog(kController0, -5), -5);
    EXPECT_EQ(Cursors(), (std::vector<Bytes>{Le32(0xFFFFFFFB)}));
}

// 300 is 12Ch, whose low byte 2Ch is 44.
TEST_F(LogTest, RawEventsCarryTheTagsLowByte) {
    sim().RawReply(msg::kReadLog, 300, Page({{5, 4}, {1, 8}}, 20));
    EXPECT_EQ(ReadLog(300, 0), 20);
    EXPECT_EQ(RawEvents(), (std::vector<Bytes>{Raw(44, {5, 4})}));
}

TEST_F(LogTest, ManyRecordsDoNotPileUpLocalReferences) {
    std::vector<Record> records(100, Record{6, 4});
    records.push_back({1, 8});
    ServePage(kController0, Page(records, 812));
    EXPECT_EQ(ReadLog(kController0, 0), 812);
    EXPECT_EQ(RawEvents().size(), 100u);
}

// The application's exception ends the read at once, as the poll's callbacks' do: no further record
// or page is handed over, the read is closed, and the exception reaches the caller.
TEST_F(LogTest, ACallbackExceptionEndsTheReadAndStaysPending) {
    AllowEventCallbacks(1);
    Proc host("vrxtest/ThrowingEventProc");
    ServePage(kController0, Page({{5, 4}, {6, 4}, {7, 4}, {8, 4}}));  // no end marker: a next page would follow
    // The result is still the starting position, although two records had been handed over when
    // the exception came.
    EXPECT_EQ(host.Long("nReadLog", "(IJII)J", kController0, jlong{0}, 0, 0), 0);
    EXPECT_TRUE(TakeException("java/lang/IllegalStateException"));
    EXPECT_EQ(RawEvents(host.get()), (std::vector<Bytes>{Raw(0, {5, 4}), Raw(0, {6, 4})}));  // the second threw
    EXPECT_EQ(Cursors(), (std::vector<Bytes>{Le32(0)}));
    EXPECT_EQ(DoneCount(), 1u);
}

// A failed page request ends the read without the closing message, unlike a callback exception or
// a start beyond the stop.
TEST_F(LogTest, ReadFailuresReturnThePositionReached) {
    sim().AddFault("message=101 count=1");
    EXPECT_EQ(ReadLog(kController0, 40), 40);
    EXPECT_EQ(DoneCount(), 0u);
}

TEST_F(LogTest, TheSimulatedLogReadsOnwardWithoutRepeats) {
    const jlong end = ReadLog(kController0, 0);
    const std::vector<Bytes> first = RawEvents();
    ASSERT_EQ(first.size(), 4u);  // the controller's configuration record and its three events
    EXPECT_EQ(first[0][1], 29);
    EXPECT_EQ(first[0].size(), 205u);
    EXPECT_EQ(DoneCount(), 1u);

    ClearEvents(proc().get());
    EXPECT_EQ(ReadLog(kController0, end), end);  // nothing new
    EXPECT_TRUE(RawEvents().empty());

    ASSERT_TRUE(proc().Bool("nFailDrive", "(II)Z", kScratchDisk, 0));
    const jlong next = ReadLog(kController0, end);
    EXPECT_GT(next, end);
    const std::vector<Bytes> events = RawEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0][1], 3);  // a device state record
    // The text follows the five raw header bytes and the first 12 payload bytes.
    const std::string text(events[0].begin() + 5 + 12, events[0].end());
    EXPECT_EQ(text, "Scratch disk failed");
}

}  // namespace
}  // namespace vrxtest
