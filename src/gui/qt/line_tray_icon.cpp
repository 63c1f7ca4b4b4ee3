// SPDX-License-Identifier: GPL-3.0-or-later
// The icon in the desktop's tray.
#include "gui/qt/line_tray_icon.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "gui/qt/line_history.h"
#include "history/tray_text.h"

namespace qirvel {

QString trayTooltip(const LineSample& sample) { return QString::fromStdString(lineTooltip(sample)); }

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
    icon_->setToolTip(QString::fromStdString(recordingTooltip(on, history_.lastSample())));
}

void LineTrayIcon::showSample(const LineSample& sample, const std::vector<LineEvent>& events) {
    icon_->setToolTip(trayTooltip(sample));
    for (const TrayNotice& notice : trayNotices(events)) {
        icon_->showMessage(QString::fromStdString(notice.title), QString::fromStdString(notice.text),
                           notice.level == NoticeLevel::Warning ? QSystemTrayIcon::Warning
                                                                : QSystemTrayIcon::Information);
    }
}

}  // namespace qirvel
