// SPDX-License-Identifier: GPL-3.0-or-later
// How text crosses between the core and the widgets: page bytes into shown text, and typed or
// pasted text into a one-line box.
#pragma once

#include <QString>

#include <string>

class QLineEdit;

namespace qirvel {

// The one place where the core's text becomes a widget's: read as readableText reads it (UTF-8
// where it is, Windows-1251 elsewhere), with CR LF and lone CR made the widget's line break.
QString widgetText(const std::string& text);

// Makes a text box hold one line of at most maxCharacters characters (code points; 0 for no
// limit): line breaks in typed, pasted or dropped text are dropped, and text that does not fit
// is cut to what fits instead of being refused whole. Qt's own length limit counts UTF-16
// units and would cut a character outside the basic plane in half, so it is not used.
void makeSingleLineBox(QLineEdit* box, int maxCharacters = 0);

}  // namespace qirvel
