// SPDX-License-Identifier: GPL-3.0-or-later
// One modem operation at a time, started from a Win32 window.
#include "gui/win32/guarded_operation.h"

#include "adapters/background/off_thread_transport.h"
#include "base/focus_return.h"
#include "base/operation_guard.h"
#include "gui/win32/win32_toolkit.h"

namespace qirvel {

namespace {

// A control disabled on its own before stays disabled.
class ControlsDisabled {
public:
    explicit ControlsDisabled(const std::vector<HWND>& controls) {
        for (HWND control : controls) {
            if (!::IsWindowEnabled(control)) continue;
            ::EnableWindow(control, FALSE);
            disabled_.push_back(control);
        }
    }
    ~ControlsDisabled() {
        for (HWND control : disabled_)
            if (::IsWindow(control)) ::EnableWindow(control, TRUE);
    }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    std::vector<HWND> disabled_;
};

// Disabling the control that started the operation takes the focus from it; the focus rule
// both editions follow gives it back, unless the user went on to another control meanwhile.
class StarterFocus {
public:
    StarterFocus() : rule_(::GetFocus()) {}
    void noteDisplaced() { displaced_ = ::GetFocus(); }
    ~StarterFocus() {
        const HWND now = ::GetFocus();
        if (now != displaced_) rule_.arrived(now, FocusCause::User);
        const auto target = rule_.target(
            [](HWND control) { return ::IsWindow(control) && ::IsWindowEnabled(control) && ::IsWindowVisible(control); });
        if (target && *target != now) ::SetFocus(*target);
    }
    StarterFocus(const StarterFocus&) = delete;
    StarterFocus& operator=(const StarterFocus&) = delete;

private:
    FocusReturn<HWND> rule_;
    HWND displaced_ = nullptr;
};

}  // namespace

bool runGuarded(OperationGuard& guard, HWND window, const std::vector<HWND>& controls,
                const std::function<void()>& operation) {
    const auto hold = guard.tryHold();
    if (!hold) return false;
    const BoxOwner owner(window);
    const ModemOperation modemOperation;
    StarterFocus focus;
    {
        const ControlsDisabled disabled(controls);
        focus.noteDisplaced();
        operation();
    }
    return true;
}

bool runReading(OperationGuard& guard, HWND window, const std::function<void()>& reading) {
    {
        const auto hold = guard.tryHold(OperationGuard::Holder::Reading);
        if (!hold) return false;
        const BoxOwner owner(window);
        const ModemOperation modemOperation(WhileWaiting::TakeInput);
        reading();
    }
    for (const std::function<void()>& action : guard.takeKept()) action();
    return true;
}

bool deferBehindReading(OperationGuard& guard, HWND window, std::function<void()> action) {
    if (!guard.heldByReading()) return false;
    guard.keep([window, action = std::move(action)] {
        if (::IsWindow(window) && ::IsWindowVisible(window)) action();
    });
    return true;
}

}  // namespace qirvel
