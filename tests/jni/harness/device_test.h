// The fixture of the device suites: a connected bridge on the default scenario, the DevInfo the
// last nGetDevInfo stored, and the engine calls as (message, tag, input) for exact comparison.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "bridge_test.h"
#include "device_record_builder.h"

namespace vrxtest {

using Bytes = std::vector<uint8_t>;

// One engine call as the tests compare it.
struct Sent {
    uint32_t message, tag;
    Bytes input;
    bool operator==(const Sent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    static const char* digits = "0123456789ABCDEF";
    out << "{" << sent.message << " tag " << sent.tag << ":";
    for (const uint8_t byte : sent.input) out << ' ' << digits[byte >> 4] << digits[byte & 15];
    return out << "}";
}

// The input block of MSG_SCSI_PASS_THRU as the tests expect it: direction, data length, and the
// command block padded with zeros to 12 bytes.
inline Bytes PassThru(uint16_t direction, uint32_t length, const Bytes& cdb) {
    Bytes block = {static_cast<uint8_t>(direction),    static_cast<uint8_t>(direction >> 8),
                   static_cast<uint8_t>(length),       static_cast<uint8_t>(length >> 8),
                   static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    block.insert(block.end(), cdb.begin(), cdb.end());
    block.resize(18, 0);
    return block;
}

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
    bool Bool(const char* name) const { return BoolField(object_, name); }
    jshort Short(const char* name) const { return ShortField(object_, name); }
    jbyte Byte(const char* name) const { return ByteField(object_, name); }
    jlong Long(const char* name) const { return LongField(object_, name); }
    std::string Str(const char* name) const { return StringField(object_, name); }

protected:
    jobject object_;
};

class DeviceTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        StartConnected();
    }

    bool GetDevInfo(jint tag) { return proc().Bool("nGetDevInfo", "(I)Z", tag); }
    // The object in the caller's devInfo field; check present() before reading fields.
    ObjectRef Stored() {
        return ObjectRef(ObjectField(proc().get(), "devInfo", "Lcom/velmora/plovo/vrxpm/enjin/DevInfo;"));
    }

    // The next call of `message` for `tag` answers exactly this record.
    void Serve(uint32_t message, uint32_t tag, const DeviceRecordBuilder& record) const {
        sim().RawReply(message, tag, record.bytes());
    }

    static std::vector<Sent> SentCalls() {
        std::vector<Sent> sent;
        for (const EngineCall& call : sim().Calls()) sent.push_back({call.message, call.tag, call.input});
        return sent;
    }
    static std::vector<Sent> SentCalls(uint32_t message) {
        std::vector<Sent> sent;
        for (const EngineCall& call : sim().CallsOf(message)) sent.push_back({call.message, call.tag, call.input});
        return sent;
    }
    // The messages sent, in order.
    static std::vector<uint32_t> Messages() {
        std::vector<uint32_t> messages;
        for (const EngineCall& call : sim().Calls()) messages.push_back(call.message);
        return messages;
    }
};

}  // namespace vrxtest
