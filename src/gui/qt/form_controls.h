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

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace qirvel {

class PictureBox;
class PictureButton;
class PictureKey;

inline QString designText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window's title, fixed client size, background and, for a window without a title, its
// name for a screen reader.
void setupWindow(QWidget* window, const forms::Form& form);

// Gives a control the window made what its description fixes, and places it.
void describe(QWidget* widget, const forms::Control& control);

// Places a control by its description again, as a label sized to its text has to be when its
// text changes.
void placeDescribed(QWidget* widget, const forms::Control& control);

QGroupBox* makeFrame(QWidget* parent, const forms::Control& control);
// A text box, or a password box with its reveal switch; it starts with the caption's text.
QLineEdit* makeTextBox(QWidget* parent, const forms::Control& control);
QPlainTextEdit* makeTextArea(QWidget* parent, const forms::Control& control);
QLabel* makeLabel(QWidget* parent, const forms::Control& control);
QComboBox* makeDropDownList(QWidget* parent, const forms::Control& control);
QCheckBox* makeCheckBox(QWidget* parent, const forms::Control& control);
QRadioButton* makeOptionButton(QWidget* parent, const forms::Control& control);
QPushButton* makePushButton(QWidget* parent, const forms::Control& control);
PictureButton* makePictureButton(QWidget* parent, const forms::Control& control);
PictureBox* makePictureBox(QWidget* parent, const forms::Control& control);
PictureKey* makePictureKey(QWidget* parent, const forms::Control& control);
// A separator line or a rectangle outline.
QFrame* makeLine(QWidget* parent, const forms::Control& control);
QTimer* makeTimer(QObject* parent, const forms::Timer& timer);

// Each label names its box for a screen reader and focuses it by its access key, and Tab goes
// through the window's controls in the order of their places in the description.
void linkControls(QWidget* window, const forms::Form& form);
void setFocusOrder(QWidget* window, const forms::Form& form);

// The window's control of that description (tests find controls this way too); a control of
// an array is told by its element number. Windows open over this one (a dialog, the progress
// window) are its children too, with design names of their own: their controls are not its.
template <class Widget = QWidget>
Widget* controlOf(const QWidget* window, const forms::Control& control) {
    const QList<Widget*> named = window->findChildren<Widget*>(designText(control.designName));
    for (Widget* widget : named) {
        if (widget->window() != window->window()) continue;
        const QVariant element = widget->property("element");
        if (control.element < 0 || (element.isValid() && element.toInt() == control.element)) return widget;
    }
    return nullptr;
}

}  // namespace qirvel
