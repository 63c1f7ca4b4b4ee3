// SPDX-License-Identifier: GPL-3.0-or-later
// The window role of our windows, and our picture buttons as a screen reader sees them.
#include "gui/qt/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "gui/qt/form_style.h"

namespace qirvel {

namespace {

constexpr char kWindowRole[] = "accessibleWindowRole";
constexpr QLatin1StringView kPictureButtonClasses[] = {QLatin1StringView("qirvel::PictureButton"),
                                                       QLatin1StringView("qirvel::PictureKey")};

// A button that may hold the focus for a running operation: it is then shown unavailable rather
// than disabled (see showUnavailable), and a screen reader learns so from its state and finds no
// action to press. Otherwise as the toolkit presents a button: named by its lettering unless it
// has a name of its own, a toggle when it is checkable.
class PictureButtonInterface : public QAccessibleWidget {
public:
    explicit PictureButtonInterface(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const QAbstractButton* shown = button();
        if (shown->isCheckable()) {
            state.checkable = true;
            state.checked = shown->isChecked();
        }
        state.pressed = shown->isDown();
        if (shownUnavailable(shown)) state.disabled = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty()) return button()->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable()) names.prepend(pressName());
        return names;
    }

    void doAction(const QString& name) override {
        if (name == pressName()) {
            if (pressable()) button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    bool pressable() const { return button()->isEnabled() && !shownUnavailable(button()); }
    const QString& pressName() const {
        return button()->isCheckable() ? QAccessibleActionInterface::toggleAction()
                                       : QAccessibleActionInterface::pressAction();
    }
};

// Answers only for the object's own class, the first one the toolkit asks about, so that the
// windows' base classes are never asked for.
QAccessibleInterface* ourInterface(const QString& key, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    for (const QLatin1StringView pictureButton : kPictureButtonClasses)
        if (key == pictureButton) return new PictureButtonInterface(static_cast<QAbstractButton*>(widget));
    if (!widget->isWindow() || !widget->property(kWindowRole).toBool()) return nullptr;
    if (key != QLatin1StringView(object->metaObject()->className())) return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void presentToScreenReaders() {
    static const bool installed = (QAccessible::installFactory(ourInterface), true);
    (void)installed;
}

void presentAsWindow(QWidget* window) {
    presentToScreenReaders();
    window->setProperty(kWindowRole, true);
}

}  // namespace qirvel
