// SPDX-License-Identifier: GPL-3.0-or-later
// The line history in the running program: recording on a timer while the switch is on, the
// history window and the tray icon. Owned by the main window.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "history/history_export.h"
#include "history/history_store.h"
#include "recorder/line_recording.h"
#include "recorder/support_report_source.h"

class QTimer;
class QWidget;

namespace qirvel {

struct AppContext;
class HistoryWindow;
class LineTrayIcon;

// Qt's timers over the core's recording.
class LineHistory : public QObject, private SampleSchedule {
    Q_OBJECT
public:
    // Reads the recording switch; while it is off nothing is requested. The composition root
    // says where the history lives: without an opener there is none, and nothing is recorded.
    // Samples are stored under the context's wall clock. afterOperation runs after each sample,
    // for a window that put off its closing while the sample held the guard.
    LineHistory(AppContext& context, HistoryStoreOpener openStore, QWidget* mainWindow, TypedSecrets typedSecrets,
                std::function<void()> afterOperation);
    ~LineHistory() override;

    bool recording() const { return recording_.recording(); }
    int intervalSeconds() const { return recording_.intervalSeconds(); }
    // The switch of the history window: kept in its file, and recording starts or stops.
    bool setRecording(bool on) { return recording_.setRecording(on); }

    // The store, opened on first use; nullptr (the reason in storeError()) when it cannot be.
    HistoryStore* store() { return recording_.store(); }
    const std::string& storeError() const { return recording_.storeError(); }
    const std::optional<LineSample>& lastSample() const { return recording_.lastSample(); }

    // Shows the history window, creating it on first use.
    void openWindow();
    HistoryWindow* window() const;
    LineTrayIcon* trayIcon() const { return tray_; }

    // The timer's action: one sample when no other operation runs, else a retry a second later.
    void sampleNow() { recording_.sampleNow(); }
    // Runs a modem operation for the history window (the support report) under the guard.
    bool runGuarded(QWidget* owner, const std::function<void()>& operation);

    AppContext& context() { return context_; }
    QWidget* mainWindow() const { return mainWindow_; }
    // The main window's boxes as they are now.
    Secrets typedSecrets() const { return typedSecrets_ ? typedSecrets_() : Secrets{}; }

Q_SIGNALS:
    void sampleRecorded(const qirvel::LineSample& sample, const std::vector<qirvel::LineEvent>& events);
    void recordingChanged(bool on);

private:
    void sampleEvery(int seconds) override;
    void sampleSoon() override;
    void retryLater() override;
    void cancelRetry() override;
    void stopSampling() override;

    AppContext& context_;
    QWidget* mainWindow_;
    TypedSecrets typedSecrets_;
    std::function<void()> afterOperation_;
    QTimer* sampleTimer_;
    QTimer* retryTimer_;
    // After the timers: it may start them as it begins.
    LineRecording recording_;
    QPointer<HistoryWindow> window_;
    LineTrayIcon* tray_ = nullptr;
};

}  // namespace qirvel
