// SPDX-License-Identifier: GPL-3.0-or-later
// One modem operation at a time, started from a window.
#include "gui/qt/guarded_operation.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "base/focus_return.h"
#include "base/operation_guard.h"
#include "adapters/qt/background_transport.h"
#include "adapters/qt/qt_toolkit.h"
#include "adapters/qt/window_thread_wait.h"
#include "gui/qt/form_style.h"

namespace qirvel {

namespace {

// The control that holds the focus stays enabled but refuses the user's clicks and keys:
// disabling it would make the toolkit push the focus through the next controls (disabled in
// turn), and a screen reader would read each of them. The others are disabled; a control
// disabled on its own before stays disabled.
class ControlsUnavailable : public QObject {
public:
    explicit ControlsUnavailable(const std::vector<QWidget*>& controls) {
        for (QWidget* control : controls) {
            if (control->testAttribute(Qt::WA_ForceDisabled)) continue;
            if (control->window()->focusWidget() == control) {
                control->installEventFilter(this);
                showUnavailable(control, true);
                held_.emplace_back(control);
            } else {
                control->setEnabled(false);
                disabled_.emplace_back(control);
            }
        }
    }
    ~ControlsUnavailable() override {
        for (const QPointer<QWidget>& control : disabled_)
            if (control) control->setEnabled(true);
        for (const QPointer<QWidget>& control : held_)
            if (control) showUnavailable(control, false);
    }
    ControlsUnavailable(const ControlsUnavailable&) = delete;
    ControlsUnavailable& operator=(const ControlsUnavailable&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Shortcut: return true;
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                // Tab and the arrows still move on; only what would press the control is refused.
                const int key = static_cast<QKeyEvent*>(event)->key();
                return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
            }
            default: return false;
        }
    }

private:
    std::vector<QPointer<QWidget>> disabled_;
    std::vector<QPointer<QWidget>> held_;
};

// Gives the focus back, at the end of an operation, to the control that started it, whatever
// boxes and progress windows took it meanwhile, unless the user went elsewhere in the window.
class FocusGoesBack : public QObject {
public:
    explicit FocusGoesBack(QWidget* window)
        : window_(window), rule_(QPointer<QWidget>(window ? window->window()->focusWidget() : nullptr)) {
        if (window_) QApplication::instance()->installEventFilter(this);
    }
    ~FocusGoesBack() override {
        if (!window_) return;
        QApplication::instance()->removeEventFilter(this);
        const QWidget* top = window_->window();
        // A control deleted meanwhile is a null one here, which the rule passes over.
        const auto target = rule_.target([top](const QPointer<QWidget>& control) {
            return control->window() == top && control->isVisible() && control->isEnabled() &&
                   control->focusPolicy() != Qt::NoFocus;
        });
        if (target && top->focusWidget() != target->data()) (*target)->setFocus(Qt::OtherFocusReason);
    }
    FocusGoesBack(const FocusGoesBack&) = delete;
    FocusGoesBack& operator=(const FocusGoesBack&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || !target->isWidgetType() || !window_) return false;
        auto* control = static_cast<QWidget*>(target);
        if (control->window() != window_->window()) return false;
        switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::MouseFocusReason:
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason: rule_.arrived(QPointer<QWidget>(control), FocusCause::User); break;
            default: rule_.arrived(QPointer<QWidget>(control), FocusCause::System);
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    FocusReturn<QPointer<QWidget>> rule_;
};

}  // namespace

bool runGuarded(OperationGuard& guard, QWidget* window, const std::vector<QWidget*>& controls,
                const std::function<void()>& operation) {
    const auto hold = guard.tryHold();
    if (!hold) return false;
    const BoxOwner owner(window);
    const ModemOperation modemOperation;
    const FocusGoesBack focus(window);
    {
        const ControlsUnavailable unavailable(controls);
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
