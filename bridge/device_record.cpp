/*
 * Fetches a device's record through the shared eng; a reply under 196 bytes still returns true.
 */
#include "device_record.h"

namespace vrx {

bool GetDeviceRecord(EngineTag tag, DeviceRecord& record) {
    eng.Reset();
    if (eng.Send(MSG_GET_INFO, tag) != 0 || !eng.HasReplyRecord()) return false;
    eng.Extract(record.bytes.data(), device::kRecordSize);
    return true;
}

}  // namespace vrx
