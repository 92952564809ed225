// The table of the bridge's natives the sweeps drive: each with a representative call on the
// default scenario (its Java arguments included), what it has to be set up with, and what its
// result is when an engine message fails.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bridge_test.h"

namespace vrxtest {

// A native's result as one value: booleans as 0/1, ints and longs as they are, a Java array by its
// length; nullopt for a null object and for a method without result.
using Result = std::optional<jlong>;

// Java locals made for one call, deleted when it is over.
class Locals {
public:
    Locals() = default;
    ~Locals() {
        for (jobject local : locals_) Env()->DeleteLocalRef(local);
    }
    Locals(const Locals&) = delete;
    Locals& operator=(const Locals&) = delete;

    template <typename T>
    T keep(T local) {
        if (local != nullptr) locals_.push_back(local);
        return local;
    }
    jlongArray longs(const std::vector<jlong>& values) { return keep(NewLongs(values)); }
    jstring text(const std::string& value) { return keep(Env()->NewStringUTF(value.c_str())); }
    jobjectArray texts(const std::vector<std::string>& values);
    jobject object(const char* className);

private:
    std::vector<jobject> locals_;
};

// How a native ends when one of its messages fails.
enum class Failure {
    False,    // boolean false
    NonZero,  // a status other than the success 0 (or no result array at all)
    Value,    // the value NativeCase::failureValue
    Null,     // a null object
    Any,      // a result the failure does not decide (a partial success the method is meant to give)
};

enum class Start { Fresh, Initialized, Connected };

struct NativeCase {
    const char* name;
    std::function<Result(Proc&, Locals&)> call;
    Failure failure = Failure::NonZero;
    jlong failureValue = 0;
    // Messages the method does without: from the given call of the message on (0: every call), a
    // failure lets the method go on or end with a result of its own (a value with a fallback, an
    // entry of a list passed over). After the failure of any other message it sends nothing more
    // but its `cleanUp` messages, and gives its failure result.
    std::map<uint32_t, int> optionalFrom = {};
    std::set<uint32_t> cleanUp = {};
    Start start = Start::Connected;
    // Run before the call is swept, on the freshly started bridge.
    std::function<void(Proc&, Locals&)> setUp = {};
    // A change of the default scenario the call needs to succeed: (text to find, its replacement).
    std::pair<std::string, std::string> scenarioChange = {};
};

// The 62 natives (nGetEncInfo twice, once per kind of enclosure).
const std::vector<NativeCase>& NativeCases();

}  // namespace vrxtest
