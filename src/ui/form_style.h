// The look the windows share: fixed size, background, base font, frames and labels.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace qirvel {

enum class Background { Grey, System };

// A window of fixed client size in twips, the base font of the designs and, unless the design
// keeps the system colour, the light grey background.
void setupWindow(QWidget* window, const QString& title, int widthTwips, int heightTwips,
                 Background background);

void centreOnScreen(QWidget* window);

// A frame whose caption may be bold 9.75 pt without its contents inheriting the font.
QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption, bool boldCaption, int left,
                     int top, int width, int height);

// A label sized to its text.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top);

// A label of the design's size; long texts wrap.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                  int height);

// The font made smaller, down to a floor, until the text fits the box: the faces at hand are
// wider than the one the designs were measured with, and a cut-off text says nothing.
QFont fittedFont(QFont font, const QRect& box, int flags, const QString& text);

// Fits a wrapped label of fixed size to its text.
void fitToBox(QLabel* label);

void setTextColour(QWidget* widget, QColor colour);
void setBold975(QWidget* widget);

// The one place where the core's text becomes a widget's: decoded as UTF-8 (the program's
// own texts are UTF-8; what the modem's pages contribute is ASCII, and any other byte shows as
// a replacement character), with CR LF and lone CR turned into the widget's line break.
QString widgetText(const std::string& text);

// Limits a text box to a number of characters (code points): Qt's own limit counts UTF-16
// units and would cut a character outside the basic plane in half.
void limitCharacters(QLineEdit* box, int characters);

}  // namespace qirvel
