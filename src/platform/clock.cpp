// SPDX-License-Identifier: GPL-3.0-or-later
// The real clocks.
#include "platform/clock.h"

#include <ctime>
#include <thread>

namespace qirvel {

std::chrono::steady_clock::time_point SteadyClock::now() const { return std::chrono::steady_clock::now(); }

void SteadyClock::sleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

std::int64_t SystemWallClock::secondsNow() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int SystemWallClock::utcOffsetAt(std::int64_t time) const {
    const auto moment = static_cast<std::time_t>(time);
    std::tm local{};
    if (::localtime_r(&moment, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

const WallClock& systemWallClock() {
    static const SystemWallClock clock;
    return clock;
}

}  // namespace qirvel
