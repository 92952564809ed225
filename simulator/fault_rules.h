// Fault rules: "message=N tag=N|any skip=N count=N status=N reply=keep|none|short:N|hex:HEX".
#pragma once

#include "bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vrxsim {

struct ReplyChange {
    enum class Kind { Keep, None, Short, Exact };
    Kind kind = Kind::None;
    size_t shortLength = 0;  // Short: the real reply cut to this many bytes
    Bytes bytes;             // Exact: answered as they are
};

struct FaultRule {
    uint32_t message = 0;
    std::optional<uint32_t> tag;  // none: any tag
    int skip = 0;                 // matching calls let through before the rule applies
    int count = 1;                // -1: every time
    uint32_t status = 0;
    ReplyChange reply;

    bool matches(uint32_t msg, uint32_t t) const { return count != 0 && msg == message && (!tag || *tag == t); }
    // Whether the real handler runs (and may change the state) before the rule alters its answer.
    bool usesRealReply() const {
        return reply.kind == ReplyChange::Kind::Keep || reply.kind == ReplyChange::Kind::Short;
    }
};

std::optional<FaultRule> parseFaultRule(std::string_view text, std::string& error);

}  // namespace vrxsim
