// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 window thread's wait for work on a worker thread: it paints and ticks its timers,
// and the user's input waits in the queue or is taken, as the operation asks.
#pragma once

#include <windows.h>

#include "adapters/background/off_thread_transport.h"

namespace qirvel {

// Made on the thread that runs the windows.
class Win32WindowThread : public WindowThread {
public:
    Win32WindowThread();
    bool current() const override;
    void waitFor(const std::function<void()>& work, WhileWaiting input) override;

private:
    DWORD threadId_;
};

}  // namespace qirvel
