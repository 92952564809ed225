// The simulator's clock in milliseconds: virtual and deterministic, moved by the control API and
// by a fixed step on every engine call; optionally also by real time at a rate (for the demo).
#pragma once

#include "model.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace vrxsim {

class Clock {
public:
    void restart(const ClockSettings& settings) {
        settings_ = settings;
        nowMs_ = 0;
        realMs_ = 0;
        lastReal_ = std::chrono::steady_clock::now();
    }

    void advance(uint64_t ms) { nowMs_ += ms; }
    void advanceTo(uint64_t ms) { nowMs_ = std::max(nowMs_, ms); }
    void tickCall() { nowMs_ += settings_.stepPerCallMs; }

    uint64_t now() {
        if (settings_.realTimeRate > 0) {
            const auto real = std::chrono::steady_clock::now();
            realMs_ += std::chrono::duration<double, std::milli>(real - lastReal_).count() * settings_.realTimeRate;
            lastReal_ = real;
            const auto whole = static_cast<uint64_t>(realMs_);
            nowMs_ += whole;
            realMs_ -= static_cast<double>(whole);
        }
        return nowMs_;
    }

private:
    ClockSettings settings_;
    uint64_t nowMs_ = 0;
    double realMs_ = 0;
    std::chrono::steady_clock::time_point lastReal_{};
};

}  // namespace vrxsim
