// The fixture of the controller suites: a connected bridge on the default scenario, the objects the
// last nGetHbaInfo stored, controller records built from the tests' own layout, and the engine calls
// as (message, tag, input).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device_test.h"

namespace vrxtest {

// The controller messages, beside the device ones (MSG_GET_INFO, MSG_UPDATE_STATUS).
namespace msg {
inline constexpr uint32_t kSetRebuildRate = 56, kSetAlarmOn = 57, kSetAlarmOff = 58, kPauseIo = 63, kResumeIo = 64,
                          kGetNvInfo = 125, kSetNvInfo = 126, kGetTemperature = 224, kGetBatteryInfo = 226,
                          kCalibrateBattery = 228, kGetMemoryBanks = 246;
}  // namespace msg

// Tags of the default scenario: the PCI-X controller with a battery, and the older one.
inline constexpr jint kPciX = 256, kOlder = 512;

inline constexpr const char* kHbaSignature = "Lcom/velmora/plovo/vrxpm/enjin/HbaInfo;";
inline constexpr const char* kBusArraySignature = "[Lcom/velmora/plovo/vrxpm/enjin/BusInfo;";
inline constexpr const char* kBatterySignature = "Lcom/velmora/plovo/vrxpm/enjin/BatteryInfo;";

// A zero-filled record with little-endian fields put at offsets.
class RecordBytes {
public:
    explicit RecordBytes(size_t size) : bytes_(size, 0) {}
    RecordBytes(const Bytes& bytes) : bytes_(bytes) {}

    RecordBytes& U8(size_t offset, uint8_t value) {
        bytes_.at(offset) = value;
        return *this;
    }
    RecordBytes& U16(size_t offset, uint16_t value) {
        return U8(offset, static_cast<uint8_t>(value)).U8(offset + 1, static_cast<uint8_t>(value >> 8));
    }
    RecordBytes& U32(size_t offset, uint32_t value) {
        return U16(offset, static_cast<uint16_t>(value)).U16(offset + 2, static_cast<uint16_t>(value >> 16));
    }
    // The characters as given, without a terminating zero.
    RecordBytes& Text(size_t offset, std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) U8(offset + i, static_cast<uint8_t>(text[i]));
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// A Java object held as a local reference for a scope.
class ObjectRef {
public:
    explicit ObjectRef(jobject object) : object_(object) {}
    ~ObjectRef() {
        if (object_ != nullptr) Env()->DeleteLocalRef(object_);
    }
    ObjectRef(const ObjectRef&) = delete;
    ObjectRef& operator=(const ObjectRef&) = delete;

    jobject get() const { return object_; }
    bool present() const { return object_ != nullptr; }
    jint Int(const char* name) const { return IntField(object_, name); }
    jshort Short(const char* name) const { return ShortField(object_, name); }
    jbyte Byte(const char* name) const { return ByteField(object_, name); }
    jlong Long(const char* name) const { return LongField(object_, name); }
    bool Bool(const char* name) const { return BoolField(object_, name); }
    std::string Str(const char* name) const { return StringField(object_, name); }

private:
    jobject object_;
};

class ControllerTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        StartConnected();
    }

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

    static std::vector<Sent> SentCalls(uint32_t message) {
        std::vector<Sent> sent;
        for (const EngineCall& call : sim().CallsOf(message)) sent.push_back({call.message, call.tag, call.input});
        return sent;
    }
    static std::vector<uint32_t> Messages() {
        std::vector<uint32_t> messages;
        for (const EngineCall& call : sim().Calls()) messages.push_back(call.message);
        return messages;
    }
};

}  // namespace vrxtest
