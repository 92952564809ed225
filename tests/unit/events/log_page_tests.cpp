// The event log page walk: which records a page holds, its used length, and what is delivered.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "log_page.h"

namespace vrx {
namespace {

using Bytes = std::vector<uint8_t>;

// Only type and length have no default, so {5, 16} gives a record of category 0 whose 16 payload
// bytes are all 0xA5.
struct Record {
    uint16_t type;
    uint8_t length;
    uint8_t category = 0;
    uint8_t headerByte = 0;
    uint8_t fill = 0xA5;
};

// A record: header word (type, category), header byte 2, len, then len payload bytes.
void Append(Bytes& page, const Record& r) {
    // The type takes the low 12 bits and the category the 4 above them: type 29 with category 3
    // gives 0x301D. A type above 4095 would spill into the category.
    const uint16_t header = static_cast<uint16_t>(r.type | (r.category << 12));
    // The header word goes in low byte first. The length byte counts the payload alone, so a
    // record takes length + 4 bytes of the page.
    page.insert(page.end(), {static_cast<uint8_t>(header), static_cast<uint8_t>(header >> 8), r.headerByte, r.length});
    page.insert(page.end(), r.length, r.fill);
}

// A page whose record area length is the records' size unless `area` says otherwise.
Bytes Page(const std::vector<Record>& records, int area = -1) {
    // The page header is four bytes. Bytes 2 and 3 receive the area length below, and the first
    // two stay zero.
    Bytes page = {0, 0, 0, 0};
    for (const Record& r : records) Append(page, r);
    // The area length leaves out the page header itself. An explicit area is written as given,
    // even when it disagrees with the records, which lets a test build an inconsistent page.
    const size_t length = area < 0 ? page.size() - 4 : static_cast<size_t>(area);
    page[2] = static_cast<uint8_t>(length);
    page[3] = static_cast<uint8_t>(length >> 8);
    return page;
}

// Writes low byte first over bytes that must already exist; the vector is not grown.
void PutU32(Bytes& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// What one walk produced: the types in delivery order, and the read state as the walk left it.
struct Delivery {
    std::vector<uint16_t> types;
    ReadState state;
};

// The callback returns true for every record, so a walk that ends early here was ended by the
// page's contents and not by the receiver.
Delivery Deliver(const Bytes& bytes) {
    Delivery d;
    DeliverRecords(LogPage(ByteView(bytes.data(), bytes.size())), d.state, [&](const LogRecord& r) {
        d.types.push_back(r.type);
        return true;
    });
    return d;
}

uint32_t Used(const Bytes& bytes) { return LogPage(ByteView(bytes.data(), bytes.size())).usedLength(); }

TEST(LogPageTest, WorkedPageDeliversTwoRecordsAndTakesTheStopFromTheEndMarker) {
    Bytes page = Page({{5, 16}, {1, 8}, {7, 12}});
    // The marker follows the 4-byte page header and the first record's 4 + 16 bytes; its own
    // header takes 4 more, so the value lands at offset 32. The bytes around it keep the 0xA5
    // fill, so a stop read from another place would not be 200.
    PutU32(page, 4 + 20 + 4 + 4, 200);  // payload offset 4 of the end marker
    EXPECT_EQ(LogPage(ByteView(page.data(), page.size())).recordAreaLength(), 48);
    EXPECT_EQ(Used(page), 48u);
    const Delivery d = Deliver(page);
    // The marker itself is not delivered, yet the record behind it is.
    EXPECT_EQ(d.types, (std::vector<uint16_t>{5, 7}));
    EXPECT_TRUE(d.state.go);
    EXPECT_EQ(d.state.stop, 200u);
}

// The rows sit on both sides of each limit: type 5 is accepted from 4 to 128 bytes, while type 29
// may reach 255. Types 97, 120 and 4095 are passed over even at lengths that are malformed for
// type 5, and types 15 and 86 are withheld only when their length is acceptable.
TEST(LogPageTest, RecordActionsByTypeAndLength) {
    struct Case {
        uint16_t type;
        uint8_t length;
        RecordAction action;
    } cases[] = {
        {5, 4, RecordAction::Deliver},      {5, 128, RecordAction::Deliver},    {5, 3, RecordAction::Malformed},
        {5, 129, RecordAction::Malformed},  {29, 255, RecordAction::Deliver},   {29, 3, RecordAction::Malformed},
        {30, 200, RecordAction::Malformed}, {0, 4, RecordAction::Deliver},      {96, 200, RecordAction::Malformed},
        {97, 0, RecordAction::PassOver},    {120, 2, RecordAction::PassOver},   {4095, 255, RecordAction::PassOver},
        {1, 8, RecordAction::EndMarker},    {1, 2, RecordAction::Malformed},    {15, 4, RecordAction::Withhold},
        {15, 2, RecordAction::Malformed},   {86, 130, RecordAction::Malformed}, {86, 10, RecordAction::Withhold},
    };
    for (const Case& c : cases) {
        LogRecord record;
        record.type = c.type;
        record.length = c.length;
        // The length is widened to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(ActionFor(record), c.action) << "type " << c.type << " len " << int{c.length};
    }
}

TEST(LogPageTest, MalformedRecordEndsTheDeliveryButNotThePagesLength) {
    const Bytes page = Page({{5, 8}, {30, 200}, {7, 8}});
    // Each term is payload plus 4 header bytes. The type 30 record is too long to deliver but
    // still counts with its full 204 bytes, as does the one after it.
    EXPECT_EQ(Used(page), 12u + 204 + 12);
    const Delivery d = Deliver(page);
    EXPECT_EQ(d.types, (std::vector<uint16_t>{5}));
    EXPECT_FALSE(d.state.go);
}

TEST(LogPageTest, LongVendorRecordAndPassedOverTypesKeepTheReadGoing) {
    const Delivery d = Deliver(Page({{29, 200}, {120, 2}, {15, 4}, {86, 4}, {7, 4}}));
    EXPECT_EQ(d.types, (std::vector<uint16_t>{29, 7}));
    EXPECT_TRUE(d.state.go);
}

TEST(LogPageTest, HousekeepingRecordsUseNoRoomAndAreDeliveredOnlyBeforeTheLastCountedOne) {
    // Category 15 marks the housekeeping records. Types 6 and 7 take 8 bytes each, which makes 16.
    // Type 5 lies before type 7, the last counted record, and is delivered; type 9 lies after it
    // and is not.
    const Bytes page = Page({{6, 4}, {5, 8, 15}, {7, 4}, {9, 4, 15}});
    EXPECT_EQ(Used(page), 16u);
    EXPECT_EQ(Deliver(page).types, (std::vector<uint16_t>{6, 5, 7}));
}

// A record is taken only if it fits entirely. With an area of 12, the second 8-byte record would
// end at 16, so 8 bytes are used; an area of 11 cannot hold even one 12-byte record.
TEST(LogPageTest, RecordsOutsideTheAreaOrTheReturnedBytesAreNotTaken) {
    struct Case {
        const char* what;
        Bytes page;
        uint32_t used;
        std::vector<uint16_t> delivered;
    } cases[] = {
        {"area shorter than the records", Page({{5, 4}, {7, 4}}, 12), 8, {5}},
        {"first record beyond the area", Page({{5, 8}}, 11), 0, {}},
        {"empty area", Page({}, 0), 0, {}},
        {"area longer than the reply", Page({{5, 4}, {7, 4}}, 4000), 16, {5, 7}},
        {"reply shorter than its header", Bytes{0, 0, 40}, 0, {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Used(c.page), c.used);
        EXPECT_EQ(Deliver(c.page).types, c.delivered);
    }
    // A record running past the returned bytes ends the walk.
    Bytes cut = Page({{5, 4}, {7, 40}});
    // The area length still says 52, but only 51 record bytes remain, so the second record lacks
    // its last byte.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(Used(cut), 8u);
    EXPECT_EQ(Deliver(cut).types, (std::vector<uint16_t>{5}));
}

TEST(LogPageTest, RawEventCarriesTheTagsLowByteAndTheWholeRecord) {
    const Bytes page = Page({{29, 200, 3, 0x7E, 0x5A}});
    const LogPage logPage(ByteView(page.data(), page.size()));
    RawEventBytes storage;
    std::vector<uint8_t> raw;
    logPage.ForEachRecord([&](const LogRecord& r) {
        const auto bytes = BuildRawEvent(300, r, storage);
        raw.assign(bytes.begin(), bytes.end());
        return true;
    });
    // Five header bytes plus 200 of payload. This must be an ASSERT, since the indexing below
    // would read out of bounds in a shorter vector.
    ASSERT_EQ(raw.size(), 205u);
    // Tag 300 is 0x12C, and its low byte 0x2C is 44. The category stands in a byte of its own
    // here, not in the upper bits of a header word as on the page.
    EXPECT_EQ((Bytes{raw.begin(), raw.begin() + 5}), (Bytes{44, 29, 3, 0x7E, 200}));
    EXPECT_EQ(raw[5], 0x5A);
    EXPECT_EQ(raw[204], 0x5A);
}

}  // namespace
}  // namespace vrx
