/*
 * Carries requests to the engine through one replaceable entry function and a pair of buffers. A
 * caller resets the request, inserts arguments, sends, then extracts the reply. Send does not
 * clear the request, so without a Reset new arguments land behind the old ones. Connect can store
 * the engine id that later sends pass along, and Disconnect zeroes it.
 */
#include "engine_connection.h"

#include <cstdio>

namespace vrx {
namespace {

// Starts at the stub, not null, so a send before BindEngineEntry returns status 36 instead of
// jumping through a null pointer.
EngineEntry engineEntry = UnboundEngineEntry;

}  // namespace

EngineStatus VRX_ENGINE_CALL UnboundEngineEntry(uint32_t, uint32_t, uint32_t, EngineBuffer*, EngineBuffer*, uint32_t) {
    static constexpr char kText[] = "VRX_Engine called before initialized";
    std::fprintf(stderr, "%s\n", kText);
    // The status is the length of the text, 36; the line end is not counted.
    return static_cast<EngineStatus>(sizeof kText - 1);
}

EngineEntry BoundEngineEntry() { return engineEntry; }
void BindEngineEntry(EngineEntry entry) { engineEntry = entry; }

EngineConnection eng(kEngineBufferRoom, kEngineBufferRoom);

EngineConnection::EngineConnection(uint32_t fromEngineCapacity, uint32_t toEngineCapacity, uint16_t tagCapacity)
    : tagList_(tagCapacity) {
    // Without either buffer every Send answers the bridge failure status and the buffer
    // operations do nothing: the bridge then reports failures, it never crashes.
    Allocate(fromEngine_, fromEngineCapacity);
    RefreshViews();
    Allocate(toEngine_, toEngineCapacity);
    RefreshViews();
}

// replyRecord_ points into the block fromEngine_ owns, so this must run again after an Allocate
// that replaces it.
void EngineConnection::RefreshViews() { replyRecord_ = fromEngine_ ? fromEngine_->data : nullptr; }

EngineStatus EngineConnection::Open() { return 0; }

EngineStatus EngineConnection::Close() { return 0; }

EngineStatus EngineConnection::SendWithBuffers(uint32_t message, EngineTag tag, EngineBuffer* reply,
                                               EngineBuffer* input) {
    if (reply == nullptr || input == nullptr) return kBridgeFailure;
    return engineEntry(engineId_, message, tag, reply, input, 0);
}

EngineStatus EngineConnection::Send(uint32_t message, EngineTag tag) {
    return SendWithBuffers(message, tag, fromEngine_.get(), toEngine_.get());
}

// Empties the request alone; the last reply stays readable.
void EngineConnection::Reset() {
    if (toEngine_) vrx::Reset(*toEngine_);
}

bool EngineConnection::Insert(const void* bytes, uint32_t n) { return toEngine_ && vrx::Insert(*toEngine_, bytes, n); }

bool EngineConnection::Insert16(uint16_t value) {
    uint8_t bytes[2];
    PutLe16(bytes, 0, value);
    return Insert(bytes, sizeof bytes);
}

bool EngineConnection::Insert32(uint32_t value) {
    uint8_t bytes[4];
    PutLe32(bytes, 0, value);
    return Insert(bytes, sizeof bytes);
}

bool EngineConnection::Extract(void* destination, uint32_t n) {
    return fromEngine_ && vrx::Extract(*fromEngine_, destination, n);
}

bool EngineConnection::Extract32(uint32_t& value) {
    // Bytes a short reply does not provide keep those of the value as it was.
    uint8_t bytes[4];
    // Seeding with the old value: if it was 0x11223344 and just AA BB remain, the result is
    // 0x1122BBAA and false.
    PutLe32(bytes, 0, value);
    const bool complete = Extract(bytes, sizeof bytes);
    value = ByteView(bytes, sizeof bytes).U32(0);
    return complete;
}

bool EngineConnection::Skip(uint32_t n) { return fromEngine_ && vrx::Skip(*fromEngine_, n); }

// Spans the full capacity, including bytes beyond the current reply; ReplyInPlace stops at the
// reply's length.
ByteView EngineConnection::ReplyRecord() const {
    return replyRecord_ ? ByteView(replyRecord_, fromEngine_->capacity) : ByteView();
}

ByteView EngineConnection::ReplyInPlace() const {
    const ByteView record = ReplyRecord();
    const uint32_t length = ReplyLength();
    return ByteView(record.data(), length < record.size() ? length : record.size());
}

EngineStatus EngineConnection::SendForTags(uint32_t message, EngineTag tag) {
    const EngineStatus status = Send(message, tag);
    // Stops just on bit 31; another non-zero status, such as 36, is dropped and Load's result
    // returned.
    if (status & kBridgeFailure) return status;
    return tagList_.Load(fromEngine_.get());
}

EngineStatus EngineConnection::Connect(uint32_t expected, uint16_t argument, EngineTag tag, bool takeId) {
    Reset();
    Insert16(argument);
    EngineStatus status = Send(MSG_CONNECT, tag);
    if (status == 0) {
        Extract32(connectWord_);
        // The id follows the connect word in the reply, and is taken before the check so that
        // Disconnect addresses the engine just connected.
        if (takeId) Extract32(engineId_);
        if (expected != 0 && expected != connectWord_) {
            status = kBridgeFailure;
            Disconnect();
        }
    }
    Reset();
    return status;
}

EngineStatus EngineConnection::Disconnect() {
    const EngineStatus status = Send(MSG_DISCONNECT, 0);
    // Cleared after the send, which still needs it, and even when that send fails.
    engineId_ = 0;
    return status;
}

}  // namespace vrx
