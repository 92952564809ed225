#include "pass_through.h"

#include <array>
#include <cstdint>

namespace vrx {

bool InsertPassThru(uint16_t direction, uint32_t dataLength, std::initializer_list<uint8_t> commandBlock) {
    std::array<uint8_t, kCommandBlockSize> block{};
    size_t i = 0;
    for (const uint8_t byte : commandBlock) {
        if (i < block.size()) block[i++] = byte;
    }
    return eng.Insert16(direction) && eng.Insert32(dataLength) && eng.Insert(block.data(), kCommandBlockSize);
}

EngineStatus SendPassThru(EngineTag tag, uint16_t direction, uint32_t dataLength,
                          std::initializer_list<uint8_t> commandBlock) {
    eng.Reset();
    if (!InsertPassThru(direction, dataLength, commandBlock)) return kBridgeFailure;
    return eng.Send(MSG_SCSI_PASS_THRU, tag);
}

EngineStatus SendPassThru(EngineTag tag, std::initializer_list<uint8_t> commandBlock, ByteView data) {
    if (data.size() > UINT32_MAX) return kBridgeFailure;
    const auto length = static_cast<uint32_t>(data.size());
    eng.Reset();
    if (!InsertPassThru(kDataOut, length, commandBlock) || !eng.Insert(data.data(), length)) return kBridgeFailure;
    return eng.Send(MSG_SCSI_PASS_THRU, tag);
}

}  // namespace vrx
