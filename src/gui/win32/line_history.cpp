// SPDX-License-Identifier: GPL-3.0-or-later
// The line history in the running Windows program.
#include "gui/win32/line_history.h"

#include "base/app_context.h"
#include "gui/win32/guarded_operation.h"
#include "gui/win32/history_window.h"
#include "gui/win32/tray_icon.h"

namespace qirvel {

namespace {

constexpr wchar_t kTimerClass[] = L"QirvelHistoryTimers";
constexpr UINT_PTR kSampleTimer = 1;
constexpr UINT_PTR kRetryTimer = 2;
constexpr UINT kRetryMs = 1000;
// Posted to the timers' window: a sample as soon as the window thread is free.
constexpr UINT kSampleSoon = WM_APP + 1;

HWND createTimerWindow(LineHistory* owner, WNDPROC procedure) {
    static const ATOM registered = [procedure] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kTimerClass;
        return ::RegisterClassW(&windowClass);
    }();
    (void)registered;
    HWND window = ::CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return window;
}

}  // namespace

LineHistory::LineHistory(AppContext& context, HistoryStoreOpener openStore, HWND mainWindow,
                         TypedSecrets typedSecrets, std::function<void()> afterOperation)
    : context_(context),
      mainWindow_(mainWindow),
      typedSecrets_(std::move(typedSecrets)),
      afterOperation_(std::move(afterOperation)),
      timers_(createTimerWindow(this, &LineHistory::timerProc)),
      recording_(
          context, std::move(openStore), *this,
          [this](const std::function<void()>& reading) { return runReading(context_.guard, nullptr, reading); },
          [this] {
              if (afterOperation_) afterOperation_();
          }) {
    recording_.begin();
    showTrayIcon();
}

LineHistory::~LineHistory() {
    end();
    recording_.forget(trayObserver_);
    tray_.reset();
    ::DestroyWindow(timers_);
}

void LineHistory::showTrayIcon() {
    // Quitting is closing the main window: the settings are saved as on its close button.
    tray_ = std::make_unique<TrayIcon>(TrayActions{[this] { openWindow(); }, [this] { showMainWindow(); },
                                                   [this] { ::PostMessageW(mainWindow_, WM_CLOSE, 0, 0); }},
                                       recording_.recording());
    TrayIcon& tray = *tray_;
    trayObserver_ = recording_.observe(
        {[&tray](const LineSample& sample, const std::vector<LineEvent>& events) { tray.showSample(sample, events); },
         [&tray](bool on) { tray.showRecording(on); }});
}

void LineHistory::showMainWindow() const {
    if (::IsIconic(mainWindow_)) ::ShowWindow(mainWindow_, SW_RESTORE);
    ::ShowWindow(mainWindow_, SW_SHOW);
    ::SetForegroundWindow(mainWindow_);
}

LRESULT CALLBACK LineHistory::timerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<LineHistory*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && (message == WM_TIMER || message == kSampleSoon)) {
        if (message == WM_TIMER && wParam == kRetryTimer) ::KillTimer(window, kRetryTimer);
        self->recording_.sampleNow();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void LineHistory::sampleEvery(int seconds) {
    ::SetTimer(timers_, kSampleTimer, static_cast<UINT>(seconds) * 1000U, nullptr);
}

void LineHistory::sampleSoon() { ::PostMessageW(timers_, kSampleSoon, 0, 0); }

void LineHistory::retryLater() { ::SetTimer(timers_, kRetryTimer, kRetryMs, nullptr); }

void LineHistory::cancelRetry() { ::KillTimer(timers_, kRetryTimer); }

void LineHistory::stopSampling() {
    ::KillTimer(timers_, kSampleTimer);
    ::KillTimer(timers_, kRetryTimer);
}

void LineHistory::openWindow() {
    if (!window_) window_ = std::make_unique<HistoryWindow>(*this, mainWindow_);
    window_->open();
}

bool LineHistory::runGuarded(HWND owner, const std::vector<HWND>& controls, const std::function<void()>& operation) {
    const bool ran = qirvel::runGuarded(context_.guard, owner, controls, operation);
    if (afterOperation_) afterOperation_();
    return ran;
}

std::vector<Secrets> LineHistory::secrets() const { return runSecrets(context_.state, typedSecrets_); }

void LineHistory::end() {
    recording_.end();
    if (window_ && window_->isOpen()) window_->close();
}

}  // namespace qirvel
