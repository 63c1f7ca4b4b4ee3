// SPDX-License-Identifier: GPL-3.0-or-later
// "История линии" as a Win32 window: the recording switch, the ranges, the live values, the
// three graphs painted with GDI, the events, and what can be saved of it (CSV, PNG, the support
// desk's report), each through the system's save dialog.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gui/win32/form_window.h"
#include "gui/win32/history_graph.h"
#include "history/history_view.h"

namespace qirvel {

class LineHistory;
class WallClock;

class HistoryWindow : public FormWindow {
public:
    HistoryWindow(LineHistory& history, HWND owner);
    ~HistoryWindow() override;

    // Shows the window beside the main window, with what the history holds now.
    void open();

    void selectSpan(HistorySpan span);
    HistorySpan span() const { return span_; }
    TimeRange shownRange() const { return view_.range; }
    // Reads the range again from the store and redraws.
    void reload();

    // What the save buttons write, without their dialogs.
    bool saveCsv(const std::string& path);
    bool savePng(const std::string& path);
    // Reads the modem's reports under the guard and builds the report; nullopt when another
    // operation held the guard or the history cannot be read.
    std::optional<std::string> supportReportText();

    // The events as listed, newest first.
    std::vector<std::string> eventLines() const;
    std::string nowText() const;
    std::string statusText() const;
    // The graphs as they were last drawn.
    const std::array<PaintedGraph, 3>& paintedGraphs() const { return painted_; }

protected:
    void command(const forms::Control& control, int notification) override;
    void escapePressed() override { close(); }
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void placeBesideOwner();
    void onSample(const LineSample& sample);
    void onRecordingToggled();
    void onSave(const char* title, const char* extension, const char* filter);
    void onSupportReport();
    void pollStore();
    void showNow(const std::optional<LineSample>& sample);
    void tell(const std::string& text);
    void saved(const std::string& path);
    std::optional<std::string> askPath(const char* title, const char* stem, const char* extension,
                                       const char* filter);
    RECT graphArea() const;
    GraphFonts fonts() const;
    // Draws the graphs anew into the bitmap the window shows.
    void drawGraphs();
    void paint();
    const WallClock& clock() const;
    UtcOffsetAt utcOffsetAt() const;

    LineHistory& history_;
    HWND owner_;
    HistorySpan span_ = kFirstSpan;
    HistoryView view_;
    std::int64_t newestShown_ = 0;
    std::size_t observer_ = 0;
    std::array<PaintedGraph, 3> painted_{};
    // The graphs as last drawn, the size of the graph area: painting copies it in one piece,
    // so nothing flickers, and a picture saved is what the window shows.
    HBITMAP graphs_ = nullptr;
};

}  // namespace qirvel
