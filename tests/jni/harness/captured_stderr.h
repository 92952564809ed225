// What the process writes to its standard error stream while a scope lasts, the JVM's
// ExceptionDescribe reports included. A test that expects a lookup error (NoSuchFieldError and its
// kind, which ctest otherwise takes for a failure) captures the report and checks it.
#pragma once

#include <cstdio>
#include <string>

namespace vrxtest {

class CapturedStderr {
public:
    CapturedStderr();
    ~CapturedStderr();
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // Everything written so far.
    std::string Text() const;

private:
    std::FILE* capture_;
    int savedStderr_;
};

}  // namespace vrxtest
