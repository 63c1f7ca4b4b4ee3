// SPDX-License-Identifier: GPL-3.0-or-later
// One modem operation at a time, started from a window.
#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace qirvel {

class OperationGuard;

// Runs the user's operation while holding the guard, with the window as the owner of its
// message boxes, its requests off the window thread with one time budget, and the controls
// that start operations unavailable, so that a click while it lets events run cannot start a
// second one over it. The focus stays where it is meanwhile: the control that holds it is
// shown unavailable and refuses clicks rather than being disabled. The user's input that comes
// while a request is waited for is handled once the operation has ended. Each control gets back
// exactly the state it had, and the focus goes back to the control that had it when the
// operation began, whatever boxes came between, unless the user went to another control of the
// window meanwhile.
// Does nothing, and answers false, while another operation holds the guard.
bool runGuarded(OperationGuard& guard, QWidget* window, const std::vector<QWidget*>& controls,
                const std::function<void()>& operation);

// Runs a reading that the program takes on its own (a traffic meter tick, a line history
// sample) while holding the guard, with the window (if any) as the owner of its message boxes.
// The user does not wait for it: the windows take input as usual while the modem is waited
// for, and what the user asks for meanwhile (see deferBehindReading) runs as soon as it has
// ended. Does nothing, and answers false, while another operation holds the guard.
bool runReading(OperationGuard& guard, QWidget* window, const std::function<void()>& reading);

// While a reading holds the guard, keeps the user's action to run once the reading has ended
// and answers true: one operation at a time, and nothing the user asked for is lost. The
// action does not run if its window has closed by then. Answers false, and keeps nothing,
// when no reading holds the guard.
bool deferBehindReading(OperationGuard& guard, QWidget* window, std::function<void()> action);

}  // namespace qirvel
