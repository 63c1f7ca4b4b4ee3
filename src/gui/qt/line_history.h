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
#include "recorder/line_recorder.h"
#include "recorder/recording_settings.h"

class QTimer;
class QWidget;

namespace qirvel {

struct AppContext;
class HistoryWindow;
class LineTrayIcon;

// Opens the history's store; nullptr and the reason when it cannot be used.
using HistoryStoreOpener = std::function<std::unique_ptr<HistoryStore>(std::string& error)>;

// The main window's boxes as they are now: what the user typed there is a secret too.
using TypedSecrets = std::function<Secrets()>;

class LineHistory : public QObject {
    Q_OBJECT
public:
    // Reads the recording switch; while it is off nothing is requested. The composition root
    // says where the history lives: without an opener there is none, and nothing is recorded.
    // Samples are stored under the context's wall clock. afterOperation runs after each sample,
    // for a window that put off its closing while the sample held the guard.
    LineHistory(AppContext& context, HistoryStoreOpener openStore, QWidget* mainWindow, TypedSecrets typedSecrets,
                std::function<void()> afterOperation);
    ~LineHistory() override;

    bool recording() const { return settings_.recording; }
    int intervalSeconds() const { return settings_.intervalSeconds; }
    // The switch of the history window: kept in its file, and recording starts or stops.
    bool setRecording(bool on);

    // The store, opened on first use; nullptr (the reason in storeError()) when it cannot be.
    HistoryStore* store();
    const std::string& storeError() const { return storeError_; }
    const std::optional<LineSample>& lastSample() const { return lastSample_; }

    // Shows the history window, creating it on first use.
    void openWindow();
    HistoryWindow* window() const;
    LineTrayIcon* trayIcon() const { return tray_; }

    // The timer's action: one sample when no other operation runs, else a retry a second later.
    void sampleNow();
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
    void startRecording();

    AppContext& context_;
    HistoryStoreOpener openStore_;
    QWidget* mainWindow_;
    TypedSecrets typedSecrets_;
    std::function<void()> afterOperation_;
    RecordingSettings settings_;
    std::unique_ptr<HistoryStore> store_;
    std::string storeError_;
    std::unique_ptr<LineRecorder> recorder_;
    std::optional<LineSample> lastSample_;
    QTimer* sampleTimer_;
    QTimer* retryTimer_;
    QPointer<HistoryWindow> window_;
    LineTrayIcon* tray_ = nullptr;
};

}  // namespace qirvel
