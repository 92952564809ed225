// The buffer operations, the tag list and the connection's exchanges, against a scripted engine
// entry bound in place of a real engine.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "engine_connection.h"
#include "pass_through.h"

namespace vrx {
namespace {

// Tests the way of a request: bytes are inserted into a buffer, the bound engine entry is called,
// and its reply is extracted or loaded as a tag list. The buffer and tag list tests use buffers of
// their own, with FillReply in the engine's role. The connection tests bind ScriptedEngine, which
// logs to `calls` and takes its replies from the front of `answers`. Both are globals, so SetUp
// empties them before each test, and TearDown puts the unbound entry back.
OwnedEngineBuffer MakeBuffer(uint32_t capacity) {
    OwnedEngineBuffer buffer;
    EXPECT_EQ(Allocate(buffer, capacity), 0u);
    return buffer;
}

// Leaves the buffer as after an engine's answer: writeIndex is the reply's length and reading
// starts at 0. The bytes must fit the capacity, which is not checked here. An empty vector may
// have a null data(), so memcpy is skipped for it.
void FillReply(EngineBuffer& buffer, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) std::memcpy(buffer.data, bytes.data(), bytes.size());
    buffer.writeIndex = static_cast<uint32_t>(bytes.size());
    buffer.readIndex = 0;
}

TEST(EngineBufferTest, InsertCutsAtCapacityAndReportsIt) {
    auto buffer = MakeBuffer(14);
    const uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(Insert(*buffer, bytes, 10));
    EXPECT_FALSE(Insert(*buffer, bytes, 10));  // 4 bytes of room left
    EXPECT_EQ(buffer->writeIndex, 14u);
    // The second insert still placed its first four bytes at 10 to 13, so a false answer does not
    // mean that nothing was written.
    EXPECT_EQ(buffer->data[13], 4);
    EXPECT_EQ(buffer->data[14], 0);
    EXPECT_TRUE(Insert(*buffer, bytes, 0));
    EXPECT_FALSE(Insert(*buffer, bytes, 1));
}

TEST(EngineBufferTest, ExtractCopiesWhatIsThereAndLeavesTheRest) {
    auto buffer = MakeBuffer(16);
    FillReply(*buffer, {1, 2, 3, 4, 5, 6});
    // The 0xEE bytes are markers: the reply has 6 of the 8 bytes asked for, and the last two must
    // stay untouched.
    uint8_t out[8] = {0, 0, 0, 0, 0, 0, 0xEE, 0xEE};
    EXPECT_FALSE(Extract(*buffer, out, 8));
    EXPECT_EQ(out[5], 6);
    EXPECT_EQ(out[6], 0xEE);
    EXPECT_EQ(out[7], 0xEE);
    EXPECT_TRUE(Extract(*buffer, out, 0));
    // The short extract has used up the reply, so not even one byte is left to skip.
    EXPECT_FALSE(Skip(*buffer, 1));
}

TEST(EngineBufferTest, SkipAdvancesLikeExtract) {
    auto buffer = MakeBuffer(16);
    FillReply(*buffer, {1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(Skip(*buffer, 4));
    uint8_t out[2] = {};
    EXPECT_TRUE(Extract(*buffer, out, 2));
    EXPECT_EQ(out[0], 5);
    EXPECT_FALSE(Skip(*buffer, 1));
}

TEST(EngineBufferTest, IndexesBeyondTheCapacityNeverLeaveTheDataArea) {
    auto buffer = MakeBuffer(16);
    buffer->writeIndex = 0xFFFFFFF0u;  // as a broken engine might leave it
    buffer->readIndex = 12;
    uint8_t out[64] = {};
    EXPECT_FALSE(Extract(*buffer, out, 64));
    // With writeIndex out of range the capacity is the bound: from 12 only 4 of the 64 bytes can
    // be read, and readIndex stops at 16.
    EXPECT_EQ(buffer->readIndex, 16u);
    buffer->readIndex = 0xFFFFFFFFu;
    EXPECT_FALSE(Extract(*buffer, out, 1));
    EXPECT_EQ(ReplyLength(*buffer), 16u);
}

TEST(EngineBufferTest, AllocateReplacesOrKeeps) {
    OwnedEngineBuffer buffer;
    // A capacity of 0 asks for no new block: a null buffer stays null, and further down an
    // existing one stays the same block.
    EXPECT_EQ(Allocate(buffer, 0), 0u);
    EXPECT_EQ(buffer, nullptr);
    ASSERT_EQ(Allocate(buffer, 1024), 0u);
    EXPECT_EQ(buffer->capacity, 1024u);
    EXPECT_EQ(buffer->writeIndex, 0u);
    EXPECT_EQ(buffer->bufferId, 0u);
    EngineBuffer* before = buffer.get();
    EXPECT_EQ(Allocate(buffer, 0), 0u);
    EXPECT_EQ(buffer.get(), before);
    // No block of 4 GiB can be had: the old buffer stays, emptied.
    buffer->writeIndex = 5;
    buffer->data[0] = 7;
    // With a 64-bit size_t such a block might be granted, so the failure can be expected only
    // where size_t has 32 bits.
    if (sizeof(size_t) == 4) {
        EXPECT_EQ(Allocate(buffer, 0xFFFFFFF0u), kBridgeFailure);
        EXPECT_EQ(buffer->capacity, 1024u);
        EXPECT_EQ(buffer->writeIndex, 0u);
        EXPECT_EQ(buffer->data[0], 0);
    }
}

TEST(TagListTest, LoadsWholeEntriesInOrder) {
    auto buffer = MakeBuffer(64);
    // An entry takes 6 bytes, a four-byte tag with the low byte first and two bytes for aux. 13
    // bytes therefore hold two entries, and the odd last byte is ignored.
    FillReply(*buffer, {0x10, 0, 0, 0, 0xAA, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xBB, 0, 0x30});  // 13 bytes
    buffer->readIndex = 9;                                                                // plays no part
    TagList list(30);
    ASSERT_EQ(list.Load(buffer.get()), 0u);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.currentTag(), 0x10u);
    EXPECT_EQ(list.aux(), 0xAA);
    ASSERT_NE(list.Next(), nullptr);
    EXPECT_EQ(list.currentTag(), 0xFFFFFFFEu);
    EXPECT_EQ(list.Next(), nullptr);  // on the last entry: nothing moves
    EXPECT_EQ(list.currentTag(), 0xFFFFFFFEu);
    EXPECT_EQ(list.Current()->tag, 0xFFFFFFFEu);
    EXPECT_EQ(list.At(0)->tag, 0x10u);
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_FALSE(list.Select(2));
}

TEST(TagListTest, EmptyReplyKeepsTheCurrentTag) {
    auto buffer = MakeBuffer(64);
    FillReply(*buffer, {5, 0, 0, 0, 0, 0});
    TagList list(30);
    ASSERT_EQ(list.Load(buffer.get()), 0u);
    // Five bytes are less than one entry. Load still succeeds, with a count of 0, and currentTag()
    // goes on answering the old 5 while Current() is null: count() tells whether the tag belongs
    // to this reply.
    FillReply(*buffer, {1, 2, 3, 4, 5});
    ASSERT_EQ(list.Load(buffer.get()), 0u);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentTag(), 5u);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.Load(nullptr), kBridgeFailure);
}

