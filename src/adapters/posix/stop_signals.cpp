// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGINT as a stop request.
#include "adapters/posix/stop_signals.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace qirvel {

StopSignals::StopSignals() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGTERM);
    sigaddset(&signals_, SIGINT);
    ::pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
}

StopSignals::~StopSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

bool StopSignals::waitFor(std::chrono::milliseconds duration) {
    if (stopped_) return true;
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        timespec timeout{};
        timeout.tv_sec = static_cast<std::time_t>(left.count() / 1'000'000'000);
        timeout.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
        if (::sigtimedwait(&signals_, nullptr, &timeout) >= 0) {
            stopped_ = true;
            return true;
        }
        // EINTR: another signal came in; EAGAIN: the time ran out, which the loop finds itself.
        if (errno != EINTR && errno != EAGAIN) return false;
    }
}

}  // namespace qirvel
