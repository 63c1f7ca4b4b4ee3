// SPDX-License-Identifier: GPL-3.0-or-later
// The argument text and the system profile's place on Windows.
#include "adapters/win32/windows_start.h"

#include "platform/host_system.h"
#include "platform/windows_system.h"

namespace qirvel {

namespace {

bool isBlank(wchar_t ch) { return ch == L' ' || ch == L'\t'; }

}  // namespace

std::string argumentTextOf(std::wstring_view commandLine) {
    std::size_t end = 0;
    if (!commandLine.empty() && commandLine.front() == L'"') {
        end = commandLine.find(L'"', 1);
        end = end == std::wstring_view::npos ? commandLine.size() : end + 1;
    } else {
        while (end < commandLine.size() && !isBlank(commandLine[end])) ++end;
    }
    while (end < commandLine.size() && isBlank(commandLine[end])) ++end;
    return toUtf8(commandLine.substr(end));
}

std::string systemProfilePath() {
    const std::string programData = environmentValue("ProgramData");
    if (programData.empty()) return {};
    return pathInDirectory(pathInDirectory(programData, "QIRVEL"), "profile.ini");
}

}  // namespace qirvel
