// SPDX-License-Identifier: GPL-3.0-or-later
// The line history in the running program.
#include "gui/qt/line_history.h"

#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "base/app_context.h"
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
      mainWindow_(mainWindow),
      typedSecrets_(std::move(typedSecrets)),
      afterOperation_(std::move(afterOperation)),
      sampleTimer_(new QTimer(this)),
      retryTimer_(new QTimer(this)),
      recording_(
          context, std::move(openStore), *this,
          [this](const std::function<void()>& reading) { return runReading(context_.guard, nullptr, reading); },
          [this] {
              if (afterOperation_) afterOperation_();
          }) {
    setObjectName(QStringLiteral("lineHistory"));
    sampleTimer_->setObjectName(QStringLiteral("historyTimer"));
    retryTimer_->setSingleShot(true);
    retryTimer_->setInterval(kRetryMs);
    connect(sampleTimer_, &QTimer::timeout, this, &LineHistory::sampleNow);
    connect(retryTimer_, &QTimer::timeout, this, &LineHistory::sampleNow);
    recording_.observe({[this](const LineSample& sample, const std::vector<LineEvent>& events) {
                            Q_EMIT sampleRecorded(sample, events);
                        },
                        [this](bool on) { Q_EMIT recordingChanged(on); }});
    recording_.begin();
    if (QSystemTrayIcon::isSystemTrayAvailable()) tray_ = new LineTrayIcon(*this);
}

LineHistory::~LineHistory() = default;

void LineHistory::sampleEvery(int seconds) {
    sampleTimer_->setInterval(seconds * 1000);
    sampleTimer_->start();
}

void LineHistory::sampleSoon() { QTimer::singleShot(0, this, &LineHistory::sampleNow); }

void LineHistory::retryLater() { retryTimer_->start(); }

void LineHistory::cancelRetry() { retryTimer_->stop(); }

void LineHistory::stopSampling() {
    sampleTimer_->stop();
    retryTimer_->stop();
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
