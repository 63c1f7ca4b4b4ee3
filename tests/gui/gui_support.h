// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tests share: finding a control by its description, reading a box's rules.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QValidator>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "forms/diagnostics_form.h"
#include "forms/expert_settings_form.h"
#include "forms/form.h"
#include "forms/interface_dialog_form.h"
#include "forms/main_window_form.h"
#include "forms/model_selection_form.h"
#include "forms/progress_form.h"
#include "gui/qt/form_controls.h"
#include "gui/qt/main_window.h"
#include "gui/qt/model_selection_window.h"

// Failures show texts as text, not as UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace qirvel {

// A described window's control by its description.
template <typename T>
T* control(const QWidget* window, const forms::Control& described) {
    T* found = controlOf<T>(window, described);
    if (!found) ADD_FAILURE() << "no control " << described.designName;
    return found;
}

template <typename T>
T* control(const QObject* window, const forms::Timer& described) {
    T* found = window->findChild<T*>(designText(described.designName));
    if (!found) ADD_FAILURE() << "no timer " << described.designName;
    return found;
}

// A control of a window that has no description (the line history's).
template <typename T>
T* control(const QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found) ADD_FAILURE() << "no control " << name;
    return found;
}

// Deletes the main and selection windows still there: the main window closes itself with
// deferred deletion, which no event loop runs in a test, and the selection window is left to
// its owner. A window takes its own top-level children (the popups of its lists) with it, so
// the windows are picked before any of them goes.
inline void deleteProgramWindows() {
    std::vector<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<MainWindow*>(window) || qobject_cast<ModelSelectionWindow*>(window)) windows.push_back(window);
    for (QWidget* window : windows) delete window;
}

// What the box makes of a text typed or pasted into it when it is empty, without touching it.
inline QString textTaken(const QLineEdit* box, QString text) {
    int cursor = static_cast<int>(text.size());
    if (const QValidator* rule = box->validator()) {
        if (rule->validate(text, cursor) == QValidator::Invalid) return QString();
    }
    return text.left(box->maxLength());
}

}  // namespace qirvel
