// Reading scenario JSON with the place of every value at hand: each refusal names its JSON pointer.
// The family readers (controllers, enclosures, arrays, events) read their parts through these.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vrxsim {

using nlohmann::json;

struct ScenarioError : std::runtime_error {
    ScenarioError(const std::string& place, const std::string& problem) : std::runtime_error(place + ": " + problem) {}
};

inline const char* typeName(const json& value) {
    return value.is_number_unsigned() ? "unsigned number" : value.type_name();
}

// A JSON value together with its JSON pointer, so that every refusal can say where it is.
class Node {
public:
    Node(const json& value, std::string pointer) : value_(value), pointer_(std::move(pointer)) {}

    const std::string& pointer() const { return pointer_; }

    [[noreturn]] void fail(const std::string& problem) const {
        throw ScenarioError("at " + (pointer_.empty() ? std::string("/") : pointer_), problem);
    }

    std::optional<Node> find(const std::string& key) const {
        expectObject();
        auto it = value_.find(key);
        if (it == value_.end()) return std::nullopt;
        return Node(*it, pointer_ + "/" + key);
    }

    Node at(const std::string& key) const {
        auto node = find(key);
        if (!node) fail("missing required field \"" + key + "\"");
        return *node;
    }

    std::vector<Node> elements() const {
        if (!value_.is_array()) fail(std::string("expected an array, got ") + typeName(value_));
        std::vector<Node> nodes;
        for (size_t i = 0; i < value_.size(); ++i) nodes.emplace_back(value_[i], pointer_ + "/" + std::to_string(i));
        return nodes;
    }

    // Unsigned numbers may be written as JSON numbers or as "0x..." texts.
    uint32_t number(uint32_t max = 0xFFFFFFFFu) const {
        uint64_t n = 0;
        if (value_.is_number_unsigned())
            n = value_.get<uint64_t>();
        else if (value_.is_string())
            n = parseHex(value_.get<std::string>());
        else
            fail(std::string("expected an unsigned number, got ") + typeName(value_));
        if (n > max) fail("value " + std::to_string(n) + " is larger than " + std::to_string(max));
        return static_cast<uint32_t>(n);
    }

    bool boolean() const {
        if (!value_.is_boolean()) fail(std::string("expected true or false, got ") + typeName(value_));
        return value_.get<bool>();
    }

    double real() const {
        if (!value_.is_number() || value_.get<double>() < 0) fail("expected a number of at least 0");
        return value_.get<double>();
    }

    std::string text(size_t maxLength) const {
        if (!value_.is_string()) fail(std::string("expected a text, got ") + typeName(value_));
        std::string s = value_.get<std::string>();
        if (s.size() > maxLength) fail("text longer than " + std::to_string(maxLength) + " characters");
        return s;
    }

private:
    void expectObject() const {
        if (!value_.is_object()) fail(std::string("expected an object, got ") + typeName(value_));
    }

    uint64_t parseHex(const std::string& s) const {
        if (s.size() < 3 || s.size() > 10 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X') ||
            !std::all_of(s.begin() + 2, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            fail("expected an unsigned number or a \"0x\" hexadecimal text, got \"" + s + "\"");
        return std::stoull(s.substr(2), nullptr, 16);
    }

    const json& value_;
    std::string pointer_;
};

inline uint32_t optionalNumber(const Node& object, const std::string& key, uint32_t fallback,
                               uint32_t max = 0xFFFFFFFFu) {
    auto node = object.find(key);
    return node ? node->number(max) : fallback;
}

inline bool optionalBool(const Node& object, const std::string& key, bool fallback) {
    auto node = object.find(key);
    return node ? node->boolean() : fallback;
}

inline std::string optionalText(const Node& object, const std::string& key, size_t maxLength,
                                std::string fallback = {}) {
    auto node = object.find(key);
    return node ? node->text(maxLength) : fallback;
}

template <typename Read>
void readEach(const Node& root, const std::string& key, Read read) {
    if (auto list = root.find(key))
        for (const Node& element : list->elements()) read(element);
}

// Tags name objects across the whole scenario; this keeps where each was defined.
class TagRegistry {
public:
    uint32_t claim(const Node& object) {
        const Node node = object.at("tag");
        const uint32_t tag = node.number();
        if (tag == 0) node.fail("tag 0 is reserved for the whole system");
        auto [it, fresh] = places_.emplace(tag, node.pointer());
        if (!fresh) node.fail("duplicate tag " + std::to_string(tag) + ", already used at " + it->second);
        return tag;
    }

private:
    std::map<uint32_t, std::string> places_;
};

}  // namespace vrxsim
