// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the UTF-16 of the Windows API, and who may change a file or directory, for the
// Windows forms of the core's files and the Windows adapters.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/trusted_files.h"

namespace qirvel {

std::wstring toUtf16(std::string_view utf8);
std::string toUtf8(std::wstring_view utf16);

// Empty when the object behind the handle is owned by an allowed owner and no one else may
// change it; otherwise why not. Administrators and the system are always allowed: they can
// change anything anyway. FileOwners::Root allows no one else, the others also the user.
std::string writersRefusal(HANDLE object, FileOwners owners);

}  // namespace qirvel
