/*
 * Builds the lines of a capture file as strings, without touching the file. HeaderLine and
 * ExchangeLine write the braces and the order of the members; the helpers append one value each to
 * the same string.
 */
#include "capture_format.h"

#include <cstdio>

namespace vrx::capture {

namespace {

void AppendHex(std::string& line, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (const char c : bytes) {
        // Without the cast a byte of 0x80 or more could be negative and index outside the digits.
        // 0x5e gives '5', then 'e'.
        const auto byte = static_cast<unsigned char>(c);
        line.push_back(kDigits[byte >> 4]);
        line.push_back(kDigits[byte & 0x0F]);
    }
}

// Writes its own leading comma, so it cannot be the first member of an object. A missing buffer
// becomes null, an empty one "", and a reader can tell them apart.
void AppendBytes(std::string& line, const char* key, const std::optional<std::string_view>& bytes) {
    line.append(",\"").append(key).append("\":");
    if (!bytes) {
        line.append("null");
        return;
    }
    line.push_back('"');
    AppendHex(line, *bytes);
    line.push_back('"');
}

// Writes no comma: the caller appends one before each number that is not the first member. The key
// is not escaped, so it must be plain text.
void AppendNumber(std::string& line, const char* key, uint64_t value) {
    line.append("\"").append(key).append("\":").append(std::to_string(value));
}

// A JSON string: quotes, backslashes and control characters escaped; other bytes as they are.
void AppendText(std::string& line, std::string_view text) {
    line.push_back('"');
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            line.push_back('\\');
            line.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            line.append(escape);
        } else {
            line.push_back(c);
        }
    }
    line.push_back('"');
}

}  // namespace

std::string HeaderLine(std::string_view startedUtc, std::string_view engine) {
    std::string line = "{\"format\":";
    AppendText(line, kFormatName);
    line.append(",");
    AppendNumber(line, "version", kFormatVersion);
    line.append(",\"started\":");
    AppendText(line, startedUtc);
    line.append(",\"engine\":");
    // The engine path goes through the escaping because a Windows path holds backslashes, each of
    // which must be doubled in JSON.
    AppendText(line, engine);
    line.append("}\n");
    return line;
}

std::string ExchangeLine(const Exchange& exchange) {
    std::string line = "{";
    AppendNumber(line, "ms", exchange.ms);
    line.append(",");
    AppendNumber(line, "engineId", exchange.engineId);
    line.append(",");
    AppendNumber(line, "message", exchange.message);
    line.append(",");
    AppendNumber(line, "tag", exchange.tag);
    AppendBytes(line, "input", exchange.input);
    line.append(",");
    AppendNumber(line, "status", exchange.status);
    AppendBytes(line, "reply", exchange.reply);
    line.append("}\n");
    return line;
}

}  // namespace vrx::capture
