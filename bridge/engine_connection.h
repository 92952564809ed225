// The connection to the engine: the to-engine and from-engine buffers, the engine id, the list of
// the last list reply, and the one process-wide instance `eng` every native method uses.
#pragma once

#include <cstdint>

#include "byte_view.h"
#include "engine_buffer.h"
#include "tag_list.h"

namespace vrx {

// The function that Send calls: the unbound entry until the engine library has been bound.
EngineEntry BoundEngineEntry();
void BindEngineEntry(EngineEntry entry);
// Writes the line "VRX_Engine called before initialized" to standard error; answers the length of
// its text, 36.
EngineStatus VRX_ENGINE_CALL UnboundEngineEntry(uint32_t, uint32_t, uint32_t, EngineBuffer*, EngineBuffer*, uint32_t);

class EngineConnection {
public:
    EngineConnection(uint32_t fromEngineCapacity, uint32_t toEngineCapacity, uint16_t tagCapacity = 30);
    virtual ~EngineConnection() = default;
    EngineConnection(const EngineConnection&) = delete;
    EngineConnection& operator=(const EngineConnection&) = delete;

    // The connection's operation table, in slot order.
    // Points the reply record at the from-engine buffer's data, or at nothing without that buffer.
    virtual void RefreshViews();
    // Connecting and disconnecting bracket these; neither makes an exchange with the engine: 0.
    virtual EngineStatus Open();
    virtual EngineStatus Close();
    // A message sent with the given buffers, or with the connection's own.
    virtual EngineStatus SendWithBuffers(uint32_t message, EngineTag tag, EngineBuffer* reply, EngineBuffer* input);
    virtual EngineStatus Send(uint32_t message, EngineTag tag);

    // Building the input of the next message.
    void Reset();
    bool Insert(const void* bytes, uint32_t n);
    bool Insert8(uint8_t value) { return Insert(&value, 1); }
    bool Insert16(uint16_t value);
    bool Insert32(uint32_t value);

    // Reading the reply in sequence.
    bool Extract(void* destination, uint32_t n);
    bool Extract32(uint32_t& value);
    bool Skip(uint32_t n);
    // Bytes in the last reply.
    uint32_t ReplyLength() const { return fromEngine_ ? vrx::ReplyLength(*fromEngine_) : 0; }

    // The reply read in place: the whole data area of the from-engine buffer (its capacity), or
    // nothing when there is no reply record.
    bool HasReplyRecord() const { return replyRecord_ != nullptr; }
    ByteView ReplyRecord() const;
    // The reply read in place, only as long as the engine made it: a field past the reply's end
    // reads as 0, never as what an earlier message left in the buffer.
    ByteView ReplyInPlace() const;

    // Send, then load the list reply unless the status has bit 31 set.
    EngineStatus SendForTags(uint32_t message, EngineTag tag);
    // The MSG_CONNECT exchange; a nonzero `expected` must equal the reply's first word.
    EngineStatus Connect(uint32_t expected, uint16_t argument, EngineTag tag, bool takeId);
    // MSG_DISCONNECT with whatever input the last message left; the engine id is cleared.
    EngineStatus Disconnect();

    uint32_t engineId() const { return engineId_; }
    uint32_t connectWord() const { return connectWord_; }
    TagList& tags() { return tagList_; }
    EngineBuffer* toEngine() const { return toEngine_.get(); }
    EngineBuffer* fromEngine() const { return fromEngine_.get(); }

private:
    uint32_t engineId_ = 0;
    uint32_t connectWord_ = 0;
    OwnedEngineBuffer toEngine_;
    OwnedEngineBuffer fromEngine_;
    const uint8_t* replyRecord_ = nullptr;
    TagList tagList_;
};

// The capacity of each of the process-wide connection's two buffers.
inline constexpr uint32_t kEngineBufferRoom = 1024;
// The process-wide connection, created at library load with two kEngineBufferRoom-byte buffers.
extern EngineConnection eng;

}  // namespace vrx
