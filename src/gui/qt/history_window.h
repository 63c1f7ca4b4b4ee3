// SPDX-License-Identifier: GPL-3.0-or-later
// "История линии": the line over time in three graphs, the events under them, the live values,
// and what can be saved of it (CSV, PNG, the support desk's report).
#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "history/history_text.h"
#include "history/history_view.h"
#include "recorder/line_recorder.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QTimer;

namespace qirvel {

class LineChart;
class LineHistory;
class WallClock;

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    HistoryWindow(LineHistory& history, QWidget* parent);

    void selectSpan(HistorySpan span);
    // Reads the range again from the store and redraws.
    void reload();

    // What the save buttons write, without their file dialogs.
    bool saveCsv(const std::string& path);
    bool savePng(const std::string& path);
    // Reads the modem's reports under the guard and builds the report; nullopt when another
    // operation held the guard or the history cannot be read.
    std::optional<std::string> supportReportText();

    // The events as listed, newest first.
    QStringList eventLines() const;
    QString nowText() const;
    // What the window last said below the buttons: where a file went, what it is busy with.
    QString statusText() const;
    LineChart* chart(int index) const { return charts_[static_cast<std::size_t>(index)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fits the window into the free area of the screen, beside the main window where it can.
    void placeBesideMainWindow();
    void onSample(const LineSample& sample, const std::vector<LineEvent>& events);
    void onRecordingToggled(bool on);
    void onSaveCsv();
    void onSavePng();
    void onSupportReport();
    void pollStore();
    void showNow(const std::optional<LineSample>& sample);
    void tell(const std::string& text);
    void saved(const std::string& path);
    // "История линии — День · ZXDSL 531BII · 07.03.2024 18:03": what the PNG says of itself.
    QString pictureTitle() const;
    std::optional<std::string> askPath(const char* title, const char* stem, const char* extension,
                                       const char* filter);
    // The run's calendar, and local time as it gives it.
    const WallClock& clock() const;
    UtcOffsetAt utcOffsetAt() const;

    LineHistory& history_;
    HistorySpan span_ = kFirstSpan;
    TimeRange shown_;
    std::int64_t newestShown_ = 0;
    QButtonGroup* spans_;
    QCheckBox* recordingBox_;
    QLabel* nowLabel_;
    QWidget* chartArea_;
    std::vector<LineChart*> charts_;
    QListWidget* eventList_;
    QLabel* statusLabel_;
    QTimer* pollTimer_;
    QTimer* redrawTimer_;
};

}  // namespace qirvel
