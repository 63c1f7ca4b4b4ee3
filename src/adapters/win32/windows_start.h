// SPDX-License-Identifier: GPL-3.0-or-later
// What a Windows run starts from: its argument text and where the provider's profile lies.
#pragma once

#include <string>
#include <string_view>

namespace qirvel {

// The argument text of a command line (GetCommandLineW) as UTF-8: everything after the
// program's own path (in quotes or up to the first blank) and the blanks after it, as it
// stands, quotes included.
std::string argumentTextOf(std::wstring_view commandLine);

// "%ProgramData%\QIRVEL\profile.ini"; empty when ProgramData is not set.
std::string systemProfilePath();

}  // namespace qirvel
