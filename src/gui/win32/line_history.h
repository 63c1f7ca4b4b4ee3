// SPDX-License-Identifier: GPL-3.0-or-later
// The line history in the running Windows program: the core's recording on timers of a hidden
// window, and the history window. Owned by the main window.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "recorder/line_recording.h"
#include "recorder/support_report_source.h"

namespace qirvel {

struct AppContext;
class HistoryWindow;
class TrayIcon;

class LineHistory : private SampleSchedule {
public:
    // Reads the recording switch; while it is off nothing is requested. Without an opener there
    // is no history, and nothing is recorded. afterSample runs after each sample, for a window
    // that put off its closing while the sample held the guard.
    LineHistory(AppContext& context, HistoryStoreOpener openStore, HWND mainWindow, TypedSecrets typedSecrets,
                std::function<void()> afterOperation);
    ~LineHistory() override;
    LineHistory(const LineHistory&) = delete;
    LineHistory& operator=(const LineHistory&) = delete;

    // What the tray icon and the history window listen to.
    LineRecording& recording() { return recording_; }
    AppContext& context() { return context_; }

    // Shows the history window, creating it on first use.
    void openWindow();
    // The window, once opened; it stays after it is closed, hidden.
    HistoryWindow* window() const { return window_.get(); }
    // The icon in the notification area, for as long as the main window lives.
    TrayIcon* trayIcon() const { return tray_.get(); }

    // Runs a modem operation for the history window (the support report) under the guard, with
    // its controls disabled meanwhile.
    bool runGuarded(HWND owner, const std::vector<HWND>& controls, const std::function<void()>& operation);
    // Every set of secrets the support report leaves out.
    std::vector<Secrets> secrets() const;

    // The program is closing: no more samples, and the history window goes.
    void end();

private:
    static LRESULT CALLBACK timerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void sampleEvery(int seconds) override;
    void sampleSoon() override;
    void retryLater() override;
    void cancelRetry() override;
    void stopSampling() override;
    void showTrayIcon();
    void showMainWindow() const;

    AppContext& context_;
    HWND mainWindow_;
    TypedSecrets typedSecrets_;
    std::function<void()> afterOperation_;
    // Receives the timers: a message-only window, so that no window of the user's carries them.
    HWND timers_;
    LineRecording recording_;
    std::unique_ptr<HistoryWindow> window_;
    std::unique_ptr<TrayIcon> tray_;
    std::size_t trayObserver_ = 0;
};

}  // namespace qirvel
