// SPDX-License-Identifier: GPL-3.0-or-later
// One modem operation at a time, started from a window.
#include "gui/qt/guarded_operation.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "base/operation_guard.h"
#include "adapters/qt/background_transport.h"
#include "adapters/qt/qt_toolkit.h"
#include "adapters/qt/window_thread_wait.h"

namespace qirvel {

namespace {

// A control disabled on its own before stays disabled.
class ControlsDisabled {
public:
    explicit ControlsDisabled(const std::vector<QWidget*>& controls) {
        for (QWidget* control : controls) {
            if (control->testAttribute(Qt::WA_ForceDisabled)) continue;
            control->setEnabled(false);
            disabled_.emplace_back(control);
        }
    }
    ~ControlsDisabled() {
        for (const QPointer<QWidget>& control : disabled_)
            if (control) control->setEnabled(true);
    }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    std::vector<QPointer<QWidget>> disabled_;
};

// Gives the focus back, at the end of an operation, to the control that started it. Disabling
// that control pushed the focus on to the next one (often the information area, which shows no
// mark), and a keyboard user would lose their place. A focus the user moved meanwhile stays.
class FocusReturn {
public:
    explicit FocusReturn(QWidget* window) : window_(window), starter_(QApplication::focusWidget()) {}
    // Where the focus stands once the controls are disabled.
    void noteDisplaced() { displaced_ = QApplication::focusWidget(); }
    ~FocusReturn() {
        if (!window_ || !starter_ || starter_->window() != window_->window()) return;
        if (QApplication::focusWidget() != displaced_.data()) return;
        if (starter_->isEnabled() && starter_->isVisible()) starter_->setFocus(Qt::OtherFocusReason);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> starter_;
    QPointer<QWidget> displaced_;
};

}  // namespace

bool runGuarded(OperationGuard& guard, QWidget* window, const std::vector<QWidget*>& controls,
                const std::function<void()>& operation) {
    const auto hold = guard.tryHold();
    if (!hold) return false;
    const BoxOwner owner(window);
    const ModemOperation modemOperation;
    FocusReturn focus(window);
    {
        const ControlsDisabled disabled(controls);
        focus.noteDisplaced();
        operation();
    }
    return true;
}

bool runReading(OperationGuard& guard, QWidget* window, const std::function<void()>& reading) {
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

bool deferBehindReading(OperationGuard& guard, QWidget* window, std::function<void()> action) {
    if (!guard.heldByReading()) return false;
    guard.keep([window = QPointer<QWidget>(window), action = std::move(action)] {
        if (window && window->isVisible()) action();
    });
    return true;
}

}  // namespace qirvel
