// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tests under wine share: a window's text and place, and acting on a modal
// window from inside the loop that runs it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/windows_system.h"

namespace qirvel::testing {

inline std::string windowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return toUtf8(text);
}

inline RECT clientRectOf(HWND control) {
    RECT rect;
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Runs the action from inside whatever modal loop the window thread turns next, once a window
// of this thread's with that title shows: modal dialogs and boxes do not return to the test.
class WhenShown {
public:
    WhenShown(std::string title, std::function<void(HWND)> act) : title_(std::move(title)), act_(std::move(act)) {
        current() = this;
        timer_ = ::SetTimer(nullptr, 0, 10, &WhenShown::tick);
    }
    ~WhenShown() {
        ::KillTimer(nullptr, timer_);
        current() = nullptr;
    }
    bool acted() const { return acted_; }

private:
    static WhenShown*& current() {
        static WhenShown* pending = nullptr;
        return pending;
    }
    static BOOL CALLBACK visit(HWND window, LPARAM self) {
        auto* when = reinterpret_cast<WhenShown*>(self);
        if (::IsWindowVisible(window) && windowText(window) == when->title_) when->found_ = window;
        return TRUE;
    }
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        WhenShown* when = current();
        if (when == nullptr || when->acted_) return;
        when->found_ = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &WhenShown::visit, reinterpret_cast<LPARAM>(when));
        if (when->found_ == nullptr) return;
        when->acted_ = true;
        when->act_(when->found_);
    }

    std::string title_;
    std::function<void(HWND)> act_;
    UINT_PTR timer_ = 0;
    HWND found_ = nullptr;
    bool acted_ = false;
};


}  // namespace qirvel::testing
