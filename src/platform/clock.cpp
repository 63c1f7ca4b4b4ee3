// SPDX-License-Identifier: GPL-3.0-or-later
// The real clocks; the local offset differs by system and stands in system_utc_offset*.cpp.
#include "platform/clock.h"

#include <thread>

namespace qirvel {

std::chrono::steady_clock::time_point SteadyClock::now() const { return std::chrono::steady_clock::now(); }

void SteadyClock::sleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

std::int64_t SystemWallClock::secondsNow() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const WallClock& systemWallClock() {
    static const SystemWallClock clock;
    return clock;
}

}  // namespace qirvel
