// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for slow work without stopping the windows: the work runs on a worker thread while
// the window thread turns a local event loop.
#pragma once

#include <functional>

class QWidget;

namespace qirvel {

// What the windows do with the user's input while the window thread waits.
enum class WhileWaiting {
    // The user's own operation waits: the user's input stays in the window system's queue and
    // is handled, in the order it came, once the wait is over, as in a program whose thread
    // the operation held. The cursor shows that the program is busy.
    HoldInput,
    // A reading the program takes on its own waits: the windows take the user's input as usual.
    TakeInput,
};

// True on the thread that runs the windows' event loop.
bool onWindowThread();

// Runs the work on a worker thread and returns when it has ended. Meanwhile the calling (window)
// thread waits in a local event loop: windows paint and timers tick, and the user's input is
// held or taken as `input` says. Only the application quitting ends the loop early; then the
// rest of the work is waited for without events.
void waitOffWindowThread(const std::function<void()>& work, WhileWaiting input = WhileWaiting::HoldInput);

// While input is held, a request to close a window that the window system sends is dropped,
// except for the windows named here: their close handler waits for the operation to end.
void letCloseWhileWaiting(QWidget* window);

}  // namespace qirvel
