// The SCSI commands of enclosure processors: RECEIVE DIAGNOSTIC RESULTS and SEND DIAGNOSTIC of a
// SES processor (pages 01h, 02h, 05h, 06h), READ BUFFER and WRITE BUFFER of a SAF-TE processor.
#pragma once

#include "bytes.h"
#include "model.h"
#include "outcome.h"

namespace vrxsim {

bool isSesProcessor(const Device& device);
bool isSafteProcessor(const Device& device);

// The page the command names, cut to its allocation length.
Outcome sesReceiveDiagnostic(const Model& model, const Device& processor, ByteView cdb, Bytes& data);
// An enclosure control page: the selected elements take their identify requests.
Outcome sesSendDiagnostic(Device& processor, ByteView cdb, ByteView dataOut);

// The SAF-TE bytes 36..53 of the INQUIRY data: enclosure identifier, type text and its version.
void appendSafteInquiry(const Device& processor, Bytes& inquiry);
Outcome safteReadBuffer(const Model& model, const Device& processor, ByteView cdb, Bytes& data);
Outcome safteWriteBuffer(Device& processor, ByteView cdb, ByteView dataOut);

}  // namespace vrxsim
