// SPDX-License-Identifier: GPL-3.0-or-later
// One modem operation at a time, started from a window.
#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace qirvel {

class OperationGuard;

// Runs the operation while holding the guard, with the window as the owner of its message
// boxes, its requests off the window thread with one time budget, and the controls that start
// operations disabled, so that a click while it lets events run cannot start a second one
// over it. Each control gets back exactly the state it had, and the focus goes back to the
// control that had it when the operation began.
// Does nothing, and answers false, while another operation holds the guard.
bool runGuarded(OperationGuard& guard, QWidget* window, const std::vector<QWidget*>& controls,
                const std::function<void()>& operation);

}  // namespace qirvel
