// The SES and SAF-TE processors of the default scenario through the pass-through message: pages
// and buffers as a host reads them, and the commands that change what the next read shows.
#include "sim_fixture.h"

namespace simtest {
namespace {

// Transfer direction flags of the pass-through request: IN for commands that return data, OUT for
// those that send it.
constexpr uint16_t IN = 0x0080;
constexpr uint16_t OUT = 0x0040;

class SimEnclosureTest : public SimTest {
protected:
    // Sends RECEIVE DIAGNOSTIC RESULTS with the page code valid bit set. The allocation length is
    // big-endian in bytes 3 and 4, so 92 becomes 0x00, 0x5C.
    Reply page(uint8_t code, uint16_t allocation) {
        return scsi(SES_PROCESSOR, IN, allocation,
                    {0x1C, 0x01, code, static_cast<uint8_t>(allocation >> 8), static_cast<uint8_t>(allocation)});
    }
    // Sends READ BUFFER for one buffer ID. The transfer size stays at 1024 whatever the
    // allocation, so a shorter reply shows that the processor itself obeyed the allocation length
    // in the command.
    Reply readBuffer(uint8_t buffer, uint16_t allocation = 1024) {
        return scsi(
            SAFTE_PROCESSOR, IN, 1024,
            {0x3C, 0x01, buffer, 0, 0, 0, 0, static_cast<uint8_t>(allocation >> 8), static_cast<uint8_t>(allocation)});
    }
    // Pads the parameters with zeros to a fixed 63 bytes, so callers pass just the leading
    // operation bytes. The list is taken by value because it is resized here.
    Reply writeBuffer(Bytes parameters) {
        parameters.resize(63, 0);
        return send(MSG_SCSI_PASS_THRU, SAFTE_PROCESSOR,
                    scsiRequest(OUT, 63, {0x3B, 0x01, 0, 0, 0, 0, 0, 0, 0x40}, parameters));
    }
    // Loads a scenario and connects again, storing the new ID that send() uses. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void load(const std::string& json) {
        char error[256] = "";
        ASSERT_EQ(vrxsim_load_scenario_text(json.c_str(), error, sizeof error), 0) << error;
        engineId_ = connect();
    }
};

TEST_F(SimEnclosureTest, SesPagesAnswerTheirHeadFirstThenTheWholePage) {
    const std::pair<uint8_t, size_t> sizes[] = {{0x01, 72}, {0x02, 92}, {0x05, 92}, {0x06, 36}};
    for (const auto& [code, size] : sizes) {
        // Four bytes are enough for the page code and length, which is how a host learns the size
        // to ask for next.
        Reply head = page(code, 4);
        ASSERT_EQ(head.status, 0u) << int(code);
        ASSERT_EQ(head.bytes.size(), 4u);
        EXPECT_EQ(head.bytes[0], code);
        // The length field does not count the first four bytes: page 0x02 reports 88 for its 92
        // bytes.
        EXPECT_EQ(be16(head.bytes, 2) + 4, size);
        Reply whole = page(code, static_cast<uint16_t>(size));
        ASSERT_EQ(whole.bytes.size(), size);
        EXPECT_EQ(be16(whole.bytes, 4) << 16 | be16(whole.bytes, 6), 1u) << "generation";
    }
    const Bytes config = page(0x01, 72).bytes;
    EXPECT_EQ(config[10], 6);
    EXPECT_EQ(std::string(config.begin() + 20, config.begin() + 28), "VRXSIM  ");
    const Bytes headers(config.begin() + 48, config.end());
    // Each header is a type, an element count and two zeros. The counts 6, 2, 3, 2, 1 and 1 add up
    // to 15 elements. With one overall element per type, the status page is 8 + 4 * (6 + 15) = 92
    // bytes.
    EXPECT_EQ(headers, (Bytes{1, 6, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0, 4, 2, 0, 0, 5, 1, 0, 0, 6, 1, 0, 0}));

    const Bytes status = page(0x02, 92).bytes;
    // Slot 1 holds disk 258 at SCSI ID 1; slot 5 is empty.
    EXPECT_EQ(Bytes(status.begin() + 16, status.begin() + 20), (Bytes{1, 1, 0, 0}));
    // Slot n is at 12 + 4 * n: 8 bytes of page head, then the overall element of the slots, then
    // the slots from 0.
    EXPECT_EQ(status[12 + 4 * 5], 5);
    // Skips the head, 7 slot elements, 3 supply elements, 4 fan elements and the overall
    // temperature element, which gives 68. Byte 2 there holds the temperature plus 20, so 27 reads
    // as 47.
    EXPECT_EQ(status[8 + 4 * 7 + 4 * 3 + 4 * 4 + 4 + 2], 27 + 20) << "first temperature";
}

TEST_F(SimEnclosureTest, ATemperaturePastAThresholdIsFlaggedInItsStatusElement) {
    std::string json = vrxsim_default_scenario();
    const std::string given = "\"temperatures\": [ 27, 34 ]";
    ASSERT_NE(json.find(given), std::string::npos);
    // Two sensors become four, so the status page grows by 2 * 4 bytes from 92 to the 100
    // requested below.
    json.replace(json.find(given), given.size(), "\"temperatures\": [ 72, 60, 3, 55 ]");
    load(json);
    const Bytes status = page(0x02, 100).bytes;
    const size_t first = 8 + 4 * 7 + 4 * 3 + 4 * 4 + 4;  // after the slots, supplies and fans
    // status code, byte 3: over failure (critical), over warning, under warning, within (ok)
    const std::pair<uint8_t, uint8_t> wanted[] = {{2, 0x08}, {3, 0x04}, {3, 0x01}, {1, 0x00}};
    for (size_t e = 0; e < 4; ++e) {
        // The status code is in the low four bits. Element e starts at 68 + 4 * e, so the last one
        // is at 80 and its flag byte at 83.
        EXPECT_EQ(status[first + 4 * e] & 0x0F, wanted[e].first) << e;
        EXPECT_EQ(status[first + 4 * e + 3], wanted[e].second) << e;
    }
}

TEST_F(SimEnclosureTest, ControlPageSetsTheIdentifyRequestOfTheSelectedSlot) {
    // The control page is made from the status page just read, because both share one layout and
    // the generation must match.
    Bytes control = page(0x02, 92).bytes;
    // Sets the select bit of slot 2, at 12 + 4 * 2 = 20. Slot 1 goes back unselected and must keep
    // its identify bit clear.
    control[12 + 4 * 2] = 0x80;
    control[12 + 4 * 2 + 2] |= 0x02;
    Reply sent = send(MSG_SCSI_PASS_THRU, SES_PROCESSOR, scsiRequest(OUT, 92, {0x1D, 0, 0, 0, 92}, control));
    ASSERT_EQ(sent.status, 0u);
    const Bytes status = page(0x02, 92).bytes;
    EXPECT_EQ(status[12 + 4 * 2 + 2] & 0x02, 0x02);
    EXPECT_EQ(status[12 + 4 * 1 + 2] & 0x02, 0);

    // Bytes 4 to 7 carry the generation, which was 1. This makes it 0x7F000001, and the whole page
    // is refused.
    control[4] = 0x7F;  // made from another configuration
    EXPECT_EQ(send(MSG_SCSI_PASS_THRU, SES_PROCESSOR, scsiRequest(OUT, 92, {0x1D, 0, 0, 0, 92}, control)).status,
              VRXSIM_ERR_CHECK_CONDITION);
}

TEST_F(SimEnclosureTest, AScenarioCanMakeTheProcessorRejectAPage) {
    std::string json = vrxsim_default_scenario();
    // 15 is the length of the text searched for, so exactly that text is replaced.
    json.replace(json.find("\"slotCount\": 6,"), 15, "\"slotCount\": 6, \"rejectPages\": [ 6 ],");
    load(json);
    EXPECT_EQ(page(0x06, 4).status, VRXSIM_ERR_CHECK_CONDITION);
    EXPECT_EQ(page(0x02, 4).status, 0u);
    // Page 0x07 is not in rejectPages and is refused all the same.
    EXPECT_EQ(page(0x07, 4).status, VRXSIM_ERR_CHECK_CONDITION);
}

TEST_F(SimEnclosureTest, SafteInquiryAndBuffersCarryTheScenarioState) {
    Reply inquiry = scsi(SAFTE_PROCESSOR, IN, 54, {0x12, 0, 0, 0, 54});
    ASSERT_EQ(inquiry.bytes.size(), 54u);
    EXPECT_EQ(std::string(inquiry.bytes.begin() + 44, inquiry.bytes.end()), "SAF-TE0100");
    EXPECT_EQ(u32(inquiry.bytes, 36), 0x5AF70000u + SAFTE_PROCESSOR);

    const Bytes configuration = readBuffer(0).bytes;
    ASSERT_EQ(configuration.size(), 64u);
    // The counts fix the layout of buffer 1: 2 fans, 2 supplies, 3 slots, 1 door lock, 1 speaker,
    // 3 temperatures and 2 flag bytes make 14 bytes.
    EXPECT_EQ(Bytes(configuration.begin(), configuration.begin() + 7), (Bytes{2, 2, 3, 1, 3, 1, 0x80}));
    // fans, supplies, slot ids, door lock, speaker, temperatures, out-of-range flags
    EXPECT_EQ(readBuffer(1).bytes, (Bytes{0, 0, 0, 0, 0, 1, 2, 0, 0, 31, 36, 29, 0, 0}));
    const Bytes usage = readBuffer(2).bytes;
    EXPECT_EQ(be16(usage, 0) << 16 | be16(usage, 2), 525600u);
    // One big-endian 16-bit insertion count per slot: 3, 1 and 2.
    EXPECT_EQ(readBuffer(3).bytes, (Bytes{0, 3, 0, 1, 0, 2}));
    EXPECT_EQ(readBuffer(3, 3).bytes.size(), 3u) << "allocation length";
    EXPECT_EQ(readBuffer(4).bytes, (Bytes{5, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0}));
}

TEST_F(SimEnclosureTest, SafteCommandsChangeTheNextRead) {
    ASSERT_EQ(writeBuffer({0x12, 1, 0x04}).status, 0u);  // identify slot 1
    ASSERT_EQ(writeBuffer({0x12, 2, 0x02}).status, 0u);  // slot 2 ready for removal
    ASSERT_EQ(writeBuffer({0x13, 0, 0}).status, 0u);     // stop fan 0
    ASSERT_EQ(writeBuffer({0x14, 1, 0}).status, 0u);     // switch supply 1 off
    // This operation is sent directly, because its parameter list is 16 bytes and writeBuffer()
    // has a fixed length.
    Bytes flags(16, 0);
    flags[0] = 0x15;
    flags[1] = 0x01;
    ASSERT_EQ(send(MSG_SCSI_PASS_THRU, SAFTE_PROCESSOR, scsiRequest(OUT, 16, {0x3B, 1, 0, 0, 0, 0, 0, 0, 0x10}, flags))
                  .status,
              0u);
    // Four bytes per slot. Slot 0 is unchanged, the second byte of slot 1 turns to 2, and the
    // first byte of slot 2 goes from 5 to 3.
    EXPECT_EQ(readBuffer(4).bytes, (Bytes{5, 0, 0, 0, 5, 2, 0, 0, 3, 0, 0, 0}));
    const Bytes status = readBuffer(1).bytes;
    // Two fans, then two supplies: fan 0 and supply 1 now read 1, while their neighbours stay 0.
    EXPECT_EQ(Bytes(status.begin(), status.begin() + 4), (Bytes{1, 0, 0, 1}));
    EXPECT_EQ(status[8], 1) << "alarm on";

    // The slots are 0 to 2, so 3 is the first number past the end.
    EXPECT_EQ(writeBuffer({0x12, 3, 0x04}).status, VRXSIM_ERR_CHECK_CONDITION) << "no slot 3";
    EXPECT_EQ(writeBuffer({0x16, 0, 0}).status, VRXSIM_ERR_CHECK_CONDITION);
}

TEST_F(SimEnclosureTest, BadEnclosureObjectsAreRefusedWithPlaceAndProblem) {
    struct Case {
        const char* what;
        std::string from, to;
        std::vector<std::string> expected;
    } cases[] = {
        {"unknown status word",
         R"("noncritical" ])",
         R"("broken" ])",
         {"/enclosures/0/ses/fans/2", "unknown element status \"broken\""}},
        {"fewer slots than disks",
         R"("slotCount": 6)",
         R"("slotCount": 3)",
         {"/enclosures/0/ses/slotCount", "fewer slots than disks"}},
        {"door lock word", R"("doorLock": "locked")", R"("doorLock": "open")", {"/enclosures/0/ses/doorLock"}},
        {"insertion count",
         R"("insertions": [ 3, 1, 2 ])",
         R"("insertions": [ 3, 70000 ])",
         {"/enclosures/1/safte/insertions/1", "expected an unsigned number below 2^16, got 70000"}},
    };
    for (const Case& c : cases) {
        // Starts from a fresh default scenario in each round, so a case contains its own mistake
        // and none from the case before.
        std::string json = vrxsim_default_scenario();
        // Guards the replace below, which would throw if the default scenario no longer contained
        // the text.
        ASSERT_NE(json.find(c.from), std::string::npos) << c.what;
        json.replace(json.find(c.from), c.from.size(), c.to);
        char error[512] = "";
        EXPECT_NE(vrxsim_load_scenario_text(json.c_str(), error, sizeof error), 0) << c.what;
        // The message must give both the place and the problem. Indexes in the path count from 0,
        // so insertions/1 is the second entry, where 70000 exceeds the 16-bit maximum of 65535.
        for (const std::string& part : c.expected)
            EXPECT_NE(std::string(error).find(part), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace simtest
