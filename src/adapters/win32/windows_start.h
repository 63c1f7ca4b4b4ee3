// SPDX-License-Identifier: GPL-3.0-or-later
// What a Windows run starts from: its argument text, where the provider's profile lies, and
// the Windows adapters behind the seams the windows take.
#pragma once

#include <string>
#include <string_view>

#include "adapters/win32/ras_phone_book.h"
#include "adapters/win32/win32_connections_folder.h"
#include "adapters/win32/win32_process_starter.h"

namespace qirvel {

// The system's side of a run with windows: the console probes, the network connections folder
// and the phone book, each the Windows one.
struct WindowsSystem {
    Win32ProcessStarter processes;
    Win32ConnectionsFolder folder;
    WindowsRasPhoneBook phonebook;
};

// The argument text of a command line (GetCommandLineW) as UTF-8: everything after the
// program's own path (in quotes or up to the first blank) and the blanks after it, as it
// stands, quotes included.
std::string argumentTextOf(std::wstring_view commandLine);

// "%ProgramData%\QIRVEL\profile.ini"; empty when ProgramData is not set.
std::string systemProfilePath();

}  // namespace qirvel
