// Reading scenario JSON with the place of every value at hand: each refusal names its JSON pointer.
// The family readers (controllers, enclosures, arrays, events) read their parts through these.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace vrxsim {

using nlohmann::json;

struct ScenarioError : std::runtime_error {
    ScenarioError(const std::string& place, const std::string& problem) : std::runtime_error(place + ": " + problem) {}
};

// nlohmann's messages start with an "[json.exception...] " prefix; the rest names line and column.
inline std::string jsonProblem(const std::exception& e) {
    std::string what = e.what();
    const auto end = what.find("] ");
    return end == std::string::npos ? what : what.substr(end + 2);
}

inline const char* typeName(const json& value) {
    return value.is_number_unsigned() ? "unsigned number" : value.type_name();
}

// One step of a JSON pointer: "~" and "/" in a key are escaped as "~0" and "~1".
inline std::string pointerStep(const std::string& key) {
    std::string step;
    for (const char c : key) step += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    return "/" + step;
}

inline std::string placeOf(const std::string& pointer) {
    return "at " + (pointer.empty() ? std::string("/") : pointer);
}

// The keys the readers asked each object for, present or not: a key present that nobody asked for
// is unknown to this simulator, and refused once the whole scenario has been read.
class KeysAsked {
public:
    void note(const json& object, const std::string& key) { asked_[&object].insert(key); }
    bool asked(const json& object, const std::string& key) const {
        auto it = asked_.find(&object);
        return it != asked_.end() && it->second.count(key) != 0;
    }
    const std::set<std::string>* keysOf(const json& object) const {
        auto it = asked_.find(&object);
        return it == asked_.end() ? nullptr : &it->second;
    }

private:
    std::map<const json*, std::set<std::string>> asked_;
};

// How the upper bound of a number is said: "below 2^32", "of at most 255".
inline std::string boundText(uint32_t max) {
    for (const unsigned bits : {32u, 24u, 16u})
        if (max == static_cast<uint32_t>((uint64_t{1} << bits) - 1)) return "below 2^" + std::to_string(bits);
    return "of at most " + std::to_string(max);
}

// A JSON value together with its JSON pointer, so that every refusal can say where it is.
class Node {
public:
    Node(const json& value, std::string pointer, KeysAsked* keys = nullptr)
        : value_(value), pointer_(std::move(pointer)), keys_(keys) {}

    const std::string& pointer() const { return pointer_; }

    [[noreturn]] void fail(const std::string& problem) const { throw ScenarioError(placeOf(pointer_), problem); }

    std::optional<Node> find(const std::string& key) const {
        expectObject();
        if (keys_ != nullptr) keys_->note(value_, key);
        auto it = value_.find(key);
        if (it == value_.end()) return std::nullopt;
        return Node(*it, pointer_ + pointerStep(key), keys_);
    }

    Node at(const std::string& key) const {
        auto node = find(key);
        if (!node) fail("missing required field \"" + key + "\"");
        return *node;
    }

    std::vector<Node> elements() const {
        if (!value_.is_array()) fail(std::string("expected an array, got ") + typeName(value_));
        std::vector<Node> nodes;
        for (size_t i = 0; i < value_.size(); ++i)
            nodes.emplace_back(value_[i], pointer_ + "/" + std::to_string(i), keys_);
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
            failNumber(max);
        if (n > max) failNumber(max);
        return static_cast<uint32_t>(n);
    }

    bool boolean() const {
        if (!value_.is_boolean()) fail(std::string("expected true or false, got ") + typeName(value_));
        return value_.get<bool>();
    }

    double real() const {
        if (!value_.is_number() || value_.get<double>() < 0)
            fail("expected a number of at least 0, got " + value_.dump());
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

    [[noreturn]] void failNumber(uint32_t max) const {
        fail("expected an unsigned number " + boundText(max) + ", got " + value_.dump());
    }

    uint64_t parseHex(const std::string& s) const {
        if (s.size() < 3 || s.size() > 10 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X') ||
            !std::all_of(s.begin() + 2, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            fail("expected an unsigned number or a \"0x\" hexadecimal text, got \"" + s + "\"");
        return std::stoull(s.substr(2), nullptr, 16);
    }

    const json& value_;
    std::string pointer_;
    KeysAsked* keys_;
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

// What the scenario hands out once only (tags, device addresses, enclosure slots): where each was
// claimed first, so that a second claim is refused naming both places.
template <typename Key>
class Claims {
public:
    void claim(const Key& key, const Node& node, const std::string& what) {
        auto [it, fresh] = places_.emplace(key, node.pointer());
        if (!fresh) node.fail(what + ", already used at " + it->second);
    }

private:
    std::map<Key, std::string> places_;
};

// Tags name objects across the whole scenario.
class TagRegistry {
public:
    uint32_t claim(const Node& object) {
        const Node node = object.at("tag");
        const uint32_t tag = node.number();
        if (tag == 0) node.fail("tag 0 is reserved for the whole system");
        claims_.claim(tag, node, "duplicate tag " + std::to_string(tag));
        return tag;
    }

private:
    Claims<uint32_t> claims_;
};

}  // namespace vrxsim
