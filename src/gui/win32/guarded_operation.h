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

}  // namespace qirvel
