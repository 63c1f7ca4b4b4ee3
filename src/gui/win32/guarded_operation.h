// SPDX-License-Identifier: GPL-3.0-or-later
// One modem operation at a time, started from a Win32 window.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace qirvel {

class OperationGuard;

// Runs the user's operation while holding the guard, with the window as the owner of its
// message boxes, its requests off the window thread with one time budget, and the controls
// that start operations disabled. The user's input that comes while a request is waited for
// stays queued and is handled once the operation has ended. Each control gets back the state
// it had, and the focus goes back to the control that had it when the operation began.
// Does nothing, and answers false, while another operation holds the guard.
bool runGuarded(OperationGuard& guard, HWND window, const std::vector<HWND>& controls,
                const std::function<void()>& operation);

// Runs a reading that the program takes on its own (a traffic meter tick, a line history
// sample) while holding the guard, with the window (if any) as the owner of its message boxes.
// The user does not wait for it: the windows take input as usual while the modem is waited
// for, and what the user asks for meanwhile (see deferBehindReading) runs as soon as it has
// ended. Does nothing, and answers false, while another operation holds the guard.
bool runReading(OperationGuard& guard, HWND window, const std::function<void()>& reading);

// While a reading holds the guard, keeps the user's action to run once the reading has ended
// and answers true: one operation at a time, and nothing the user asked for is lost. The
// action does not run if its window is gone or hidden by then. Answers false, and keeps
// nothing, when no reading holds the guard.
bool deferBehindReading(OperationGuard& guard, HWND window, std::function<void()> action);

}  // namespace qirvel
