// SPDX-License-Identifier: GPL-3.0-or-later
// The window role of our windows.
#include "gui/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace qirvel {

namespace {

constexpr char kWindowRole[] = "accessibleWindowRole";

// Answers only for the object's own class, the first one the toolkit asks about, so that the
// windows' base classes are never asked for.
QAccessibleInterface* windowInterface(const QString& key, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow() || !widget->property(kWindowRole).toBool()) return nullptr;
    if (key != QLatin1StringView(object->metaObject()->className())) return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void presentAsWindow(QWidget* window) {
    static const bool installed = (QAccessible::installFactory(windowInterface), true);
    (void)installed;
    window->setProperty(kWindowRole, true);
}

}  // namespace qirvel
