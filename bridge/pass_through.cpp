/*
 * Builds pass-through requests in the to-engine buffer and sends them, with or without data-out
 * bytes; both senders empty the buffer first.
 */
#include "pass_through.h"

namespace vrx {

bool InsertPassThru(uint16_t direction, uint32_t dataLength, const CommandBlock& commandBlock) {
    return eng.Insert16(direction) && eng.Insert32(dataLength) && eng.Insert(commandBlock.data(), kCommandBlockSize);
}

EngineStatus SendPassThru(EngineTag tag, uint16_t direction, uint32_t dataLength, const CommandBlock& commandBlock) {
    eng.Reset();
    if (!InsertPassThru(direction, dataLength, commandBlock)) return kBridgeFailure;
    return eng.Send(MSG_SCSI_PASS_THRU, tag);
}

EngineStatus SendPassThru(EngineTag tag, const CommandBlock& commandBlock, ByteView data) {
    // The length field has 32 bits, so a larger size is refused here, before the cast could cut
    // it.
    if (data.size() > UINT32_MAX) return kBridgeFailure;
    const auto length = static_cast<uint32_t>(data.size());
    eng.Reset();
    // The first insert that fails ends the chain, so a partial request is not sent.
    if (!InsertPassThru(kDataOut, length, commandBlock) || !eng.Insert(data.data(), length)) return kBridgeFailure;
    return eng.Send(MSG_SCSI_PASS_THRU, tag);
}

}  // namespace vrx
