// The fixture of the array suites: calls of the array natives through Java, and the engine inputs
// they are expected to send, built independently of the bridge's own record code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device_test.h"

namespace vrxtest {

// The free disks of the default scenario, on controller 512.
inline constexpr jint kController1 = 512;
inline constexpr jint kFree1 = 514, kFree2 = 515, kFree3 = 516, kFree4 = 517, kFree5 = 518, kFree6 = 519;
inline constexpr jint kRaid5Array = 384;

inline void AppendLe(Bytes& bytes, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// RaidDefinition then one RaidComponent per member.
inline Bytes RaidRequest(uint16_t raidType, uint32_t size, uint32_t stripe, const std::vector<jint>& members) {
    Bytes bytes;
    AppendLe(bytes, 0, 2);
    AppendLe(bytes, raidType, 2);
    AppendLe(bytes, size, 4);
    AppendLe(bytes, stripe, 4);
    AppendLe(bytes, 0, 4);
    for (const jint member : members) {
        AppendLe(bytes, static_cast<uint32_t>(member), 4);
        bytes.resize(bytes.size() + 12, 0);
    }
    return bytes;
}

inline Bytes NameFieldOf(const std::string& kept) {
    Bytes field(kept.begin(), kept.end());
    field.resize(16, 0);
    return field;
}

inline const Bytes kCachingRead = {0x08, 0xC0};
// The caching page written back: its ten parameter bytes, of which the simulator keeps only WCE.
inline Bytes CachingWrite(bool writeCache) {
    Bytes bytes = {0xC0, 0x00, 0x08, 0x0A, static_cast<uint8_t>(writeCache ? 0x04 : 0x00)};
    bytes.resize(14, 0);
    return bytes;
}

// params of the creation methods: target, size, level, n, stripe, k, write-cache flag, disks.
inline std::vector<jlong> CreateParams(jint target, jint level, jint stripe, jint k, bool writeCache,
                                       const std::vector<jint>& disks) {
    std::vector<jlong> params = {target, 0, level, static_cast<jlong>(disks.size()), stripe, k, writeCache ? 1 : 0};
    params.insert(params.end(), disks.begin(), disks.end());
    return params;
}

class ArrayTest : public DeviceTest {
protected:
    static constexpr const char* kCreateSignature = "([J[Ljava/lang/String;)[J";

    // A String[] of the texts; an element given as nullopt stays null.
    static jobjectArray Names(const std::vector<std::optional<std::string>>& texts) { return NewStrings(texts); }

    // A creation method with its Java arguments; nullopt when it answers null.
    std::optional<std::vector<jlong>> Create(const char* method, jlongArray params, jobjectArray names) {
        auto result = static_cast<jlongArray>(proc().Object(method, kCreateSignature, params, names));
        if (params != nullptr) Env()->DeleteLocalRef(params);
        if (names != nullptr) Env()->DeleteLocalRef(names);
        if (result == nullptr) return std::nullopt;
        std::vector<jlong> values = Longs(result);
        Env()->DeleteLocalRef(result);
        return values;
    }
    std::optional<std::vector<jlong>> Create(const char* method, const std::vector<jlong>& params,
                                             const std::string& name = "") {
        return Create(method, NewLongs(params), Names({name}));
    }

    jint WithLongs(const char* method, jint tag, jlongArray values) {
        const jint result = proc().Int(method, "(I[J)I", tag, values);
        if (values != nullptr) Env()->DeleteLocalRef(values);
        return result;
    }
    jint Expand(jlongArray params) {
        const jint result = proc().Int("nExpandArray", "([J)I", params);
        if (params != nullptr) Env()->DeleteLocalRef(params);
        return result;
    }
    jint DeleteArray(jint tag) { return proc().Int("nDeleteArray", "(I)I", tag); }
    jint SetName(jint tag, const char* name) {
        jstring text = name != nullptr ? Env()->NewStringUTF(name) : nullptr;
        const jint result = proc().Int("setVRXName", "(ILjava/lang/String;)I", tag, text);
        if (text != nullptr) Env()->DeleteLocalRef(text);
        return result;
    }
    std::vector<jlong> Components(jint tag) {
        auto result = static_cast<jlongArray>(proc().Object("nGetRAIDComponents", "(I)[J", tag));
        std::vector<jlong> values = Longs(result);
        if (result != nullptr) Env()->DeleteLocalRef(result);
        return values;
    }
    bool Exists(jint tag) { return proc().Bool("nValidateContainer", "(I)Z", tag); }

    // The tag a MSG_RAID_NEW call answered.
    static jint NewTagOf(const EngineCall& call) {
        return call.reply.size() < 4 ? 0
                                     : static_cast<jint>(call.reply[0] | call.reply[1] << 8 | call.reply[2] << 16 |
                                                         static_cast<uint32_t>(call.reply[3]) << 24);
    }

    bool HasTraceStartingWith(const std::string& start) {
        for (const std::string& trace : proc().Traces())
            if (trace.rfind(start, 0) == 0) return true;
        return false;
    }
};

}  // namespace vrxtest
