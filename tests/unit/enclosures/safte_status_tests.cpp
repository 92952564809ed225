// The SAF-TE status query against a scripted engine: the six exchanges, the counts taken from the
// configuration buffer, the byte-order turns, and the steps that may fail.
#include "hex_capture.h"
#include "safte_status.h"
#include "scripted_engine.h"

namespace vrx::test {
namespace {

constexpr EngineTag kTag = 0x109;
constexpr EngineStatus kRefused = 0x80000108;

// Builds the reply to the second exchange. Its counts decide how the query cuts up the later
// buffers, so each test chooses them to fit the replies it scripts.
Bytes Configuration(uint8_t fans, uint8_t supplies, uint8_t slots, uint8_t sensors) {
    Bytes configuration(319, 0);
    configuration[0] = fans;
    configuration[1] = supplies;
    configuration[2] = slots;
    configuration[3] = 1;  // door lock installed
    configuration[4] = sensors;
    configuration[5] = 1;  // alarm installed
    configuration[6] = 0x80;
    return configuration;
}

// The READ BUFFER command the query is expected to send. The allocation length is big-endian in
// bytes 7 and 8: 319 is 0x013F, sent as 01 3F. DataIn pads the nine bytes to twelve.
Bytes ReadBuffer(uint8_t buffer, uint16_t allocation) {
    return {0x3C, 0x01, buffer, 0, 0, 0, 0, static_cast<uint8_t>(allocation >> 8), static_cast<uint8_t>(allocation)};
}

class SafteQueryTest : public ScriptedEngineTest {
protected:
    bool Query() { return SafteQuery(status, inquiry, kTag); }

