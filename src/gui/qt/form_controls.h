// SPDX-License-Identifier: GPL-3.0-or-later
// Qt controls made from the window descriptions: what a description fixes (name, place,
// caption, font, colour, limit, tooltip, accessible name, start state) is set here, in one
// place; the windows add only their behaviour.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <string_view>

#include "forms/form.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace qirvel {

class PictureButton;

inline QString designText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window's title, fixed client size and background.
void setupWindow(QWidget* window, const forms::Form& form);

// Gives a control the window made what its description fixes, and places it.
void describe(QWidget* widget, const forms::Control& control);

QGroupBox* makeFrame(QWidget* parent, const forms::Control& control);
QLineEdit* makeTextBox(QWidget* parent, const forms::Control& control);
QLabel* makeLabel(QWidget* parent, const forms::Control& control);
PictureButton* makePictureButton(QWidget* parent, const forms::Control& control);

// Tab goes through the window's controls in the order of their places in the description.
void setFocusOrder(QWidget* window, const forms::Form& form);

// The window's control of that description (tests find controls this way too); a control of
// an array is told by its element number.
template <class Widget = QWidget>
Widget* controlOf(const QWidget* window, const forms::Control& control) {
    const QList<Widget*> named = window->findChildren<Widget*>(designText(control.designName));
    for (Widget* widget : named) {
        const QVariant element = widget->property("element");
        if (control.element < 0 || (element.isValid() && element.toInt() == control.element)) return widget;
    }
    return nullptr;
}

}  // namespace qirvel
