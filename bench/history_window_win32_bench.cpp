// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 history window over the year of samples the Qt window's benchmark draws: opened on
// the last month and on the whole year and drawn, against a bare Win32 window shown and painted
// in the same process. Run under wine (scripts/wine-session.sh); prints medians of 7 runs.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "adapters/sqlite/sqlite_history_store.h"
#include "fakes.h"
#include "gui/win32/history_window.h"
#include "gui/win32/line_history.h"
#include "history/line_events.h"
#include "temp_dir.h"
#include "year_of_samples.h"

using namespace qirvel;
using namespace qirvel::bench;

namespace {

constexpr int kRuns = 7;
using Stopwatch = std::chrono::steady_clock;

double milliseconds(Stopwatch::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}


// The yardstick: a window of the system's own class, shown, painted and destroyed.
double bareWindow() {
    const auto started = Stopwatch::now();
    HWND window = ::CreateWindowExW(0, L"STATIC", L"bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 980, 770, nullptr,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::UpdateWindow(window);
    FormWindow::runPendingMessages();
    ::DestroyWindow(window);
    return milliseconds(Stopwatch::now() - started);
}

}  // namespace

int main() {
    testing::TempDir scratch;
    const std::string path = scratch.file("history.sqlite");
    {
        std::string error;
        auto store = SqliteHistoryStore::open(path, &error);
        if (!store) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        fillYear(*store);
    }
    testing::TestContext test;
    test.wallClock.now = kYearStart + std::int64_t{kSamples} * 60 - 1;
    LineHistory history(
        test.context,
        [path](std::string& error) -> std::unique_ptr<HistoryStore> { return SqliteHistoryStore::open(path, &error); },
        nullptr, {}, {});

    std::vector<double> bare;
    for (int run = 0; run < kRuns; ++run) bare.push_back(bareWindow());
    std::printf("bare Win32 window shown and painted: median %.1f ms\n", median(bare));
    for (const auto& [span, name] : {std::pair{HistorySpan::Month, "month"}, std::pair{HistorySpan::All, "year"}}) {
        std::vector<double> times;
        int points = 0;
        for (int run = 0; run < kRuns; ++run) {
            const auto started = Stopwatch::now();
            HistoryWindow window(history, nullptr);
            window.selectSpan(span);
            window.open();
            ::UpdateWindow(window.handle());
            FormWindow::runPendingMessages();
            times.push_back(milliseconds(Stopwatch::now() - started));
            points = 0;
            for (const PaintedGraph& graph : window.paintedGraphs()) points += graph.points;
            window.close();
        }
        std::printf("Win32 history window: open on the %s and draw it: median %.1f ms, slowest %.1f ms (%d points "
                    "drawn, %d runs), %.1f times the bare window\n",
                    name, median(times), *std::max_element(times.begin(), times.end()), points, kRuns,
                    median(times) / median(bare));
    }
    return 0;
}
