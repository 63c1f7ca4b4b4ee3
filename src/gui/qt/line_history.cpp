// SPDX-License-Identifier: GPL-3.0-or-later
// The line history in the running program.
#include "gui/qt/line_history.h"

#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "base/app_context.h"
#include "modem/modem_link.h"
#include "gui/qt/guarded_operation.h"
#include "gui/qt/history_window.h"
#include "gui/qt/line_tray_icon.h"

namespace qirvel {

namespace {

constexpr int kRetryMs = 1000;

}  // namespace

LineHistory::LineHistory(AppContext& context, HistoryStoreOpener openStore, QWidget* mainWindow,
                         TypedSecrets typedSecrets, std::function<void()> afterOperation)
    : QObject(mainWindow),
      context_(context),
      openStore_(std::move(openStore)),
      mainWindow_(mainWindow),
      typedSecrets_(std::move(typedSecrets)),
      afterOperation_(std::move(afterOperation)),
      sampleTimer_(new QTimer(this)),
      retryTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("lineHistory"));
    if (const std::string refusal = readRecordingSettings(recordingSettingsPath(), settings_); !refusal.empty())
        std::fprintf(stderr, "qirvel: %s\n", refusal.c_str());
    sampleTimer_->setObjectName(QStringLiteral("historyTimer"));
    retryTimer_->setSingleShot(true);
    retryTimer_->setInterval(kRetryMs);
    connect(sampleTimer_, &QTimer::timeout, this, &LineHistory::sampleNow);
    connect(retryTimer_, &QTimer::timeout, this, &LineHistory::sampleNow);
    if (settings_.recording) startRecording();
    if (QSystemTrayIcon::isSystemTrayAvailable()) tray_ = new LineTrayIcon(*this);
}

LineHistory::~LineHistory() = default;

HistoryStore* LineHistory::store() {
    if (!store_ && openStore_) {
        store_ = openStore_(storeError_);
        if (store_) storeError_.clear();
    } else if (!store_ && storeError_.empty()) {
        storeError_ = "история линии в этой сборке не ведётся";
    }
    return store_.get();
}

void LineHistory::startRecording() {
    HistoryStore* history = store();
    if (history == nullptr) {
        std::fprintf(stderr, "qirvel: the line is not recorded: %s\n", storeError_.c_str());
        return;
    }
    if (!recorder_) {
        recorder_ = std::make_unique<LineRecorder>(*history, context_.wallClock);
        recorder_->resume();
    }
    sampleTimer_->setInterval(settings_.intervalSeconds * 1000);
    sampleTimer_->start();
    // The first sample at once: a window opened now shows the line as it is.
    QTimer::singleShot(0, this, &LineHistory::sampleNow);
}

bool LineHistory::setRecording(bool on) {
    if (settings_.recording == on) return true;
    RecordingSettings changed = settings_;
    changed.recording = on;
    const bool saved = saveRecordingSettings(recordingSettingsPath(), changed);
    settings_ = changed;
    if (on) startRecording();
    else {
        sampleTimer_->stop();
        retryTimer_->stop();
    }
    Q_EMIT recordingChanged(on);
    return saved;
}

// Like the traffic meter's tick, a sample never runs inside another operation: it waits for the
// guard instead, a second at a time, and takes the guard itself so nothing starts over it. It
// disables no control, holds none of the user's input and shows no box: a modem that does not
// answer is a sample that says so.
void LineHistory::sampleNow() {
    if (!settings_.recording || !recorder_) return;
    std::optional<RecordedSample> recorded;
    const bool ran = runReading(context_.guard, nullptr,
                                [&] { recorded = recorder_->recordOnce(ModemLink(context_.state, context_.http)); });
    if (!ran) {
        retryTimer_->start();
        return;
    }
    retryTimer_->stop();
    // The guard is free again here: a close put off while the sample ran can now go through.
    if (afterOperation_) afterOperation_();
    if (recorded) {
        lastSample_ = recorded->sample;
        Q_EMIT sampleRecorded(recorded->sample, recorded->events);
    }
}

bool LineHistory::runGuarded(QWidget* owner, const std::function<void()>& operation) {
    const bool ran = qirvel::runGuarded(context_.guard, owner, {}, operation);
    if (afterOperation_) afterOperation_();
    return ran;
}

HistoryWindow* LineHistory::window() const { return window_; }

void LineHistory::openWindow() {
    if (!window_) window_ = new HistoryWindow(*this, mainWindow_);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace qirvel
