// Every native through every engine message it sends: its representative call is made once to
// record its messages from the simulator's call log, then again once per position k with the k-th
// message failing (a status with bit 31 set, then a warning status), and with the k-th reply cut
// short or garbled. Each run must end without crash, JNI warning or pending exception; a failed
// message must give the method's failure result and nothing the method should not send after it.
#include <cctype>
#include <cstdio>
#include <random>
#include <sstream>

#include "sweep_test.h"

namespace vrxtest {
namespace {

struct Outcome {
    Result result;
    std::vector<EngineCall> calls;
};

// The k-th call of the reference run, with the number of calls of its message before it: a fault
// rule skips that many to reach this very call.
struct Position {
    size_t index;
    const EngineCall& call;
    int earlierOfSameMessage;
};

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char digits[3];
    for (const uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

std::string RuleAt(const Position& at, const std::string& answer) {
    return "message=" + std::to_string(at.call.message) + " skip=" + std::to_string(at.earlierOfSameMessage) + " " +
           answer;
}

std::string Describe(const NativeCase& c, const Position& at, const std::string& fault) {
    std::ostringstream text;
    text << c.name << ", position " << at.index << " (message " << at.call.message << ", tag " << at.call.tag
         << "): " << fault;
    return text.str();
}

std::string ResultText(const Result& result) { return result ? std::to_string(*result) : "null"; }

bool IsFailure(const NativeCase& c, const Result& result) {
    switch (c.failure) {
        case Failure::False: return result == jlong{0};
        case Failure::NonZero: return !result || *result != 0;
        case Failure::Value: return result == c.failureValue;
        case Failure::Null: return !result;
        case Failure::Any: return true;
    }
    return false;
}

// The tag-list messages load whatever reply a warning comes with: only bit 31 fails them.
const std::set<uint32_t> kTagListMessages = {23, 25, 26, 28};

bool IsOptional(const NativeCase& c, const Position& at, uint32_t status) {
    if ((status & 0x80000000u) == 0 && kTagListMessages.contains(at.call.message)) return true;
    const auto from = c.optionalFrom.find(at.call.message);
    return from != c.optionalFrom.end() && at.earlierOfSameMessage >= from->second;
}

class SweepTest : public BridgeTest, public ::testing::WithParamInterface<size_t> {
protected:
    const NativeCase& native() const { return NativeCases()[GetParam()]; }

    // The call from a fresh simulator, with the rule (if any) in place for the call alone.
    Outcome RunWith(const std::string& rule) {
        const NativeCase& c = native();
        sim().Reset();
        if (!c.scenarioChange.first.empty()) LoadChangedScenario(c.scenarioChange);
        if (c.start != Start::Fresh) {
            EXPECT_EQ(proc().Init(true), 0);
        }
        if (c.start == Start::Connected) {
            EXPECT_TRUE(proc().Connect());
        }
        if (c.setUp) {
            Locals locals;
            c.setUp(proc(), locals);
        }
        proc().ClearRecords();
        sim().ClearLog();
        if (!rule.empty()) sim().AddFault(rule);
        Locals locals;
        Outcome run{c.call(proc(), locals), sim().Calls()};
        ExpectNoException();
        return run;
    }

    static void LoadChangedScenario(const std::pair<std::string, std::string>& change) {
        std::string scenario = sim().DefaultScenario();
        const size_t at = scenario.find(change.first);
        ASSERT_NE(at, std::string::npos) << change.first;
        sim().LoadScenarioText(scenario.replace(at, change.first.size(), change.second));
    }

    // The reference run, which must succeed; its calls name the positions.
    std::vector<Position> Positions(const Outcome& reference) {
        EXPECT_FALSE(native().failure != Failure::Any && IsFailure(native(), reference.result))
            << native().name << " does not succeed on the default scenario: " << ResultText(reference.result);
        std::vector<Position> positions;
        for (size_t i = 0; i < reference.calls.size(); ++i) {
            int earlier = 0;
            for (size_t j = 0; j < i; ++j) earlier += reference.calls[j].message == reference.calls[i].message;
            positions.push_back({i, reference.calls[i], earlier});
        }
        return positions;
    }

    // After an optional message the method may go on with what it sends anyway; after any other
    // only its clean-up follows.
    void ExpectOnlyAllowedMessagesAfter(const Outcome& reference, const Outcome& run, const Position& at,
                                        bool optional) {
        const NativeCase& c = native();
        std::set<uint32_t> allowed = c.cleanUp;
        if (optional) {
            for (const EngineCall& call : reference.calls) allowed.insert(call.message);
        }
        for (size_t i = at.index + 1; i < run.calls.size(); ++i) {
            EXPECT_TRUE(allowed.contains(run.calls[i].message))
                << "message " << run.calls[i].message << " sent after the failure, at position " << i;
        }
    }
};

const uint32_t kFailureStatuses[] = {0x80000001u, 0x00000042u};

TEST_P(SweepTest, EachMessageFailing) {
    const NativeCase& c = native();
    const Outcome reference = RunWith("");
    const std::vector<Position> positions = Positions(reference);
    RecordProperty("positions", static_cast<int>(positions.size()));
    for (const Position& at : positions) {
        for (const uint32_t status : kFailureStatuses) {
            char answer[32];
            std::snprintf(answer, sizeof answer, "status=0x%08X", status);
            SCOPED_TRACE(Describe(c, at, answer));
            const Outcome run = RunWith(RuleAt(at, answer));
            ASSERT_GT(run.calls.size(), at.index);
            EXPECT_EQ(run.calls[at.index].message, at.call.message);
            EXPECT_EQ(run.calls[at.index].status, status);
            const bool optional = IsOptional(c, at, status);
            if (!optional) {
                EXPECT_TRUE(IsFailure(c, run.result)) << "result " << ResultText(run.result);
            }
            ExpectOnlyAllowedMessagesAfter(reference, run, at, optional);
        }
    }
}

TEST_P(SweepTest, EachReplyShortOrGarbled) {
    const NativeCase& c = native();
    const Outcome reference = RunWith("");
    std::mt19937 random(GetParam());
    int runs = 0;
    for (const Position& at : Positions(reference)) {
        const size_t length = at.call.reply.size();
        std::vector<std::string> answers;
        for (const size_t cut : {size_t{0}, size_t{1}, length / 2}) {
            if (cut < length) answers.push_back("status=0 reply=short:" + std::to_string(cut));
        }
        if (length > 0) {
            std::vector<uint8_t> garbage(length);
            for (uint8_t& byte : garbage) byte = static_cast<uint8_t>(random());
            answers.push_back("status=0 reply=hex:" + Hex(garbage));
        }
        for (const std::string& answer : answers) {
            SCOPED_TRACE(Describe(c, at, answer));
            const Outcome run = RunWith(RuleAt(at, answer));
            ++runs;
            ASSERT_GT(run.calls.size(), at.index);
            EXPECT_LE(run.calls[at.index].reply.size(), length);
        }
    }
    RecordProperty("runs", runs);
}

std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
    std::string name;
    for (const char ch : std::string(NativeCases()[info.param].name)) {
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Natives, SweepTest, ::testing::Range(size_t{0}, NativeCases().size()), CaseName);

}  // namespace
}  // namespace vrxtest
