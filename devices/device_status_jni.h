// MapDeviceStatus: refreshes a device's status with the engine and sets the four status fields
// of a DevInfo object from the status bytes of its device record.
#pragma once

#include <jni.h>

#include "device_record.h"

namespace vrx {

void MapDeviceStatus(JNIEnv* env, jobject devInfo, const DeviceRecord& record);

}  // namespace vrx
