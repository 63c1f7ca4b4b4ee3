// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGINT as a stop request, for the program that records without a window.
#pragma once

#include <csignal>

#include "platform/stop_request.h"

namespace qirvel {

// Blocks both signals for the whole process from construction on, so that neither can cut a
// request or a transaction short: they wait, pending, until waitFor() takes them. Build it
// before any thread starts, so every thread inherits the mask.
class StopSignals final : public StopRequest {
public:
    StopSignals();
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool waitFor(std::chrono::milliseconds duration) override;

private:
    sigset_t signals_{};
    sigset_t previous_{};
    bool stopped_ = false;
};

}  // namespace qirvel