    // Both records outlive a Query call, so a test that queries repeatedly also sees whether old
    // values are cleared.
    SafteStatus status;
    SafteInquiry inquiry;
};

TEST_F(SafteQueryTest, SixExchangesFillTheRecordWithTheirCounts) {
    Bytes inquiryData(54, 0);
    inquiryData[36] = 0xAB;
    Answer(inquiryData);
    // Two fans, one supply, three slots and two sensors make the status reply 2 + 1 + 3 + 1 + 1 +
    // 2 = 10 bytes long; the two 0xEE bytes after it must not land in a field.
    Answer(Configuration(2, 1, 3, 2));
    // fans, supplies, slot ids, door lock, speaker, sensors, then bytes the query does not use
    Answer({0x01, 0x02, 0x03, 0x0A, 0x0B, 0x0C, 0x21, 0x22, 0x31, 0x32, 0xEE, 0xEE});
    Bytes usage(271, 0);
    // Two big-endian 32-bit counters: 00 00 01 02 is 258 for the power-on time, and bytes 4 to 7
    // give 9 power cycles.
    usage[2] = 0x01, usage[3] = 0x02, usage[7] = 0x09;
    Answer(usage);
    // One big-endian 16-bit count per slot: 01 00 is 256 and FF FE is 0xFFFE.
    Answer({0x01, 0x00, 0x00, 0x07, 0xFF, 0xFE});
    // Four bytes per slot, read little-endian unlike the counters: 1, 2, 3, 4 becomes 0x04030201.
    // Three slots use twelve bytes and the thirteenth is ignored.
    Answer({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0xEE});
    ASSERT_TRUE(Query());

    ASSERT_EQ(scriptedCalls.size(), 6u);
    // For the insertions the transfer length follows the slot count, 2 x 3 = 6, while the command
    // still asks for 510. The other requests use one number for both.
    const Bytes sent[] = {DataIn(54, {0x12, 0, 0, 0, 0x36}), DataIn(319, ReadBuffer(0, 319)),
                          DataIn(1024, ReadBuffer(1, 1024)), DataIn(271, ReadBuffer(2, 271)),
                          DataIn(6, ReadBuffer(3, 510)),     DataIn(1024, ReadBuffer(4, 1024))};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(scriptedCalls[i].input, sent[i]) << "exchange " << i;
        EXPECT_EQ(scriptedCalls[i].tag, kTag);
    }
    EXPECT_EQ(inquiry[36], 0xAB);
    EXPECT_EQ(status.fans[1], 0x02);
    EXPECT_EQ(status.powerSupplies[0], 0x03);
    EXPECT_EQ(status.slotIds[2], 0x0C);
    EXPECT_EQ(status.doorLock, 0x21);
    EXPECT_EQ(status.speaker, 0x22);
    EXPECT_EQ(status.temperatures[1], 0x32);
    // With two sensors configured the third entry stays zero; taking a byte too many would put
    // 0xEE here.
    EXPECT_EQ(status.temperatures[2], 0);
    EXPECT_EQ(status.PowerOnTime(), 258u);
    EXPECT_EQ(status.PowerCycles(), 9u);
    EXPECT_EQ(status.insertCounts[0], 256);
    EXPECT_EQ(status.insertCounts[1], 7);
    EXPECT_EQ(status.insertCounts[2], 0xFFFE);
    EXPECT_EQ(status.SlotState(0), 0x04030201u);
    EXPECT_EQ(status.SlotState(2), 0x0C0B0A09u);
    EXPECT_EQ(status.slotStates[3][0], 0);
}

TEST_F(SafteQueryTest, TheDefaultEnclosuresCapturedBuffersDecode) {
    const vrxtest::HexSections captured = vrxtest::ReadHexCapture("safte_processor.hex");
    for (const char* answer :
         {"inquiry", "buffer 00h: enclosure configuration", "buffer 01h: enclosure status",
          "buffer 02h: usage statistics", "buffer 03h: device insertions", "buffer 04h: slot status"})
        Answer(captured.at(answer));
    ASSERT_TRUE(Query());

    EXPECT_EQ(ByteView(inquiry).U32(safte::kEnclosureId), 0x5AF70109u);
    EXPECT_EQ(ByteView(inquiry).Text(safte::kEnclosureType, safte::kEnclosureTypeWidth), "SAF-TE");
    EXPECT_EQ(status.Count(safte::kFanCount), 2);
    EXPECT_EQ(status.Count(safte::kPowerSupplyCount), 2);
    EXPECT_EQ(status.Count(safte::kSlotCount), 3);
    EXPECT_EQ(status.Count(safte::kSensorCount), 3);
    EXPECT_EQ(status.Count(safte::kTemperatureFlags), safte::kCelsius);
    EXPECT_EQ(status.slotIds[2], 2);
    EXPECT_EQ(status.temperatures[0], 0x1F);
    EXPECT_EQ(status.temperatures[2], 0x1D);
    EXPECT_EQ(status.PowerOnTime(), 525600u);
    EXPECT_EQ(status.PowerCycles(), 42u);
    EXPECT_EQ(status.insertCounts[0], 3);
    EXPECT_EQ(status.insertCounts[2], 2);
    for (size_t slot = 0; slot < 3; ++slot) EXPECT_EQ(status.SlotState(slot), 5u) << slot;
}

TEST_F(SafteQueryTest, AnEmptyEnclosureTakesOnlyItsDoorAndSpeakerBytes) {
    Answer(Bytes(54, 0));
    Answer(Configuration(0, 0, 0, 0));
    Answer({0x05, 0x06, 0x07});
    Answer(Bytes(271, 0));
    Answer({0x11, 0x22});
    Answer({0x33, 0x44, 0x55, 0x66});
    ASSERT_TRUE(Query());
    // With no fans, supplies or slots before them, the door lock and speaker move up to bytes 0
    // and 1.
    EXPECT_EQ(status.doorLock, 0x05);
    EXPECT_EQ(status.speaker, 0x06);
    // The insertions exchange is still sent with a length of zero, which keeps the slot status as
    // the sixth exchange.
    EXPECT_EQ(scriptedCalls[4].input, DataIn(0, ReadBuffer(3, 510)));
    EXPECT_EQ(status.insertCounts[0], 0);
    EXPECT_EQ(status.SlotState(0), 0u);
}

TEST_F(SafteQueryTest, RefusedBuffersLeaveTheirFieldsZero) {
    struct Case {
        const char* what;
        size_t refused;  // exchange index
        bool result;
        size_t exchanges;
    } cases[] = {
        {"INQUIRY", 0, false, 1},         {"configuration", 1, false, 2}, {"enclosure status", 2, true, 6},
        {"usage statistics", 3, true, 6}, {"insertions", 4, true, 6},     {"slot status", 5, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scriptedCalls.clear();
        // The first two cases stop early and leave answers in the script; without this they would
        // be served to the next case.
        scriptedAnswers.clear();
        const Bytes replies[] = {Bytes(54, 0x41), Configuration(1, 1, 1, 1),
                                 Bytes(8, 0x42),  Bytes(271, 0x43),
                                 Bytes(2, 0x44),  Bytes(4, 0x45)};
        // The refused exchange still delivers its bytes, so the checks below show that a failing
        // status makes the query discard them.
        for (size_t i = 0; i < 6; ++i) Answer(replies[i], i == c.refused ? kRefused : 0);
        // A leftover from an earlier query. It must be gone even when INQUIRY is refused, so the
        // record has to be cleared before the first exchange can end the query.
        status.doorLock = 0x77;
        EXPECT_EQ(Query(), c.result);
        EXPECT_EQ(scriptedCalls.size(), c.exchanges);
        // A buffer's fields stay zero when it is refused or the query ended before it.
        const auto zero = [&](size_t exchange) { return c.refused == exchange || c.refused < 2; };
        EXPECT_EQ(inquiry[0], c.refused == 0 ? 0 : 0x41);
        EXPECT_EQ(status.fans[0], zero(2) ? 0 : 0x42);
        EXPECT_EQ(status.doorLock, zero(2) ? 0 : 0x42);
        EXPECT_EQ(status.PowerOnTime(), zero(3) ? 0u : 0x43434343u);
        EXPECT_EQ(status.insertCounts[0], zero(4) ? 0 : 0x4444);
        EXPECT_EQ(status.SlotState(0), zero(5) ? 0u : 0x45454545u);
    }
}

}  // namespace
}  // namespace vrx::test
