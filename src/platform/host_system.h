// SPDX-License-Identifier: GPL-3.0-or-later
// What the core takes from the operating system in its own terms: environment values and file
// paths as UTF-8, and texts that the system keeps in its own code page.
#pragma once

#include <string>
#include <string_view>

namespace qirvel {

// The variable's value as UTF-8; empty when it is unset.
std::string environmentValue(const char* name);

// A name in a directory, joined with the system's separator ("\" on Windows).
std::string pathInDirectory(const std::string& directory, const std::string& name);

// The code page of the system's plain text files: the ANSI code page on Windows (1251 on a
// Russian one), UTF-8 itself elsewhere. A character that the code page lacks becomes "?".
std::string toSystemCodePage(std::string_view utf8);
std::string fromSystemCodePage(std::string_view bytes);

}  // namespace qirvel
