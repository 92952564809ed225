// The fixture of the event suites: a connected bridge on the default scenario, and what the host's
// event callbacks received, read back through vrxtest.EventProbe.
#pragma once

#include <string>
#include <vector>

#include "device_test.h"

namespace vrxtest {

// Tags of the default scenario.
inline constexpr jint kController0 = 256, kController1 = 512, kScratchDisk = 258, kMember2 = 260, kArray = 384;

inline Bytes Le32(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

// A Java object made through its "()V" constructor, held as a local reference for a scope.
class LocalObject : public ObjectRef {
public:
    explicit LocalObject(const char* className);
};

class EventTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ClearEvents(proc().get());
    }

    static std::vector<std::vector<jlong>> TaskEvents(jobject host) { return LongArrays("taskEvents", host); }
    static std::vector<std::vector<jlong>> StateEvents(jobject host) { return LongArrays("stateEvents", host); }
    static std::vector<Bytes> RawEvents(jobject host);
    static void ClearEvents(jobject host);
    // The long fields `object` declares, in declaration order; FillLongFields sets them all.
    static std::vector<jlong> LongFieldValues(jobject object);
    static void FillLongFields(jobject object, jlong value);

    // vrxtest.ThrowingEventProc hosts let this many event callbacks through, then throw from each.
    static void AllowEventCallbacks(jint count);

    std::vector<std::vector<jlong>> TaskEvents() { return TaskEvents(proc().get()); }
    std::vector<std::vector<jlong>> StateEvents() { return StateEvents(proc().get()); }
    std::vector<Bytes> RawEvents() { return RawEvents(proc().get()); }

private:
    static std::vector<std::vector<jlong>> LongArrays(const char* probeMethod, jobject host);
};

}  // namespace vrxtest
