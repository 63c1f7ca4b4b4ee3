// One modem operation at a time, started from a window.
#include "ui/guarded_operation.h"

#include <QPointer>
#include <QWidget>

#include "base/operation_guard.h"
#include "platform/qt/background_transport.h"
#include "platform/qt/qt_toolkit.h"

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

}  // namespace

bool runGuarded(OperationGuard& guard, QWidget* window, const std::vector<QWidget*>& controls,
                const std::function<void()>& operation) {
    const auto hold = guard.tryHold();
    if (!hold) return false;
    const BoxOwner owner(window);
    const ModemOperation modemOperation;
    const ControlsDisabled disabled(controls);
    operation();
    return true;
}

}  // namespace qirvel
