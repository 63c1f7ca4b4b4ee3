// SPDX-License-Identifier: GPL-3.0-or-later
// The icon in the desktop's tray: the line as last recorded in its tooltip, a notice on a
// resync, a margin drop or a modem that stopped answering, and a menu with the history window,
// the main window and quit.
#pragma once

#include <QObject>

#include <vector>

#include "history/line_events.h"
#include "history/line_sample.h"

class QMenu;
class QSystemTrayIcon;

namespace qirvel {

class LineHistory;

class LineTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit LineTrayIcon(LineHistory& history);
    ~LineTrayIcon() override;

    QSystemTrayIcon* icon() const { return icon_; }

private:
    void showSample(const LineSample& sample, const std::vector<LineEvent>& events);
    void showRecording(bool on);

    LineHistory& history_;
    QSystemTrayIcon* icon_;
    QMenu* menu_;
};

// The tooltip for a sample (lineTooltip of history/tray_text.h) as Qt text: a title line, then
// "Скорость: 8128 / 1023 кбит/с" and "Сигнал/Шум: 12.4 / 15.0 дБ", or why the modem gave none.
QString trayTooltip(const LineSample& sample);

}  // namespace qirvel
