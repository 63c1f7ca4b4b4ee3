// SPDX-License-Identifier: GPL-3.0-or-later
// The look the windows share: fixed size, background, base font, frames, labels and focus marks.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QWidget;

namespace qirvel {

enum class Background { Grey, System };

// A window of fixed client size in twips, the base font of the designs and, unless the design
// keeps the system colour, the light grey background.
void setupWindow(QWidget* window, const QString& title, int widthTwips, int heightTwips, Background background);

void centreOnScreen(QWidget* window);

// A frame whose caption may be bold 9.75 pt without its contents inheriting the font.
QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption, bool boldCaption, int left, int top,
                     int width, int height);

// Labels show their text as plain text: some of them show what a modem page said, and markup
// there must not be read as rich text.

// A one-line text box of the design's place; line breaks never get in, and a maxCharacters
// above 0 limits it to that many characters.
QLineEdit* makeTextBox(QWidget* parent, const char* name, int left, int top, int width, int height,
                       int maxCharacters = 0);

// A label sized to its text.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top);

// A label of the design's size; long texts wrap. fitToBoxes makes its text fit.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height);

// The font made smaller as forms::fittedPoints makes it, until the text fits the box.
QFont fittedFont(QFont font, const QRect& box, int flags, const QString& text);

// Fits a label of fixed size to its text, starting from the font it had when first fitted, so
// a label whose text changes grows back as well. A label that does not wrap shows its first
// lines only, so only its width counts.
void fitToBox(QLabel* label);

// Fits the fixed labels and the drop-down lists of a window, once its fonts are set.
void fitToBoxes(QWidget* window);

enum class FocusMark {
    Frame,       // a dark line with a light one inside it, just inside a control's edge
    AroundText,  // a dotted black and white line close around one line of text, which a
                 // thicker one would cover
};

// A focus mark that stands out on the grey, on white and on the selection colour alike.
void drawFocusMark(QPainter& painter, const QRect& rect, FocusMark mark = FocusMark::Frame);

// A control that keeps the focus while an operation runs cannot be disabled (the toolkit would
// push the focus on), so it is shown as disabled and refuses clicks and keys instead. The
// picture controls draw themselves greyed; any other control takes the disabled colours.
void showUnavailable(QWidget* control, bool unavailable);
bool shownUnavailable(const QWidget* control);

void setTextColour(QWidget* widget, QColor colour);
void setBold975(QWidget* widget);

}  // namespace qirvel
