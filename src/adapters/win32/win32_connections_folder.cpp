// SPDX-License-Identifier: GPL-3.0-or-later
// The network connections folder on the Windows desktop: its command line, its window, typing.
#include "adapters/win32/win32_connections_folder.h"

#include <windows.h>

#include <vector>

#include "platform/host_system.h"
#include "platform/windows_system.h"

namespace qirvel {

namespace {

// "/c" ends cmd once the folder is asked to open, "/x" turns the command extensions on.
constexpr char kFolderPrefix[] = "cmd /x/c ";

HWND handleOf(WindowId window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }

WindowId idOf(HWND window) { return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(window)); }

std::wstring titleOf(HWND window) {
    std::wstring title(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(::GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
    return title;
}

INPUT unicodeKey(wchar_t unit, bool release) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = unit;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (release ? KEYEVENTF_KEYUP : 0);
    return input;
}

}  // namespace

std::string networkFolderCommandLine(const std::string& windir) {
    const std::string panel = windir + "\\system32\\ncpa.cpl";
    if (holdsShellSyntax(panel)) return {};
    const bool blank = panel.find_first_of(" \t") != std::string::npos;
    return kFolderPrefix + (blank ? "\"" + panel + "\"" : panel);
}

std::optional<WindowId> findVisibleWindowTitled(const std::string& title) {
    const std::wstring wanted = toUtf16(title);
    HWND window = nullptr;
    while ((window = ::FindWindowExW(nullptr, window, nullptr, wanted.c_str())) != nullptr)
        if (::IsWindowVisible(window) && titleOf(window) == wanted) return idOf(window);
    return std::nullopt;
}

bool typeIntoForegroundWindow(WindowId window, const std::string& text) {
    const HWND target = handleOf(window);
    if (!::IsWindow(target) || !::IsWindowVisible(target)) return false;
    ::SetForegroundWindow(target);
    if (::GetForegroundWindow() != target) return false;
    std::vector<INPUT> keys;
    for (const wchar_t unit : toUtf16(text)) {
        keys.push_back(unicodeKey(unit, false));
        keys.push_back(unicodeKey(unit, true));
    }
    if (keys.empty()) return true;
    // One call: the system puts the whole series into the input stream without other input
    // between its keys.
    return ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)) == keys.size();
}

bool Win32ConnectionsFolder::open(const FolderRequest& request) {
    const std::string line = networkFolderCommandLine(environmentValue("windir"));
    const std::wstring application = systemCommandInterpreter();
    opened_ = !line.empty() && !application.empty() && launcher_({application, toUtf16(line), true});
    entryName_ = request.entryName;
    return opened_;
}

FolderWindow Win32ConnectionsFolder::look() {
    if (!opened_) return {FolderWindow::State::Unseeable};
    for (const char* title : {kNetworkFolderTitleRu, kNetworkFolderTitleEn})
        if (const auto window = findVisibleWindowTitled(title)) return {FolderWindow::State::Shown, *window};
    return {FolderWindow::State::NotYet};
}

bool Win32ConnectionsFolder::showEntry(WindowId window) { return typeIntoForegroundWindow(window, entryName_); }

}  // namespace qirvel
