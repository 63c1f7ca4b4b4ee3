// SPDX-License-Identifier: GPL-3.0-or-later
// Monotonic time and sleeping, injectable so that rate arithmetic and waits are testable.
#pragma once

#include <chrono>

namespace qirvel {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now() const = 0;
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

class SteadyClock : public Clock {
public:
    std::chrono::steady_clock::time_point now() const override;
    void sleepFor(std::chrono::milliseconds duration) override;
};

}  // namespace qirvel
