// SPDX-License-Identifier: GPL-3.0-or-later
// The icon in the notification area: the line as last recorded in its tooltip, a balloon on a
// resync, a margin drop or a modem that stopped answering, and a menu with the history window,
// the main window and quit. It comes back when Explorer restarts and goes with the object.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/line_events.h"
#include "history/line_sample.h"
#include "history/tray_text.h"

namespace qirvel {

// What the icon's menu and clicks ask for. A click or a double click on the icon opens the
// history, like the menu's first item.
struct TrayActions {
    std::function<void()> openHistory;     // "История линии"
    std::function<void()> openMainWindow;  // "Главное окно"
    std::function<void()> quit;            // "Выход"
};

// How the icon reaches the shell: Shell_NotifyIconW, or a test's stand-in that keeps the calls.
using ShellNotify = std::function<bool(DWORD message, NOTIFYICONDATAW& data)>;
ShellNotify systemNotificationArea();

class TrayIcon {
public:
    // The menu's commands, as WM_COMMAND brings them to window().
    enum Command : UINT { OpenHistory = 1, OpenMainWindow = 2, Quit = 3 };
    // The message the shell sends window() for the mouse and the keyboard on the icon.
    static constexpr UINT kIconMessage = WM_APP + 1;

    TrayIcon(TrayActions actions, bool recording, ShellNotify shell = systemNotificationArea());
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // The recording's two callbacks: a sample was recorded with these events; recording was
    // switched on or off.
    void showSample(const LineSample& sample, const std::vector<LineEvent>& events);
    void showRecording(bool on);

    // The hidden window that the shell and the menu talk to.
    HWND window() const { return window_; }
    // Whether the shell holds the icon now: not while there is no taskbar.
    bool inNotificationArea() const { return added_; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void iconEvent(UINT event, WPARAM anchor);
    void run(Command command);
    void showMenu(POINT where);

    NOTIFYICONDATAW iconData(UINT flags) const;
    void add();
    void setTooltip(const std::string& text);
    void showNotice(const TrayNotice& notice);

    TrayActions actions_;
    ShellNotify shell_;
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    UINT taskbarCreated_ = 0;
    std::wstring tooltip_;
    std::optional<LineSample> lastSample_;
    bool added_ = false;
    // Whether the shell sends NOTIFYICON_VERSION_4's events for the icon.
    bool newEvents_ = false;
};

// The text as UTF-16 that fits a field of `capacity` characters with its terminating zero,
// cut with "…" after a whole character when too long: a surrogate pair or a letter with its
// combining accents is never split.
std::wstring fitInto(std::string_view utf8, std::size_t capacity);

}  // namespace qirvel
