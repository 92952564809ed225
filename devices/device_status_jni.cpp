/*
 * Fills the status fields of a Java DevInfo object from a device record the caller has already
 * fetched. The engine is asked to refresh the device first, and a failure there leaves the object
 * untouched; the values themselves come from the record passed in.
 */
#include "device_status_jni.h"

#include "jni_support.h"
#include "status_mapping.h"

namespace vrx {

void MapDeviceStatus(JNIEnv* env, jobject devInfo, const DeviceRecord& record) {
    ScopedLocalRef<jclass> devInfoClass(env, env->FindClass(kDevInfoClass));
    if (!devInfoClass) {
        DescribeAndClearException(env);
        return;
    }
    const ByteView r = record.view();
    const DeviceStatusBytes status{r.U8(device::kDisplayStatus), r.U8(device::kStatusFlags), r.U8(device::kMainStatus),
                                   r.U8(device::kSubStatus), record.raidType()};
    eng.Reset();
    if (eng.Send(MSG_UPDATE_STATUS, record.tag()) != 0) return;

    FieldSetter fields(env, devInfoClass.get(), devInfo);
    fields.Int("displayStatus", status.display);
    fields.Int("devMainStatus", status.main);
    fields.Int("devSubStatus", status.sub);
    const MappedDeviceStatus mapped = MapStatusBytes(status);
    if (mapped.devStatus) fields.Int("devStatus", *mapped.devStatus);
    // Must follow the raw sub status set above, which it replaces. Display status 7 with no flags
    // on a non-RAID device gives devStatus 3 and devSubStatus 15.
    if (mapped.devSubStatus) fields.Int("devSubStatus", *mapped.devSubStatus);
}

}  // namespace vrx
