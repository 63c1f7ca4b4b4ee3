// SPDX-License-Identifier: GPL-3.0-or-later
// The offset of local time on a POSIX system: TZ, else /etc/localtime.
#include <ctime>

#include "platform/clock.h"

namespace qirvel {

int SystemWallClock::utcOffsetAt(std::int64_t time) const {
    const auto moment = static_cast<std::time_t>(time);
    std::tm local{};
    if (::localtime_r(&moment, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace qirvel
