// One native method at a time. The natives share one engine connection, its two buffers and its tag
// list, so each holds this lock for its whole call: a thread that calls a native while another
// thread is inside one waits for it. The lock is re-entrant, for the callbacks a native makes (a
// trace, an event) may call natives on the same thread.
#pragma once

#include <mutex>

namespace vrx {

// Taken first thing in every native method, released when it returns.
class NativeCallLock {
public:
    NativeCallLock() : hold_(mutex_) {}
    NativeCallLock(const NativeCallLock&) = delete;
    NativeCallLock& operator=(const NativeCallLock&) = delete;

private:
    static std::recursive_mutex mutex_;
    std::lock_guard<std::recursive_mutex> hold_;
};

}  // namespace vrx
