// SPDX-License-Identifier: GPL-3.0-or-later
// The history window over a year of one-minute samples: opened on the month and on the whole
// year and drawn once (offscreen, until a grab of the window has painted its graphs); and the
// recorder's own cost per sample, its request answered at once by a stand-in modem.
#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "history/line_events.h"
#include "modem/modem_link.h"
#include "platform/clock.h"
#include "adapters/sqlite/sqlite_history_store.h"
#include "recorder/line_recorder.h"
#include "gui/qt/history_charts.h"
#include "gui/qt/history_window.h"
#include "gui/qt/line_history.h"
#include "year_of_samples.h"

using namespace qirvel;
using namespace qirvel::bench;

namespace {

constexpr int kWindowRuns = 7;
constexpr int kRecorderSamples = 5000;

// The modem's line page, answered at once: what is left is the recorder's own work.
class InstantModem : public HttpTransport {
public:
    HttpAnswer send(const HttpCall&) override {
        return {
            "<html><table><tr><td>Modulation</td><td>ADSL2+</td></tr><tr><td>Uptime</td><td>0:01:00:00</td></tr>"
            "<tr><td>Rate</td><td>8128</td><td>Up</td><td>1023</td></tr><tr><td>-</td></tr>"
            "<tr><td>SNR</td><td>12.4</td><td>Att</td><td>31.5</td></tr></table></html>",
            true, 200};
    }
};

// Calendar time in UTC that moves by step at each reading: the window's "now" stands still at
// the end of the year, the recorder's samples come a minute apart.
class SteppingTime : public WallClock {
public:
    SteppingTime(std::int64_t first, std::int64_t step) : next_(first), step_(step) {}
    std::int64_t secondsNow() const override {
        const std::int64_t now = next_;
        next_ += step_;
        return now;
    }
    int utcOffsetAt(std::int64_t) const override { return 0; }

private:
    mutable std::int64_t next_;
    std::int64_t step_;
};


}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ScratchDirectory scratch;
    ::setenv("XDG_CONFIG_HOME", scratch.file("config").c_str(), 1);  // recording stays off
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
    const std::int64_t yearEnd = kYearStart + std::int64_t{kSamples} * 60;
    const HistoryStoreOpener openHistory = [path](std::string& error) {
        return std::unique_ptr<HistoryStore>(SqliteHistoryStore::open(path, &error));
    };
    const SteppingTime endOfYear(yearEnd - 1, 0);

    ProviderProfile profile;
    AppState state = startState(profile);
    PageTables tables;
    InstantModem http;
    QuietToolkit toolkit;
    SteadyClock clock;
    NoProcesses processes;
    FixedFolder folder(FolderWindow::State::NotYet);
    NoPhoneBook phoneBook;
    AcceptingNetworkManager networkManager;
    AppContext context{state,     profile, tables,    http,           toolkit,  clock,
                       processes, folder,  phoneBook, networkManager, endOfYear};
    QWidget mainWindow;
    LineHistory history(context, openHistory, &mainWindow, {}, {});

    for (const auto& [span, name] : {std::pair{HistorySpan::Month, "month"}, std::pair{HistorySpan::All, "year"}}) {
        std::vector<double> times;
        int points = 0;
        for (int run = 0; run < kWindowRuns; ++run) {
            const auto started = Stopwatch::now();
            auto* window = new HistoryWindow(history, &mainWindow);
            window->resize(1000, 820);
            window->selectSpan(span);
            window->show();
            const QPixmap drawn = window->grab();
            times.push_back(milliseconds(Stopwatch::now() - started));
            points = window->chart(0)->pointCount() + window->chart(1)->pointCount() + window->chart(2)->pointCount();
            delete window;
            QApplication::processEvents();
        }
        std::printf(
            "history window: open on the %s and draw it: median %.1f ms, slowest %.1f ms (%d points drawn, "
            "%d runs; goal: %s)\n",
            name, median(times), *std::max_element(times.begin(), times.end()), points, kWindowRuns,
            span == HistorySpan::Month ? "<= 200 ms" : "<= 500 ms");
    }

    // The recorder as the timer runs it: the page scraped, the figures parsed, the events found
    // and the sample stored in its own transaction.
    std::string error;
    auto store = SqliteHistoryStore::open(scratch.file("recorder.sqlite"), &error);
    const SteppingTime minuteApart(kYearStart + 60, 60);
    LineRecorder recorder(*store, minuteApart);
    state.model = "ZXDSL 531BII";
    const ModemLink link(state, http);
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = Stopwatch::now();
    for (int i = 0; i < kRecorderSamples; ++i) recorder.recordOnce(link);
    std::printf(
        "recorder: one sample beyond its request (scrape, parse, events, transaction): CPU %.3f ms, wall %.3f ms "
        "(goal: CPU < 1 ms)\n",
        (cpuSeconds() - cpuBefore) * 1000.0 / kRecorderSamples,
        milliseconds(Stopwatch::now() - wallBefore) / kRecorderSamples);
    return 0;
}
