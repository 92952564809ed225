// The fixture of the controller suites: a connected bridge on the default scenario, the objects the
// last nGetHbaInfo stored, controller records built from the tests' own layout, and the engine calls
// as (message, tag, input).
#pragma once

#include <string>
#include <vector>

#include "device_test.h"

namespace vrxtest {

// Tags of the default scenario: the PCI-X controller with a battery, and the older one.
inline constexpr jint kPciX = 256, kOlder = 512;

inline constexpr const char* kHbaSignature = "Lcom/velmora/plovo/vrxpm/enjin/HbaInfo;";
inline constexpr const char* kBusArraySignature = "[Lcom/velmora/plovo/vrxpm/enjin/BusInfo;";
inline constexpr const char* kBatterySignature = "Lcom/velmora/plovo/vrxpm/enjin/BatteryInfo;";

// A zero-filled record of the given size.
class RecordBytes : public LittleEndianRecord<RecordBytes> {
public:
    explicit RecordBytes(size_t size) : LittleEndianRecord(size) {}
};

class ControllerTest : public DeviceTest {
protected:
    bool GetHbaInfo(jint tag) { return proc().Bool("nGetHbaInfo", "(I)Z", tag); }
    ObjectRef StoredHba() { return ObjectRef(ObjectField(proc().get(), "hbaInfo", kHbaSignature)); }
    ObjectRef StoredBattery() { return ObjectRef(ObjectField(proc().get(), "batteryInfo", kBatterySignature)); }
    ObjectRef StoredBuses() { return ObjectRef(ObjectField(proc().get(), "busInfo", kBusArraySignature)); }
    jsize BusCount() {
        const ObjectRef buses = StoredBuses();
        return buses.present() ? Env()->GetArrayLength(static_cast<jobjectArray>(buses.get())) : -1;
    }
    ObjectRef Bus(jsize index) {
        const ObjectRef buses = StoredBuses();
        return ObjectRef(Env()->GetObjectArrayElement(static_cast<jobjectArray>(buses.get()), index));
    }
};

}  // namespace vrxtest
