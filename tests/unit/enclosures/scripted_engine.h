// A scripted engine bound in place of a real one: `eng` sends reach it, it records each request and
// answers the next scripted reply (status 0 and no bytes once the script is used up).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <regex>
#include <string>
#include <vector>

#include "engine_connection.h"

namespace vrx::test {

using Bytes = std::vector<uint8_t>;

struct ScriptedAnswer {
    EngineStatus status;
    Bytes reply;
};

struct ScriptedCall {
    uint32_t message, tag;
    Bytes input;
};

inline std::deque<ScriptedAnswer> scriptedAnswers;
inline std::vector<ScriptedCall> scriptedCalls;

inline EngineStatus VRX_ENGINE_CALL ScriptedEngine(uint32_t, uint32_t message, uint32_t tag, EngineBuffer* reply,
                                                   EngineBuffer* input, uint32_t) {
    scriptedCalls.push_back({message, tag, Bytes(input->data, input->data + input->writeIndex)});
    ScriptedAnswer answer{0, {}};
    if (!scriptedAnswers.empty()) {
        answer = scriptedAnswers.front();
        scriptedAnswers.pop_front();
    }
    const size_t n = std::min<size_t>(answer.reply.size(), reply->capacity);
    if (n != 0) std::memcpy(reply->data, answer.reply.data(), n);
    reply->writeIndex = static_cast<uint32_t>(n);
    reply->readIndex = 0;
    return answer.status;
}

class ScriptedEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        scriptedAnswers.clear();
        scriptedCalls.clear();
        BindEngineEntry(ScriptedEngine);
    }
    void TearDown() override { BindEngineEntry(UnboundEngineEntry); }

    static void Answer(const Bytes& reply, EngineStatus status = 0) { scriptedAnswers.push_back({status, reply}); }

    // The pass-through block of a data-in request: direction, length, the command padded to 12.
    static Bytes DataIn(uint32_t length, Bytes cdb) {
        Bytes block = {0x80,
                       0x00,
                       static_cast<uint8_t>(length),
                       static_cast<uint8_t>(length >> 8),
                       static_cast<uint8_t>(length >> 16),
                       static_cast<uint8_t>(length >> 24)};
        cdb.resize(12, 0);
        block.insert(block.end(), cdb.begin(), cdb.end());
        return block;
    }
};

// The codes of the SES diagnostics in a captured standard error text, in order.
inline std::vector<int> DiagnosticCodes(const std::string& text) {
    static const std::regex line("vrxenjin ERROR: SES info corrupt at [0-9a-f]{8}, (-?[0-9]+)\\.");
    std::vector<int> codes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        codes.push_back(std::stoi((*it)[1]));
    return codes;
}

}  // namespace vrx::test