TEST(TagListTest, GrowsForALongReplyAndKeepsTheLargerArray) {
    auto buffer = MakeBuffer(1024);
    std::vector<uint8_t> reply;
    // Each entry's tag is 0x80000000 + i, so the last one, i = 39, is 0x80000027. The 40 entries
    // exceed the 30 the list starts with.
    for (uint8_t i = 0; i < 40; ++i) reply.insert(reply.end(), {i, 0, 0, 0x80, 0, 0});
    FillReply(*buffer, reply);
    TagList list(30);
    ASSERT_EQ(list.Load(buffer.get()), 0u);
    EXPECT_EQ(list.count(), 40);
    EXPECT_EQ(list.capacity(), 40);
    EXPECT_EQ(list.At(39)->tag, 0x80000027u);
    FillReply(*buffer, {9, 0, 0, 0, 0, 0});
    ASSERT_EQ(list.Load(buffer.get()), 0u);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.capacity(), 40);
}

// A scripted engine: records each call and answers the next scripted reply.
struct Call {
    uint32_t engineId, message, tag;
    // A copy taken during the call, because the connection's buffer is reused for the next
    // request.
    std::vector<uint8_t> input;
    uint32_t zero;
};
struct Answer {
    EngineStatus status;
    std::vector<uint8_t> reply;
};
std::vector<Call> calls;
std::vector<Answer> answers;

