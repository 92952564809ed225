/*
 * Points file descriptor 2 at a temporary file while the object lives, so output that bypasses
 * stdio lands there too, then puts the saved descriptor back.
 */
#include "captured_stderr.h"

#include <unistd.h>

#include <stdexcept>

namespace vrxtest {

CapturedStderr::CapturedStderr() : capture_(std::tmpfile()), savedStderr_(-1) {
    if (capture_ == nullptr) throw std::runtime_error("no file to capture standard error into");
    std::fflush(stderr);
    savedStderr_ = ::dup(STDERR_FILENO);
    if (savedStderr_ < 0 || ::dup2(::fileno(capture_), STDERR_FILENO) < 0) {
        throw std::runtime_error("cannot redirect standard error");
    }
}

CapturedStderr::~CapturedStderr() {
    std::fflush(stderr);
    ::dup2(savedStderr_, STDERR_FILENO);
    ::close(savedStderr_);
    std::fclose(capture_);
}

std::string CapturedStderr::Text() const {
    std::fflush(stderr);
    std::string text;
    char chunk[512];
    // pread leaves the file offset alone; both descriptors share it, so a plain read would move
    // where the next write goes.
    for (ssize_t got; (got = ::pread(::fileno(capture_), chunk, sizeof chunk, static_cast<off_t>(text.size()))) > 0;) {
        text.append(chunk, static_cast<size_t>(got));
    }
    return text;
}

}  // namespace vrxtest
