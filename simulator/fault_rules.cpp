/*
 * Turns the text of a fault rule into a FaultRule. parseFaultRule splits the text at whitespace,
 * refuses a repeated key and hands each pair to applyPair, which picks the value parser and fills
 * the rule. The value parsers report failure as an empty optional, applyPair as a non-empty text,
 * which ends up in the caller's error string. The reply is held apart from the rule until all
 * pairs are read, because its default depends on the final status.
 */
#include "fault_rules.h"

#include "vrxsim.h"

#include <cctype>
#include <set>

namespace vrxsim {

namespace {

// Reads decimal digits, or hex digits after 0x. At most 10 digits are taken, leading zeros
// included, so even hex stays below 2^40 and the sum cannot overflow 64 bits; parseU32 does the
// real range check. A bare "0x" is too short to count as a prefix and fails at the x.
std::optional<uint64_t> parseUnsigned(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
        if (digit < 0 || digit >= base) return std::nullopt;
        // For "0x1F" the value goes 1, then 1 * 16 + 15 = 31.
        value = value * base + digit;
    }
    return value;
}

std::optional<uint32_t> parseU32(std::string_view text) {
    auto value = parseUnsigned(text);
    if (!value || *value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

std::optional<ReplyChange> parseReply(std::string_view text) {
    using Kind = ReplyChange::Kind;
    if (text == "keep") return ReplyChange{Kind::Keep, 0, {}};
    if (text == "none") return ReplyChange{Kind::None, 0, {}};
    if (text.starts_with("short:")) {
        // N may be 0; "short:" with nothing after it fails, since parseUnsigned refuses empty
        // text.
        auto n = parseU32(text.substr(6));
        if (!n) return std::nullopt;
        return ReplyChange{Kind::Short, *n, {}};
    }
    if (text.starts_with("hex:")) {
        auto bytes = parseHexBytes(text.substr(4));
        if (!bytes) return std::nullopt;
        return ReplyChange{Kind::Exact, 0, std::move(*bytes)};
    }
    return std::nullopt;
}

// Zero is refused because FaultRule::matches never matches a rule whose count is 0. The -1 is
// compared as text since parseUnsigned knows no sign.
std::optional<int> parseCount(std::string_view text) {
    if (text == "-1") return -1;
    auto n = parseU32(text);
    if (!n || *n == 0 || *n > 0x7FFFFFFFu) return std::nullopt;
    return static_cast<int>(*n);
}

// Applies one key=value pair to the rule; an empty result means success, else the problem.
std::string applyPair(FaultRule& rule, std::optional<ReplyChange>& reply, std::string_view key,
                      std::string_view value) {
    if (key == "message") {
        auto n = parseU32(value);
        if (!n) return "message needs a number";
        rule.message = *n;
    } else if (key == "tag") {
        // An empty n means both "any tag" and "not a number", so the next check looks at the text
        // again to tell them apart.
        auto n = value == "any" ? std::optional<uint32_t>() : parseU32(value);
        if (value != "any" && !n) return "tag needs a number or any";
        rule.tag = n;
    } else if (key == "skip") {
        auto n = parseU32(value);
        // The upper bound keeps the cast to int from turning negative; 0 is accepted and lets no
        // call through.
        if (!n || *n > 0x7FFFFFFFu) return "skip needs a number";
        rule.skip = static_cast<int>(*n);
    } else if (key == "count") {
        auto n = parseCount(value);
        if (!n) return "count needs -1 or a number of at least 1";
        rule.count = *n;
    } else if (key == "status") {
        auto n = parseU32(value);
        if (!n) return "status needs a 32-bit number";
        rule.status = *n;
    } else if (key == "reply") {
        reply = parseReply(value);
        if (!reply) return "reply needs keep, none, short:N or hex:HEX (an even number of hex digits)";
    } else {
        return "unknown key \"" + std::string(key) + "\"";
    }
    return {};
}

}  // namespace

std::optional<FaultRule> parseFaultRule(std::string_view text, std::string& error) {
    FaultRule rule;
    // Set before the pairs are read, so that a status= pair overrides it.
    rule.status = VRXSIM_FAULT_STATUS;
    std::optional<ReplyChange> reply;
    std::set<std::string, std::less<>> seen;
    size_t pos = 0;
    while (pos < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[pos]))) {
            ++pos;
            continue;
        }
        size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        const std::string_view pair = text.substr(pos, end - pos);
        pos = end;
        // Splits at the first '=', so later ones belong to the value. An empty value passes here
        // and is left to the key's own parser.
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            error = "fault rule: \"" + std::string(pair) + "\" is not key=value";
            return std::nullopt;
        }
        const std::string_view key = pair.substr(0, eq);
        if (!seen.emplace(key).second) {
            error = "fault rule: " + std::string(key) + " given twice";
            return std::nullopt;
        }
        const std::string problem = applyPair(rule, reply, key, pair.substr(eq + 1));
        if (!problem.empty()) {
            error = "fault rule: " + problem + ", got \"" + std::string(pair) + "\"";
            return std::nullopt;
        }
    }
    // Needs its own check because the default message 0 looks the same as message=0.
    if (!seen.contains("message")) {
        error = "fault rule: message=N is required";
        return std::nullopt;
    }
    // Without a reply= pair, status=0 keeps the real reply and a status such as 7 sends none.
    rule.reply =
        reply ? *reply : ReplyChange{rule.status == 0 ? ReplyChange::Kind::Keep : ReplyChange::Kind::None, 0, {}};
    return rule;
}

}  // namespace vrxsim
