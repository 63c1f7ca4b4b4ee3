// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' waiting limits, as the provider profile gives them.
#pragma once

#include <chrono>

#include "base/provider_profile.h"
#include "adapters/background/off_thread_transport.h"

namespace qirvel {

inline WaitLimits waitLimitsOf(const ProviderProfile& profile) {
    using std::chrono::milliseconds;
    return WaitLimits{milliseconds(profile.httpConnectTimeoutMs), milliseconds(profile.httpStallTimeoutMs),
                      milliseconds(profile.operationWaitLimitMs), milliseconds(profile.requestFloorMs)};
}

}  // namespace qirvel
