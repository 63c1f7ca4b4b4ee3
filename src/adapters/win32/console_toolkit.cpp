// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit of a run without windows.
#include "adapters/win32/console_toolkit.h"

#include <windows.h>

#include <cstdio>

namespace qirvel {

MsgAnswer ConsoleToolkit::messageBox(const std::string& text, const std::string& title, MsgIcon, MsgButtons buttons) {
    std::fprintf(stderr, "qirvel: %s%s%s\n", title.c_str(), title.empty() ? "" : ": ", text.c_str());
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
}

std::string ConsoleToolkit::inputBox(const std::string&, const std::string&, const std::string&) { return {}; }

void ConsoleToolkit::endProgram() {
    std::fflush(nullptr);
    ::ExitProcess(0);
}

}  // namespace qirvel