// With no answer scripted, it returns status 0 and an empty reply, so tests script just the
// replies they care about.
EngineStatus VRX_ENGINE_CALL ScriptedEngine(uint32_t engineId, uint32_t message, uint32_t tag, EngineBuffer* reply,
                                            EngineBuffer* input, uint32_t zero) {
    calls.push_back({engineId, message, tag, {input->data, input->data + input->writeIndex}, zero});
    // Copied, not referenced: the erase below removes the front element before its reply is used.
    Answer answer = answers.empty() ? Answer{0, {}} : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    FillReply(*reply, answer.reply);
    return answer.status;
}

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        answers.clear();
        BindEngineEntry(ScriptedEngine);
    }
    void TearDown() override { BindEngineEntry(UnboundEngineEntry); }

    // gtest builds a new fixture object for each test, so no engine id, tags or pending input
    // carry over.
    EngineConnection connection{1024, 1024};
};

TEST_F(ConnectionTest, SendPassesTheSixArgumentsReplyBeforeInput) {
    connection.Reset();
    connection.Insert16(0x0201);
    connection.Insert32(0x06050403);
    connection.Insert8(7);
    answers.push_back({0, {0xAA, 0xBB, 0xCC, 0xDD}});
    EXPECT_EQ(connection.Send(MSG_GET_INFO, 0x1234), 0u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, uint32_t{MSG_GET_INFO});
    EXPECT_EQ(calls[0].tag, 0x1234u);
    EXPECT_EQ(calls[0].zero, 0u);
    // The low byte goes first, so 0x0201, 0x06050403 and 7 come out as 1 to 7 in order.
    EXPECT_EQ(calls[0].input, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
    uint32_t word = 0;
    EXPECT_TRUE(connection.Extract32(word));
    EXPECT_EQ(word, 0xDDCCBBAAu);
    // Reads from the start of the reply although Extract32 has moved the read position. Its size
    // is the buffer's capacity, not the 4 bytes the engine sent.
    EXPECT_EQ(connection.ReplyRecord().U8(0), 0xAA);
    EXPECT_EQ(connection.ReplyRecord().size(), 1024u);
}

TEST_F(ConnectionTest, ConnectTakesTheIdAndChecksTheWord) {
    // The first word of the reply is compared with the expected 4, and the second, 0x77, becomes
    // the engine id.
    answers.push_back({0, {4, 0, 0, 0, 0x77, 0, 0, 0}});
    EXPECT_EQ(connection.Connect(4, 1, 0, true), 0u);
    EXPECT_EQ(connection.engineId(), 0x77u);
    EXPECT_EQ(calls[0].input, (std::vector<uint8_t>{1, 0}));
    // The connect input is gone afterwards, so it cannot end up in front of the next request.
    EXPECT_EQ(connection.toEngine()->writeIndex, 0u);

    calls.clear();
    // The word is 3 where 4 is expected: the connection just opened is closed again with a second
    // call, and the id goes back to 0.
    answers.push_back({0, {3, 0, 0, 0, 0x78, 0, 0, 0}});
    EXPECT_EQ(connection.Connect(4, 1, 0, true), kBridgeFailure);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].engineId, 0x77u);  // sent with the id of the current connection
    EXPECT_EQ(calls[1].message, uint32_t{MSG_DISCONNECT});
    EXPECT_EQ(connection.engineId(), 0u);

    answers.push_back({0, {3, 0, 0, 0, 0x79, 0, 0, 0}});
    // An expected word of 0 turns the comparison off, so the same 3 is accepted.
    EXPECT_EQ(connection.Connect(0, 1, 0, true), 0u);  // no check expected
    EXPECT_EQ(connection.engineId(), 0x79u);
}

TEST_F(ConnectionTest, ConnectWithAShortReplyFailsTheCheck) {
    // The engine reports success but sends no words. The missing word counts as 0, which differs
    // from 4.
    answers.push_back({0, {}});
    EXPECT_EQ(connection.Connect(4, 1, 0, true), kBridgeFailure);
    EXPECT_EQ(connection.connectWord(), 0u);
}

