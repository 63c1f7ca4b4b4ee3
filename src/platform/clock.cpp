// SPDX-License-Identifier: GPL-3.0-or-later
// The real clock.
#include "platform/clock.h"

#include <thread>

namespace qirvel {

std::chrono::steady_clock::time_point SteadyClock::now() const { return std::chrono::steady_clock::now(); }

void SteadyClock::sleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace qirvel
