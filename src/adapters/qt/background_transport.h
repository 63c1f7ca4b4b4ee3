// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt windows' HTTP: each request of an operation runs on a worker thread while Qt's window
// thread keeps painting.
#pragma once

#include "adapters/background/off_thread_transport.h"
#include "adapters/qt/window_thread_wait.h"

namespace qirvel {

class BackgroundTransport : public OffThreadTransport {
public:
    BackgroundTransport(HttpTransport& inner, WaitLimits limits) : OffThreadTransport(inner, limits, qtWindowThread()) {}
};

}  // namespace qirvel