TEST_F(ConnectionTest, DisconnectSendsWhateverInputIsLeftAndClearsTheId) {
    answers.push_back({0, {4, 0, 0, 0, 9, 0, 0, 0}});
    connection.Connect(4, 1, 0, true);
    connection.Insert8(0x5A);
    // A failing status is handed to the caller, yet the id is cleared all the same.
    answers.push_back({0x80000009u, {}});
    EXPECT_EQ(connection.Disconnect(), 0x80000009u);
    EXPECT_EQ(calls.back().message, uint32_t{MSG_DISCONNECT});
    EXPECT_EQ(calls.back().tag, 0u);
    EXPECT_EQ(calls.back().input, (std::vector<uint8_t>{0x5A}));
    EXPECT_EQ(connection.engineId(), 0u);
}

TEST_F(ConnectionTest, SendForTagsFailsOnlyOnBit31) {
    // Status 5 has bit 31 clear, so it counts as success: the caller gets 0 and the two tags are
    // loaded.
    answers.push_back({5, {1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}});
    EXPECT_EQ(connection.SendForTags(MSG_ID_PHYSICALS, 0), 0u);
    EXPECT_EQ(connection.tags().count(), 2);
    // With bit 31 set the status comes back unchanged and the reply is not loaded: tag 7 never
    // appears and the earlier two stay.
    answers.push_back({0x80000003u, {7, 0, 0, 0, 0, 0}});
    EXPECT_EQ(connection.SendForTags(MSG_ID_PHYSICALS, 0), 0x80000003u);
    EXPECT_EQ(connection.tags().count(), 2);
    EXPECT_EQ(connection.tags().currentTag(), 1u);
}

TEST_F(ConnectionTest, PassThruRequestsCarryDirectionLengthPaddedCommandAndData) {
    using Bytes = std::vector<uint8_t>;
    EXPECT_EQ(SendPassThru(0x102, kDataIn, 64, {0x12, 0x00, 0x00, 0x00, 0x40}), 0u);
    const std::array<uint8_t, 3> data = {0xA1, 0xA2, 0xA3};
    EXPECT_EQ(SendPassThru(0x103, {0x1D, 0x10, 0x00, 0x00, 0x03}, ByteView(data)), 0u);
    // A command block holds 12 bytes (a longer one does not compile); all 12 travel.
    EXPECT_EQ(SendPassThru(0x104, kNoData, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 0u);
    ASSERT_EQ(calls.size(), 3u);
    for (const Call& call : calls) EXPECT_EQ(call.message, uint32_t{MSG_SCSI_PASS_THRU});
    EXPECT_EQ(calls[0].tag, 0x102u);
    // Byte 0 is the direction, bytes 2 to 5 the length (64) with the low byte first, and the 12
    // bytes from 6 on the command, padded with zeros: 18 in all. Outgoing data follows the block,
    // and its size gives the length. A request without data carries 0x80, as for reading, with
    // length 0.
    EXPECT_EQ(calls[0].input, (Bytes{0x80, 0, 64, 0, 0, 0, 0x12, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(calls[1].input, (Bytes{0x40, 0, 3, 0, 0, 0, 0x1D, 0x10, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0xA1, 0xA2, 0xA3}));
    EXPECT_EQ(calls[2].input, (Bytes{0x80, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // Data that does not fit the to-engine buffer behind the 18-byte block is never sent cut.
    const std::vector<uint8_t> tooLong(1024 - 18 + 1, 0x55);
    // 1024 - 18 leaves room for 1006 bytes. 1007 are refused before the engine is called, so the
    // call count stays at 3, while exactly 1006 go out.
    EXPECT_EQ(SendPassThru(0x105, {0x3B}, ByteView(tooLong)), kBridgeFailure);
    EXPECT_EQ(calls.size(), 3u);
    const std::vector<uint8_t> filling(1024 - 18, 0x55);
    EXPECT_EQ(SendPassThru(0x105, {0x3B}, ByteView(filling)), 0u);
    EXPECT_EQ(calls.size(), 4u);
}

TEST(UnboundEngineTest, ReportsOnStandardErrorAndAnswers36) {
    // Binds nothing itself, so it relies on TearDown of the connection tests having restored the
    // unbound entry.
    EngineConnection connection(1024, 1024);
    testing::internal::CaptureStderr();
    EXPECT_EQ(connection.Send(MSG_CONNECT, 0), 36u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "VRX_Engine called before initialized\n");
}

}  // namespace
}  // namespace vrx
