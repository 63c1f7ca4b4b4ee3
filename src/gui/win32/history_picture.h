// SPDX-License-Identifier: GPL-3.0-or-later
// The history's graphs as a PNG file's bytes, with a line above them that says what they show.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace qirvel {

// The bitmap under a band with the title (elided to its width, in the font given), encoded as
// PNG by GDI+; nullopt when GDI+ could not encode it.
std::optional<std::string> titledPng(HDC like, HBITMAP graphs, const std::string& title, HFONT font);

// The bitmap as it stands, encoded as PNG.
std::optional<std::string> encodePng(HBITMAP bitmap);

}  // namespace qirvel
