// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's time: the real monotonic clock, or one that stands still until a test moves it.
#pragma once

#include <atomic>
#include <chrono>

namespace zxdsl {

using Clock = std::chrono::steady_clock;

enum class ClockMode { Real, Manual };

// Everything that changes with time on the simulated modem (line uptime, byte counters, the
// line's noise and scheduled resyncs, station times) reads this clock, so a test can let a
// simulated day pass in a moment. Fault delays and the lifetime stay on real time: they are
// about the connection, not the modem.
class SimClock {
public:
    explicit SimClock(ClockMode mode) : mode_(mode), start_(Clock::now()) {}

    ClockMode mode() const { return mode_; }
    // Real: the monotonic clock plus whatever was advanced; manual: the start plus that only.
    Clock::time_point now() const {
        const Clock::duration advanced(advanced_.load(std::memory_order_relaxed));
        return (mode_ == ClockMode::Real ? Clock::now() : start_) + advanced;
    }
    Clock::time_point start() const { return start_; }
    void advance(Clock::duration by) { advanced_.fetch_add(by.count(), std::memory_order_relaxed); }

private:
    const ClockMode mode_;
    const Clock::time_point start_;
    std::atomic<Clock::rep> advanced_{0};
};

}  // namespace zxdsl
