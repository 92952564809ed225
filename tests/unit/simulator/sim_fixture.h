// Drives the simulated engine through its exported entry, with EngineBuffers of our own.
#pragma once

#include "bridge/engine_contract.h"
#include "vrxsim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

extern "C" EngineStatus VRX_ENGINE_CALL VRX_Engine(uint32_t engineId, uint32_t message, uint32_t tag,
                                                   EngineBuffer* reply, EngineBuffer* input, uint32_t zero);

namespace simtest {

using Bytes = std::vector<uint8_t>;

// Tags of the default scenario (simulator/README.md).
enum DefaultTag : uint32_t {
    CONTROLLER_0 = 256,
    CONTROLLER_1 = 512,
    DISK_2GB = 257,
    DISK_SCRATCH = 258,
    MEMBER_1 = 259,
    MEMBER_2 = 260,
    MEMBER_3 = 261,
    HOT_SPARE = 262,  // the disk of the hot spare object 266
    DISK_4K = 263,
    SES_PROCESSOR = 264,
    SAFTE_PROCESSOR = 265,
    HOT_SPARE_OBJECT = 266,
    ARRAY_RAID5 = 384,
    DISK_ARCHIVE = 513,
    FREE_1 = 514,  // six free disks on controller 1, up to 519
    FREE_2,
    FREE_3,
    FREE_4,
    FREE_5,
    FREE_6,
};

// A 16-byte header and `capacity` data bytes, 4-byte aligned.
class OwnedBuffer {
public:
    explicit OwnedBuffer(uint32_t capacity) : words_((16 + capacity + 3) / 4, 0) { get()->capacity = capacity; }
    EngineBuffer* get() { return reinterpret_cast<EngineBuffer*>(words_.data()); }
    void fill(const Bytes& bytes) {
        if (!bytes.empty()) std::memcpy(get()->data, bytes.data(), bytes.size());
        get()->writeIndex = static_cast<uint32_t>(bytes.size());
        get()->readIndex = 0;
    }
    Bytes written() { return Bytes(get()->data, get()->data + get()->writeIndex); }

private:
    std::vector<uint32_t> words_;
};

// A call the engine must refuse, and the status it refuses it with.
struct RefusedCall {
    const char* what;
    uint32_t message;
    uint32_t tag;
    Bytes input;
    uint32_t status;
};

struct Reply {
    uint32_t status;
    Bytes bytes;
};

inline uint32_t u16(const Bytes& b, size_t offset) { return b.at(offset) | (b.at(offset + 1) << 8); }
inline uint32_t u32(const Bytes& b, size_t offset) { return u16(b, offset) | (u16(b, offset + 2) << 16); }
inline uint32_t be16(const Bytes& b, size_t offset) { return (b.at(offset) << 8) | b.at(offset + 1); }

inline Bytes le16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }

// A pass-through request block: direction, data length, the command padded to 12 bytes, data-out.
inline Bytes scsiRequest(uint16_t direction, uint32_t length, std::initializer_list<uint8_t> cdb,
                         const Bytes& out = {}) {
    Bytes request(18 + out.size(), 0);
    request[0] = static_cast<uint8_t>(direction);
    request[1] = static_cast<uint8_t>(direction >> 8);
    for (int i = 0; i < 4; ++i) request[2 + i] = static_cast<uint8_t>(length >> (8 * i));
    std::copy(cdb.begin(), cdb.end(), request.begin() + 6);
    for (size_t i = 0; i < out.size(); ++i) request[18 + i] = out[i];
    return request;
}

// Sets an environment variable for the simulator to read; an empty value names nothing.
inline void setVariable(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

inline std::vector<uint32_t> tagsOf(const Bytes& list) {
    std::vector<uint32_t> tags;
    for (size_t i = 0; i + 6 <= list.size(); i += 6) tags.push_back(u32(list, i));
    return tags;
}

// Each test starts from the default scenario, connected.
class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        vrxsim_reset();
        engineId_ = connect();
        vrxsim_clear_log();
    }

    uint32_t connect() {
        Reply r = sendAs(0, MSG_CONNECT, 0, le16(1));
        return r.status == 0 && r.bytes.size() == 8 ? u32(r.bytes, 4) : 0;
    }

    Reply sendAs(uint32_t engineId, uint32_t message, uint32_t tag, const Bytes& input = {}, uint32_t capacity = 1024) {
        OwnedBuffer reply(capacity);
        OwnedBuffer in(static_cast<uint32_t>(input.size() + 16));
        in.fill(input);
        reply.get()->writeIndex = 77;  // the engine must set both indexes
        reply.get()->readIndex = 5;
        const uint32_t status = VRX_Engine(engineId, message, tag, reply.get(), in.get(), 0);
        EXPECT_LE(reply.get()->writeIndex, capacity);
        EXPECT_EQ(reply.get()->readIndex, 0u);
        return {status, reply.written()};
    }

    Reply send(uint32_t message, uint32_t tag, const Bytes& input = {}, uint32_t capacity = 1024) {
        return sendAs(engineId_, message, tag, input, capacity);
    }

    Bytes deviceRecord(uint32_t tag) {
        Reply r = send(MSG_GET_INFO, tag);
        EXPECT_EQ(r.status, 0u) << "tag " << tag;
        return r.bytes;
    }

    // The default hot spare would take over a failed member of array 384: tests of a degraded array
    // go without it.
    void removeHotSpare() { ASSERT_EQ(send(MSG_RAID_DELETE, HOT_SPARE_OBJECT).status, 0u); }

    Reply scsi(uint32_t tag, uint16_t direction, uint32_t length, std::initializer_list<uint8_t> cdb,
               uint32_t capacity = 1024) {
        return send(MSG_SCSI_PASS_THRU, tag, scsiRequest(direction, length, cdb), capacity);
    }

    uint32_t engineId_ = 0;
};

}  // namespace simtest
