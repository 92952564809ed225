// Fault rules: the parser, and rules and raw replies acting on engine calls.
#include "fault_rules.h"
#include "sim_fixture.h"

#include <string>

namespace simtest {
namespace {

using vrxsim::ReplyChange;

TEST(SimFaultRuleParserTest, AcceptsEveryKeyAndAppliesDefaults) {
    std::string error;
    // Also covers blanks at both ends and mixed number bases: 0x46 and 70 are the same message.
    auto rule = vrxsim::parseFaultRule("  message=0x46 tag=257 count=-1 status=0x80000022 reply=short:3 ", error);
    ASSERT_TRUE(rule) << error;
    EXPECT_EQ(rule->message, 70u);
    EXPECT_EQ(rule->tag, 257u);
    EXPECT_EQ(rule->count, -1);
    EXPECT_EQ(rule->status, 0x80000022u);
    EXPECT_EQ(rule->reply.kind, ReplyChange::Kind::Short);
    EXPECT_EQ(rule->reply.shortLength, 3u);

    auto defaults = vrxsim::parseFaultRule("message=70", error);
    ASSERT_TRUE(defaults) << error;
    // A rule without a tag leaves the optional empty, which lets it match every tag.
    EXPECT_FALSE(defaults->tag);
    EXPECT_EQ(defaults->count, 1);
    EXPECT_EQ(defaults->skip, 0);
    EXPECT_EQ(defaults->status, VRXSIM_FAULT_STATUS);
    // The default status is paired with an empty reply. A status of 0 changes this default, as the
    // next rule shows.
    EXPECT_EQ(defaults->reply.kind, ReplyChange::Kind::None);

    auto success = vrxsim::parseFaultRule("message=70 status=0 tag=any", error);
    ASSERT_TRUE(success) << error;
    EXPECT_EQ(success->reply.kind, ReplyChange::Kind::Keep);  // a status of 0 keeps the real reply

    auto skipping = vrxsim::parseFaultRule("message=70 skip=0x10", error);
    ASSERT_TRUE(skipping) << error;
    EXPECT_EQ(skipping->skip, 16);

    auto hex = vrxsim::parseFaultRule("message=16 reply=hex:03000000aB", error);
    ASSERT_TRUE(hex) << error;
    // Two digits make one byte, and upper and lower case may be mixed.
    EXPECT_EQ(hex->reply.bytes, (Bytes{3, 0, 0, 0, 0xAB}));
}

TEST(SimFaultRuleParserTest, RefusesBadRulesNamingTheProblem) {
    struct Case {
        const char* rule;
        const char* expected;
    };
    // Several cases sit right on a limit: 0x100000000 is one past the 32-bit range, 0x80000000 is
    // one past the largest signed 32-bit skip, and count=0 lies between the accepted -1 and 1. The
    // hex text 123 has an odd number of digits, so its last byte is incomplete.
    const Case cases[] = {
        {"", "message=N is required"},
        {"tag=5", "message=N is required"},
        {"message=", "message needs a number"},
        {"message=12x", "message needs a number"},
        {"message=0x100000000", "message needs a number"},
        {"message=1 tag=none", "tag needs a number or any"},
        {"message=1 count=0", "count needs -1"},
        {"message=1 count=-2", "count needs -1"},
        {"message=1 status=-1", "status needs"},
        {"message=1 reply=hex:123", "reply needs"},
        {"message=1 reply=hex:zz", "reply needs"},
        {"message=1 reply=short:", "reply needs"},
        {"message=1 reply=maybe", "reply needs"},
        {"message=1 skip=", "skip needs a number"},
        {"message=1 skip=-1", "skip needs a number"},
        {"message=1 skip=0x80000000", "skip needs a number"},
        {"message=1 colour=red", "unknown key \"colour\""},
        {"message=1 message=2", "message given twice"},
        {"message=1 count", "\"count\" is not key=value"},
        {"=5", "is not key=value"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(vrxsim::parseFaultRule(c.rule, error)) << c.rule;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.rule << " -> " << error;
    }
}

using SimFaultInjectionTest = SimTest;

TEST_F(SimFaultInjectionTest, RuleAppliesToMatchingTagForCountCalls) {
    char error[128];
    ASSERT_EQ(vrxsim_add_fault("message=70 tag=257 count=2 status=0x80000042", error, sizeof error), 0) << error;
    // Message 70 is MSG_GET_INFO and tag 257 is DISK_2GB. A call for another disk passes through
    // and does not use up the count of 2.
    EXPECT_EQ(send(MSG_GET_INFO, DISK_SCRATCH).status, 0u);
    for (int i = 0; i < 2; ++i) {
        Reply r = send(MSG_GET_INFO, DISK_2GB);
        EXPECT_EQ(r.status, 0x80000042u);
        // The rule names no reply, so the caller gets the status alone and no part of the record.
        EXPECT_TRUE(r.bytes.empty());
    }
    EXPECT_EQ(send(MSG_GET_INFO, DISK_2GB).status, 0u);
}

TEST_F(SimFaultInjectionTest, SkippingRuleLetsItsCallsThroughThenAppliesAndLaterRulesStillMatch) {
    char error[128];
    ASSERT_EQ(vrxsim_add_fault("message=70 tag=257 skip=2 status=0x80000042", error, sizeof error), 0) << error;
    ASSERT_EQ(vrxsim_add_fault("message=70 status=0x80000043", error, sizeof error), 0) << error;
    // Has to come first. It uses up the second rule, whose count defaults to 1, so that rule is no
    // longer waiting when the DISK_2GB calls below pass the first one. It also shows that a call
    // for another tag does not count towards skip.
    EXPECT_EQ(send(MSG_GET_INFO, DISK_SCRATCH).status, 0x80000043u) << "another tag: the second rule";
    EXPECT_EQ(send(MSG_GET_INFO, DISK_2GB).status, 0u);
    EXPECT_EQ(send(MSG_GET_INFO, DISK_2GB).status, 0u);
    // skip=2 has let two matching calls through, so this one gets the status. With the default
    // count of 1 the rule is then spent.
    EXPECT_EQ(send(MSG_GET_INFO, DISK_2GB).status, 0x80000042u) << "the third call of the message";
    EXPECT_EQ(send(MSG_GET_INFO, DISK_2GB).status, 0u) << "used up";
}

TEST_F(SimFaultInjectionTest, ShortAndKeepRepliesComeFromTheRealHandler) {
    char error[128];
    ASSERT_EQ(vrxsim_add_fault("message=70 status=5 reply=short:10", error, sizeof error), 0) << error;
    ASSERT_EQ(vrxsim_add_fault("message=82 status=0x80000009 reply=keep", error, sizeof error), 0) << error;
    Reply cut = send(MSG_GET_INFO, DISK_2GB);
    EXPECT_EQ(cut.status, 5u);
    ASSERT_EQ(cut.bytes.size(), 10u);
    // The ten bytes are the start of the genuine record, so the tag at offset 0 is intact. Status
    // 5 is passed on as given although its top bit is clear.
    EXPECT_EQ(u32(cut.bytes, 0), uint32_t{DISK_2GB});

    // Message 82 is MSG_SET_DEVICE_STATE. The caller sees a failure although the change was made,
    // the case where a program wrongly assumes that nothing happened.
    EXPECT_EQ(send(MSG_SET_DEVICE_STATE, DISK_2GB, {3}).status, 0x80000009u);
    uint8_t status[4] = {};
    // Asks the simulator directly, past the engine call that the rule alters.
    vrxsim_device_status(DISK_2GB, status);
    EXPECT_EQ(status[0], 2) << "the real handler ran";
}

TEST_F(SimFaultInjectionTest, RawReplyAnswersItsBytesWithinCapacityAndLeavesTheState) {
    const uint8_t bytes[] = {3, 0, 0, 0, 9, 9, 9, 9};
    // The last argument of -1 keeps the reply in force for all three calls of the loop.
    vrxsim_set_raw_reply(MSG_SET_DEVICE_STATE, 0, 1, bytes, sizeof bytes, 0, -1);
    for (int i = 0; i < 3; ++i) {
        // The reply buffer holds 6 bytes, so the 8 prepared bytes are cut to the first 6.
        Reply r = send(MSG_SET_DEVICE_STATE, DISK_2GB, {3}, 6);
        EXPECT_EQ(r.status, 0u);
        EXPECT_EQ(r.bytes, Bytes(bytes, bytes + 6));
    }
    uint8_t status[4] = {};
    vrxsim_device_status(DISK_2GB, status);
    // Still 0 after three requests for state 3: a raw reply takes the place of the handler, while
    // reply=keep lets it run.
    EXPECT_EQ(status[0], 0);

    vrxsim_clear_faults();
    // With the faults cleared, the real handler answers again, and its reply to this message is
    // empty.
    EXPECT_TRUE(send(MSG_SET_DEVICE_STATE, DISK_2GB, {0}).bytes.empty());
}

}  // namespace
}  // namespace simtest
