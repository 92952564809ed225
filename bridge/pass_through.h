// MSG_SCSI_PASS_THRU: a SCSI command sent to a device through the engine. The request block is
// the 16-bit direction flags, the 32-bit data length, the command block padded with zeros to 12
// bytes, then (for data sent to the device) the data-out bytes.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "byte_view.h"
#include "engine_connection.h"

namespace vrx {

// Direction flags: data from the device to the host, data from the host to the device. A command
// without data carries either flag with a data length of 0; kNoData is the one TEST UNIT READY
// carries.
inline constexpr uint16_t kDataIn = 0x0080, kDataOut = 0x0040;
inline constexpr uint16_t kNoData = kDataIn;

inline constexpr uint32_t kCommandBlockSize = 12;
// The request block before any data-out bytes, and the most data-out bytes one request carries.
inline constexpr uint32_t kPassThruRequestSize = 2 + 4 + kCommandBlockSize;
inline constexpr uint32_t kPassThruDataRoom = kEngineBufferRoom - kPassThruRequestSize;

// Puts a request without data-out bytes into the to-engine buffer: direction, data length, and the
// command block padded with zeros (or cut) to 12 bytes. False when the buffer has no room.
bool InsertPassThru(uint16_t direction, uint32_t dataLength, std::initializer_list<uint8_t> commandBlock);

// Reset, the request, Send MSG_SCSI_PASS_THRU for `tag`. The reply data is read with eng.Extract.
EngineStatus SendPassThru(EngineTag tag, uint16_t direction, uint32_t dataLength,
                          std::initializer_list<uint8_t> commandBlock);
// The same for a command that sends `data` to the device (direction kDataOut, data length
// data.size()). A request that does not fit the to-engine buffer is not sent: kBridgeFailure.
EngineStatus SendPassThru(EngineTag tag, std::initializer_list<uint8_t> commandBlock, ByteView data);

}  // namespace vrx
