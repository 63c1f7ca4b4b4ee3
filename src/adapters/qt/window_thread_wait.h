// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for slow work without stopping the windows: the work runs on a worker thread while
// the window thread turns a local event loop.
#pragma once

#include <functional>

#include "adapters/background/off_thread_transport.h"

class QWidget;

namespace qirvel {

// True on the thread that runs the windows' event loop.
bool onWindowThread();

// Runs the work on a worker thread and returns when it has ended. Meanwhile the calling (window)
// thread waits in a local event loop: windows paint and timers tick, and the user's input is
// held or taken as `input` says. Only the application quitting ends the loop early; then the
// rest of the work is waited for without events.
void waitOffWindowThread(const std::function<void()>& work, WhileWaiting input = WhileWaiting::HoldInput);

// Qt's window thread, as the off-thread transport waits on it.
WindowThread& qtWindowThread();

// While input is held, a request to close a window that the window system sends is dropped,
// except for the windows named here: their close handler waits for the operation to end.
void letCloseWhileWaiting(QWidget* window);

}  // namespace qirvel
