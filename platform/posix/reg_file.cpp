#include "reg_file.h"

#include <array>

namespace vrx::platform {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::array<std::string_view, 2> kHeaders = {"REGEDIT4", "Windows Registry Editor Version 5.00"};

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

std::string_view TrimSpaces(std::string_view s) {
    constexpr std::string_view kSpaces = " \t\r";
    const size_t first = s.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

std::string_view WithoutTrailingBackslash(std::string_view keyPath) {
    return keyPath.ends_with('\\') ? keyPath.substr(0, keyPath.size() - 1) : keyPath;
}

bool SameKey(std::string_view a, std::string_view b) {
    return EqualsIgnoringCase(WithoutTrailingBackslash(a), WithoutTrailingBackslash(b));
}

// True when `key` is `ancestor` or lies below it (the boundary must be a backslash, so that
// ...\vrx is not taken for an ancestor of ...\vrxi2o).
bool IsKeyOrBelow(std::string_view key, std::string_view ancestor) {
    key = WithoutTrailingBackslash(key);
    ancestor = WithoutTrailingBackslash(ancestor);
    if (key.size() == ancestor.size()) return EqualsIgnoringCase(key, ancestor);
    return key.size() > ancestor.size() && key[ancestor.size()] == '\\' &&
           EqualsIgnoringCase(key.substr(0, ancestor.size()), ancestor);
}

// Splits a text into lines, without their line feeds.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}

    bool Next(std::string_view& line) {
        if (done_) return false;
        const size_t end = rest_.find('\n');
        line = rest_.substr(0, end);
        if (end == std::string_view::npos) {
            done_ = true;
        } else {
            rest_.remove_prefix(end + 1);
        }
        return true;
    }

private:
    std::string_view rest_;
    bool done_ = false;
};

// The lines after the header, or nothing when the text is not a registry file.
std::optional<LineReader> BodyLines(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    LineReader lines(text);
    std::string_view header;
    if (!lines.Next(header)) return std::nullopt;
    for (const std::string_view known : kHeaders) {
        if (TrimSpaces(header) == known) return lines;
    }
    return std::nullopt;
}

// A `[...]` line: the key it opens, or nothing for a deletion or a malformed section, after which
// no value belongs to any key until the next good section.
struct SectionLine {
    std::optional<std::string_view> key;
};

std::optional<SectionLine> ParseSectionLine(std::string_view line) {
    if (!line.starts_with('[')) return std::nullopt;
    if (line.size() < 2 || !line.ends_with(']')) return SectionLine{};
    const std::string_view key = line.substr(1, line.size() - 2);
    if (key.empty() || key.starts_with('-')) return SectionLine{};
    return SectionLine{key};
}

// Reads a quoted, escaped string from the front of `s` and removes it from `s`.
std::optional<std::string> TakeQuoted(std::string_view& s) {
    if (!s.starts_with('"')) return std::nullopt;
    std::string text;
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return text;
        }
        if (c == '\\') {
            if (++i == s.size()) return std::nullopt;
            c = s[i];
            if (c != '\\' && c != '"') return std::nullopt;
        }
        text.push_back(c);
    }
    return std::nullopt;  // no closing quote
}

// A value line: its name, and its text when it sets a well-formed string (nothing for other
// kinds, deletions and malformed data).
struct ValueLine {
    std::string name;
    std::optional<std::string> text;
};

std::optional<std::string> TakeValueName(std::string_view& s) {
    if (s.starts_with('@')) {
        s.remove_prefix(1);
        return std::string();
    }
    return TakeQuoted(s);
}

std::optional<std::string> ParseStringData(std::string_view s) {
    std::optional<std::string> text = TakeQuoted(s);
    if (!TrimSpaces(s).empty()) return std::nullopt;  // `"a"b` or `"a" ; ...` is not a string value
    return text;
}

std::optional<ValueLine> ParseValueLine(std::string_view line) {
    std::optional<std::string> name = TakeValueName(line);
    if (!name) return std::nullopt;
    line = TrimSpaces(line);
    if (!line.starts_with('=')) return std::nullopt;
    return ValueLine{std::move(*name), ParseStringData(TrimSpaces(line.substr(1)))};
}

// Calls onValue(sectionKey, valueLine) for each value line that lies in a good section.
template <typename OnValue>
void ForEachValue(LineReader lines, OnValue onValue) {
    std::optional<std::string_view> sectionKey;
    std::string_view line;
    while (lines.Next(line)) {
        line = TrimSpaces(line);
        if (const std::optional<SectionLine> section = ParseSectionLine(line)) {
            sectionKey = section->key;
        } else if (sectionKey) {
            if (std::optional<ValueLine> value = ParseValueLine(line)) onValue(*sectionKey, *value);
        }
    }
}

}  // namespace

std::optional<std::string> FindRegistryString(std::string_view fileText, std::string_view keyPath,
                                              std::string_view valueName) {
    std::optional<LineReader> lines = BodyLines(fileText);
    if (!lines) return std::nullopt;
    std::optional<std::string> found;
    ForEachValue(*lines, [&](std::string_view sectionKey, ValueLine& value) {
        if (SameKey(sectionKey, keyPath) && EqualsIgnoringCase(value.name, valueName)) {
            found = std::move(value.text);
        }
    });
    return found;
}

bool HasRegistryKey(std::string_view fileText, std::string_view keyPath) {
    std::optional<LineReader> lines = BodyLines(fileText);
    if (!lines) return false;
    std::string_view line;
    while (lines->Next(line)) {
        const std::optional<SectionLine> section = ParseSectionLine(TrimSpaces(line));
        if (section && section->key && IsKeyOrBelow(*section->key, keyPath)) return true;
    }
    return false;
}

}  // namespace vrx::platform
