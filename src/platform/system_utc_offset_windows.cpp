// SPDX-License-Identifier: GPL-3.0-or-later
// The offset of local time on Windows: the time zone of the system's settings, with the
// daylight saving rule of the year in question.
#include <ctime>

#include "platform/clock.h"

namespace qirvel {

int SystemWallClock::utcOffsetAt(std::int64_t time) const {
    const auto moment = static_cast<std::time_t>(time);
    std::tm local{};
    if (::localtime_s(&local, &moment) != 0) return 0;
    // The local calendar time read as if it were UTC is ahead of the moment by the offset.
    const std::time_t asUtc = ::_mkgmtime(&local);
    if (asUtc == -1) return 0;
    return static_cast<int>(asUtc - moment);
}

}  // namespace qirvel
