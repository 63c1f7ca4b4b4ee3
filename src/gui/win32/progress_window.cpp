// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window and the host that creates it afresh for each provisioning run.
#include "gui/win32/progress_window.h"

#include "forms/progress_form.h"
#include "platform/windows_system.h"

namespace qirvel {

namespace form = forms::progress;

ProgressWindow::ProgressWindow(HWND owner) : FormWindow(form::form, owner, WindowFrame::Window) {
    // No title bar and no border: the outline in the description is the window's edge.
    ::SetWindowLongPtrW(handle(), GWL_STYLE, WS_POPUP);
    ::SetWindowLongPtrW(handle(), GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    ::SetWindowPos(handle(), nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The window has no title: it is named by what it says.
    ::SetWindowTextW(handle(), toUtf16(form::form.accessibleName).c_str());
    placeAt(dpi());
}

// The port-forwarding status spans lines joined by CR LF.
void ProgressWindow::setStatus(const std::string& text) {
    setText(form::statusLabel, text);
    ::UpdateWindow(handle());
}

void ProgressWindow::showQuietly() {
    const HMONITOR monitor = ::MonitorFromWindow(handle(), MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(monitor, &info);
    RECT own{};
    ::GetWindowRect(handle(), &own);
    const RECT& area = info.rcWork;
    ::SetWindowPos(handle(), HWND_TOP, area.left + (area.right - area.left - (own.right - own.left)) / 2,
                   area.top + (area.bottom - area.top - (own.bottom - own.top)) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::UpdateWindow(handle());
}

// Runs never nest: the operation guard lets one run at a time.
ProgressView& ProgressWindowHost::open(bool visible) {
    form_.reset();
    form_ = std::make_unique<ProgressWindow>(owner_);
    if (visible) form_->showQuietly();
    return *form_;
}

}  // namespace qirvel
