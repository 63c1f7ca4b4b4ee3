// SPDX-License-Identifier: GPL-3.0-or-later
// Monotonic time and sleeping, injectable so that rate arithmetic and waits are testable; and
// the calendar time with its local offset, injectable so that stored and shown times are.
#pragma once

#include <chrono>
#include <cstdint>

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

// The calendar: the moment the line history stores a sample under, and the local time it shows
// and writes it in.
class WallClock {
public:
    virtual ~WallClock() = default;
    // Seconds since the Unix epoch.
    virtual std::int64_t secondsNow() const = 0;
    // The offset of local time from UTC at that moment, in seconds (+10800 in Moscow).
    virtual int utcOffsetAt(std::int64_t time) const = 0;
};

// The system's clock and time zone (TZ, /etc/localtime).
class SystemWallClock : public WallClock {
public:
    std::int64_t secondsNow() const override;
    int utcOffsetAt(std::int64_t time) const override;
};

// The one a run uses unless its start hands it another.
const WallClock& systemWallClock();

}  // namespace qirvel
