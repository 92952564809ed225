// MSG_SCSI_PASS_THRU: a SCSI command sent to a device through the engine. The request block is
// the 16-bit direction flags, the 32-bit data length, the command block padded with zeros to 12
// bytes, then (for data sent to the device) the data-out bytes.
#pragma once

#include <array>
#include <cstdint>

#include "byte_view.h"
#include "engine_connection.h"

namespace vrx {

// The operation codes of the SCSI commands the bridge sends.
namespace scsi {
inline constexpr uint8_t kTestUnitReady = 0x00, kRequestSense = 0x03, kInquiry = 0x12, kModeSense6 = 0x1A,
                         kStartStopUnit = 0x1B, kReceiveDiagnosticResults = 0x1C, kSendDiagnostic = 0x1D,
                         kWriteBuffer = 0x3B, kReadBuffer = 0x3C;
// The mode field (byte 1) of READ BUFFER and WRITE BUFFER: data.
inline constexpr uint8_t kBufferModeData = 0x01;
}  // namespace scsi

// Direction flags: data from the device to the host, data from the host to the device. A command
// without data carries either flag with a data length of 0; kNoData is the one TEST UNIT READY
// carries.
inline constexpr uint16_t kDataIn = 0x0080, kDataOut = 0x0040;
inline constexpr uint16_t kNoData = kDataIn;

inline constexpr uint32_t kCommandBlockSize = 12;
// A command block as the request carries it: the bytes not given are zero.
using CommandBlock = std::array<uint8_t, kCommandBlockSize>;
// The request block before any data-out bytes, and the most data-out bytes one request carries.
inline constexpr uint32_t kPassThruRequestSize = 2 + 4 + kCommandBlockSize;
inline constexpr uint32_t kPassThruDataRoom = kEngineBufferRoom - kPassThruRequestSize;

// Puts a request without data-out bytes into the to-engine buffer: direction, data length, and the
// command block. False when the buffer has no room.
bool InsertPassThru(uint16_t direction, uint32_t dataLength, const CommandBlock& commandBlock);

// Reset, the request, Send MSG_SCSI_PASS_THRU for `tag`. The reply data is read with eng.Extract.
EngineStatus SendPassThru(EngineTag tag, uint16_t direction, uint32_t dataLength, const CommandBlock& commandBlock);
// The same for a command that sends `data` to the device (direction kDataOut, data length
// data.size()). A request that does not fit the to-engine buffer is not sent: kBridgeFailure.
EngineStatus SendPassThru(EngineTag tag, const CommandBlock& commandBlock, ByteView data);

}  // namespace vrx
