// SPDX-License-Identifier: GPL-3.0-or-later
// How text crosses between the core and the widgets: page bytes into shown text, and typed or
// pasted text into a one-line box.
#pragma once

#include <QString>

#include <string>

class QLineEdit;

namespace qirvel {

// The one place where the core's text becomes a widget's. The program's own texts are UTF-8;
// what a modem page contributes may be Windows-1251 (an SSID or host name typed on a Russian
// system), so every stretch that is valid UTF-8 stays UTF-8 and every other byte is read as
// Windows-1251: no byte turns into a replacement character. CR LF and lone CR become the
// widget's line break.
QString widgetText(const std::string& text);

// Makes a text box hold one line of at most maxCharacters characters (code points; 0 for no
// limit): line breaks in typed, pasted or dropped text are dropped, and text that does not fit
// is cut to what fits instead of being refused whole. Qt's own length limit counts UTF-16
// units and would cut a character outside the basic plane in half, so it is not used.
void makeSingleLineBox(QLineEdit* box, int maxCharacters = 0);

}  // namespace qirvel
