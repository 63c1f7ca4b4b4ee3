// SPDX-License-Identifier: GPL-3.0-or-later
// A request from outside to end a program that runs without a window (SIGTERM, SIGINT).
#pragma once

#include <chrono>

namespace qirvel {

class StopRequest {
public:
    virtual ~StopRequest() = default;
    // Waits up to the duration; true as soon as the program is asked to stop (at once when it
    // was asked before).
    virtual bool waitFor(std::chrono::milliseconds duration) = 0;
};

}  // namespace qirvel
