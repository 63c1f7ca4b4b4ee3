// SPDX-License-Identifier: GPL-3.0-or-later
// Window lookup and typing on the Windows desktop.
#include "adapters/win32/win32_window_lookup.h"

#include <windows.h>

#include <vector>

#include "platform/windows_system.h"

namespace qirvel {

namespace {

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

std::optional<WindowId> Win32WindowLookup::findVisibleWindow(const std::string& title) {
    const std::wstring wanted = toUtf16(title);
    HWND window = nullptr;
    while ((window = ::FindWindowExW(nullptr, window, nullptr, wanted.c_str())) != nullptr)
        if (::IsWindowVisible(window) && titleOf(window) == wanted) return idOf(window);
    return std::nullopt;
}

bool Win32WindowLookup::typeInto(WindowId window, const std::string& text) {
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

}  // namespace qirvel
