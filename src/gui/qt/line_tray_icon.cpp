// SPDX-License-Identifier: GPL-3.0-or-later
// The icon in the desktop's tray.
#include "gui/qt/line_tray_icon.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "gui/qt/line_history.h"
#include "history/history_text.h"

namespace qirvel {

namespace {

// What the subscriber would want to hear of at once: the line retrained, its margin dropped, or
// the modem stopped answering (the line may be down with it).
bool worthANotice(EventKind kind) {
    return kind == EventKind::Resync || kind == EventKind::MarginLow || kind == EventKind::ModemSilent;
}

}  // namespace

QString trayTooltip(const LineSample& sample) {
    const QString title = QStringLiteral("QIRVEL — история линии");
    if (sample.answer == ModemAnswer::NoAnswer) return title + QStringLiteral("\nМодем не отвечает");
    if (sample.answer == ModemAnswer::Refused) return title + QStringLiteral("\nМодем не принял пароль");
    const LineValues& line = sample.line;
    const std::string rates = wholeOrDash(line.rateDownKbps) + " / " + wholeOrDash(line.rateUpKbps);
    return title + QString::fromStdString("\nСкорость: " + rates + " кбит/с\nСигнал/Шум: " +
                                          tenthsPair(line.marginDownTenths, line.marginUpTenths) + " дБ");
}

LineTrayIcon::LineTrayIcon(LineHistory& history)
    : QObject(&history), history_(history), icon_(new QSystemTrayIcon(this)), menu_(new QMenu) {
    setObjectName(QStringLiteral("trayIcon"));
    icon_->setIcon(QApplication::windowIcon());
    menu_->setObjectName(QStringLiteral("trayMenu"));
    QAction* historyAction = menu_->addAction(QStringLiteral("История линии"));
    historyAction->setObjectName(QStringLiteral("trayHistory"));
    connect(historyAction, &QAction::triggered, this, [this] { history_.openWindow(); });
    QAction* mainAction = menu_->addAction(QStringLiteral("Главное окно"));
    mainAction->setObjectName(QStringLiteral("trayMain"));
    connect(mainAction, &QAction::triggered, this, [this] {
        QWidget* window = history_.mainWindow();
        window->showNormal();
        window->raise();
        window->activateWindow();
    });
    menu_->addSeparator();
    QAction* quitAction = menu_->addAction(QStringLiteral("Выход"));
    quitAction->setObjectName(QStringLiteral("trayQuit"));
    // Quitting is closing the main window: the settings are saved as on its close button.
    connect(quitAction, &QAction::triggered, this, [this] { history_.mainWindow()->close(); });
    icon_->setContextMenu(menu_);
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) history_.openWindow();
    });
    connect(&history_, &LineHistory::sampleRecorded, this, &LineTrayIcon::showSample);
    connect(&history_, &LineHistory::recordingChanged, this, &LineTrayIcon::showRecording);
    showRecording(history_.recording());
    icon_->show();
}

LineTrayIcon::~LineTrayIcon() { delete menu_; }

void LineTrayIcon::showRecording(bool on) {
    if (const auto& last = history_.lastSample(); on && last) icon_->setToolTip(trayTooltip(*last));
    else
        icon_->setToolTip(on ? QStringLiteral("QIRVEL — история линии записывается")
                             : QStringLiteral("QIRVEL — история линии не записывается"));
}

void LineTrayIcon::showSample(const LineSample& sample, const std::vector<LineEvent>& events) {
    icon_->setToolTip(trayTooltip(sample));
    for (const LineEvent& event : events) {
        if (!worthANotice(event.kind)) continue;
        icon_->showMessage(QStringLiteral("QIRVEL — линия"), QString::fromStdString(eventText(event)),
                           QSystemTrayIcon::Warning);
    }
}

}  // namespace qirvel
