// SPDX-License-Identifier: GPL-3.0-or-later
// The line history in the Windows program on wine's desktop, over a fake modem: the history
// button opens the window, its switch keeps its file and starts the recording, its ranges change
// the span, and a simulated day (a manual clock, two resyncs, an hour of a low margin) shows both
// resyncs and the drop in the event list, the CSV file and the support report; closing the main
// window ends the recording.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "adapters/sqlite/sqlite_history_store.h"
#include "fakes.h"
#include "forms/main_window_form.h"
#include "gui/win32/history_form.h"
#include "gui/win32/history_window.h"
#include "gui/win32/main_window.h"
#include "recorded_week.h"
#include "recorder/recording_settings.h"
#include "temp_dir.h"
#include "win32_windows.h"

namespace qirvel::testing {
namespace {

namespace main_form = forms::main_window;

constexpr std::int64_t kStart = 1709251200;  // 2024-03-01T00:00:00Z

void click(HWND button) { ::SendMessageW(button, BM_CLICK, 0, 0); }
bool checkedBox(HWND button) { return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

std::size_t linesWith(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != line.npos; }));
}

// "0:05:10:33": days, hours, minutes and seconds, as the modem's page gives the uptime.
std::string uptimeCell(std::int64_t seconds) {
    char text[40];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld:%02lld", static_cast<long long>(seconds / 86400),
                  static_cast<long long>(seconds / 3600 % 24), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

// The compact line page of the ZXDSL 531BII: single cells for the margin and the attenuation.
std::string linePage(std::int64_t uptime, int down, const std::string& margin) {
    return tablePage({{"Modulation", "ADSL2+"},
                      {"Uptime", uptimeCell(uptime)},
                      {"Rate down", std::to_string(down), "Rate up", "1023"},
                      {"-"},
                      {"SNR", margin, "Attenuation", "31.5"}});
}

// The switch's file is the user's, in the prefix's application data: each test starts without
// it and leaves it as it found it.
class SwitchFileKept {
public:
    SwitchFileKept() : path_(recordingSettingsPath()) {
        if (std::ifstream in(path_, std::ios::binary); in) {
            std::stringstream text;
            text << in.rdbuf();
            kept_ = text.str();
        }
        std::remove(path_.c_str());
    }
    ~SwitchFileKept() {
        std::remove(path_.c_str());
        if (kept_) std::ofstream(path_, std::ios::binary) << *kept_;
    }
    SwitchFileKept(const SwitchFileKept&) = delete;
    SwitchFileKept& operator=(const SwitchFileKept&) = delete;

private:
    std::string path_;
    std::optional<std::string> kept_;
};

class LineHistoryWindow : public ::testing::Test {
protected:
    LineHistoryWindow() {
        test.state.model = "ZXDSL 531BII";
        test.wallClock.now = kStart;
        test.http.answer("/infodsl.html", linePage(3600, 8128, "12.4"));
    }
    ~LineHistoryWindow() override {
        if (window) window->close();
    }

    HistoryStoreOpener opener() const {
        return [path = temp.file("history.sqlite")](std::string& error) -> std::unique_ptr<HistoryStore> {
            return SqliteHistoryStore::open(path, &error);
        };
    }
    MainWindow& open() {
        window = std::make_unique<MainWindow>(test.context, temp.file("qirvel.txt"), opener());
        window->show();
        samples = 0;
        window->lineHistory().recording().observe(
            {[this](const LineSample&, const std::vector<LineEvent>&) { ++samples; }, {}});
        return *window;
    }
    HistoryWindow& history() {
        click(window->control(main_form::historyButton));
        HistoryWindow* shown = window->lineHistory().window();
        EXPECT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isOpen());
        return *shown;
    }
    // Runs the window thread until the recording has taken that many samples, or a few seconds.
    void waitForSamples(int count) {
        const DWORD until = ::GetTickCount() + 5000;
        while (samples < count && ::GetTickCount() < until) {
            FormWindow::runPendingMessages();
            ::Sleep(10);
        }
    }
    HWND control(HistoryWindow& shown, const forms::Control& described) const { return shown.control(described); }

    SwitchFileKept switchFile;
    TestContext test;
    TempDir temp;
    std::unique_ptr<MainWindow> window;
    int samples = 0;
};

TEST_F(LineHistoryWindow, OffByDefaultTheButtonOpensTheWindowInTheQtWindowsWordsAndRequestsNothing) {
    open();
    HistoryWindow& shown = history();
    EXPECT_EQ(windowText(shown.handle()), "История линии");
    struct Case {
        const forms::Control& control;
        const char* text;
    };
    const Case cases[] = {
        {history_form::recordingSwitch, "Записывать историю линии (раз в 60 с)"},
        {history_form::rangeFrame, "Период"},
        {history_form::rangeHour, "Час"},
        {history_form::rangeDay, "День"},
        {history_form::rangeWeek, "Неделя"},
        {history_form::rangeMonth, "Месяц"},
        {history_form::rangeAll, "Всё"},
        {history_form::eventsTitle, "События"},
        {history_form::csvButton, "Сохранить CSV"},
        {history_form::pngButton, "Сохранить PNG"},
        {history_form::reportButton, "Отчёт для поддержки"},
    };
    for (const Case& item : cases)
        EXPECT_EQ(windowText(control(shown, item.control)), item.text) << item.control.designName;
    EXPECT_FALSE(checkedBox(control(shown, history_form::recordingSwitch)));
    EXPECT_TRUE(checkedBox(control(shown, history_form::rangeDay)));
    EXPECT_EQ(shown.nowText(), "История линии сейчас не записывается");
    EXPECT_EQ(shown.eventLines(), std::vector<std::string>{"За этот период событий нет"});
    for (const PaintedGraph& graph : shown.paintedGraphs()) EXPECT_TRUE(graph.noData);
    FormWindow::runPendingMessages();
    EXPECT_TRUE(test.http.calls.empty());
    EXPECT_TRUE(test.toolkit.boxes.empty());
    EXPECT_FALSE(std::ifstream(recordingSettingsPath()).good());
}

TEST_F(LineHistoryWindow, TheSwitchKeepsItsFileAndStartsAndStopsTheRecording) {
    open();
    HistoryWindow& shown = history();
    click(control(shown, history_form::recordingSwitch));
    EXPECT_EQ(fileText(recordingSettingsPath()), recordingSettingsText({true, 60}));
    // Beside the history it governs, in the local (not roaming) folder.
    EXPECT_EQ(std::filesystem::path(recordingSettingsPath()).parent_path(),
              std::filesystem::path(historyDatabasePath()).parent_path());
    waitForSamples(1);
    ASSERT_EQ(samples, 1);
    ASSERT_EQ(test.http.calls.size(), 1u);
    EXPECT_EQ(test.http.calls.front().path, "/infodsl.html");
    EXPECT_NE(shown.nowText().find("скорость 8128 / 1023 кбит/с"), std::string::npos) << shown.nowText();

    click(control(shown, history_form::recordingSwitch));
    EXPECT_EQ(fileText(recordingSettingsPath()), recordingSettingsText({false, 60}));
    window->lineHistory().recording().sampleNow();
    EXPECT_EQ(test.http.calls.size(), 1u);
}

TEST_F(LineHistoryWindow, EachRangeButtonShowsItsSpanOfAWeek) {
    using namespace week;
    {
        std::string error;
        const auto store = SqliteHistoryStore::open(temp.file("history.sqlite"), &error);
        ASSERT_NE(store, nullptr) << error;
        ASSERT_TRUE(store->recordMany(week::samples(), {}));
    }
    test.wallClock.now = kWeekEnd;
    test.wallClock.utcOffset = kMoscow;
    open();
    HistoryWindow& shown = history();
    struct Case {
        const forms::Control& button;
        HistorySpan span;
        std::int64_t from;
    };
    const Case cases[] = {
        {history_form::rangeHour, HistorySpan::Hour, kWeekEnd + 1 - kHour},
        {history_form::rangeWeek, HistorySpan::Week, kWeekEnd + 1 - 7 * kDay},
        {history_form::rangeMonth, HistorySpan::Month, kWeekEnd + 1 - 30 * kDay},
        {history_form::rangeAll, HistorySpan::All, kMonday},
        {history_form::rangeDay, HistorySpan::Day, kWeekEnd + 1 - kDay},
    };
    for (const Case& item : cases) {
        click(control(shown, item.button));
        EXPECT_EQ(shown.span(), item.span) << item.button.designName;
        EXPECT_EQ(shown.shownRange().from, item.from) << item.button.designName;
        for (const forms::Control* button : history_form::kRangeButtons)
            EXPECT_EQ(checkedBox(control(shown, *button)), button == &item.button) << item.button.designName;
    }
    // The week's night and silence are there; so are its readings, on every graph.
    click(control(shown, history_form::rangeWeek));
    for (const PaintedGraph& graph : shown.paintedGraphs()) {
        EXPECT_FALSE(graph.noData);
        EXPECT_GT(graph.points, 100);
    }

    // For the documentation's picture: the window stays on the display that long, at its top
    // left, while a screenshot is taken from outside (see docs/windows.md).
    if (const char* seconds = std::getenv("QIRVEL_HISTORY_SHOW_SECONDS"); seconds != nullptr) {
        ::SetWindowPos(shown.handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        const DWORD until = ::GetTickCount() + static_cast<DWORD>(std::atoi(seconds)) * 1000;
        while (::GetTickCount() < until) {
            FormWindow::runPendingMessages();
            ::Sleep(20);
        }
    }
}

TEST_F(LineHistoryWindow, ASimulatedDayShowsBothResyncsAndTheDropInTheListTheCsvAndTheReport) {
    ASSERT_TRUE(saveRecordingSettings(recordingSettingsPath(), {true, 60}));
    test.state.pppLogin = "ppp7654321@kvt";
    test.state.pppPassword = "dayPassword9";
    test.state.wifiKey = "day wifi key";
    open();
    waitForSamples(1);  // the first sample, at once
    ASSERT_EQ(samples, 1);

    // One sample a minute for a day; the line resyncs twice and its margin drops below the
    // threshold for an hour in between.
    std::int64_t uptime = 3600;
    int rate = 8128;
    std::string margin = "12.4";
    for (int minute = 1; minute < 1440; ++minute) {
        test.wallClock.now += 60;
        uptime += 60;
        if (minute == 300 || minute == 1000) {
            uptime = 30;
            rate = rate == 8128 ? 6144 : 8128;
        }
        if (minute == 600) margin = "3.5";
        if (minute == 660) margin = "12.4";
        test.http.answer("/infodsl.html", linePage(uptime, rate, margin));
        window->lineHistory().recording().sampleNow();
    }
    ASSERT_EQ(samples, 1440);
    EXPECT_TRUE(test.toolkit.boxes.empty());

    HistoryWindow& shown = history();
    const std::vector<std::string> events = shown.eventLines();
    EXPECT_EQ(linesWith(events, "Ресинхронизация линии"), 2u);
    EXPECT_EQ(linesWith(events, "Запас сигнал/шум ниже 6.0 дБ"), 1u);
    EXPECT_EQ(linesWith(events, "снова выше"), 1u);
    // Newest first, with the local date and time before each.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().rfind("01.03.2024 16:40:00   Ресинхронизация линии", 0), 0u) << events.front();
    const auto& graphs = shown.paintedGraphs();
    for (const PaintedGraph& graph : graphs) EXPECT_GT(graph.points, 400);
    EXPECT_EQ(graphs[0].marks, 2);  // the resyncs, at their new rate
    EXPECT_EQ(graphs[1].marks, 2);  // the drop and the recovery
    EXPECT_EQ(graphs[2].marks, 2);  // the resyncs again, where the attenuation may change
    EXPECT_NE(shown.nowText().find("кбит/с"), std::string::npos);

    // Each save goes through the save dialog; the test answers it.
    test.toolkit.setNextSavePath(temp.file("day.csv"));
    click(control(shown, history_form::csvButton));
    ASSERT_EQ(test.toolkit.saveDialogsShown.size(), 1u);
    EXPECT_EQ(test.toolkit.saveDialogsShown[0].title, "Сохранить CSV");
    EXPECT_EQ(test.toolkit.saveDialogsShown[0].filter, "CSV (*.csv)");
    EXPECT_NE(test.toolkit.saveDialogsShown[0].suggestedPath.find("линия-2024-03-01.csv"), std::string::npos);
    EXPECT_EQ(shown.statusText(), "Файл сохранён: " + temp.file("day.csv"));
    const std::string csv = fileText(temp.file("day.csv"));
    EXPECT_EQ(occurrences(csv, "\r\n"), 1441u);
    EXPECT_GE(occurrences(csv, ",да,6144,"), 699u);
    EXPECT_NE(csv.find(",3.5,"), std::string::npos);

    test.toolkit.setNextSavePath(temp.file("day.png"));
    click(control(shown, history_form::pngButton));
    EXPECT_EQ(fileText(temp.file("day.png")).substr(1, 3), "PNG");

    test.toolkit.setNextSavePath(temp.file("report.txt"));
    click(control(shown, history_form::reportButton));
    const std::string report = fileText(temp.file("report.txt"));
    EXPECT_EQ(occurrences(report, "Ресинхронизация линии"), 2u) << report;
    EXPECT_EQ(occurrences(report, "Запас сигнал/шум ниже 6.0 дБ"), 1u);
    for (const char* secret : {"ppp7654321@kvt", "dayPassword9", "day wifi key"})
        EXPECT_EQ(report.find(secret), std::string::npos) << secret;
    EXPECT_TRUE(test.toolkit.boxes.empty());
}

TEST_F(LineHistoryWindow, AFileThatCannotBeWrittenIsSaidInABoxAndACancelWritesNothing) {
    open();
    HistoryWindow& shown = history();
    std::ofstream(temp.file("taken")) << "a file";
    const std::string unwritable = temp.file("taken\\day.csv");
    test.toolkit.setNextSavePath(unwritable);
    click(control(shown, history_form::csvButton));
    ASSERT_EQ(test.toolkit.boxes.size(), 1u);
    EXPECT_EQ(test.toolkit.boxes[0].text, "Не удалось сохранить файл " + unwritable);
    EXPECT_EQ(test.toolkit.boxes[0].title, "История линии");

    click(control(shown, history_form::pngButton));  // no path queued: the user cancels
    EXPECT_EQ(test.toolkit.saveDialogsShown.size(), 2u);
    EXPECT_EQ(test.toolkit.boxes.size(), 1u);
    EXPECT_EQ(shown.statusText(), "");
}

TEST_F(LineHistoryWindow, ClosingTheMainWindowEndsTheRecordingAndTakesTheHistoryWindowAlong) {
    ASSERT_TRUE(saveRecordingSettings(recordingSettingsPath(), {true, 60}));
    open();
    waitForSamples(1);
    HistoryWindow& shown = history();
    ::SendMessageW(window->handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(shown.isOpen());
    const std::size_t requests = test.http.calls.size();
    window->lineHistory().recording().sampleNow();
    FormWindow::runPendingMessages();
    EXPECT_EQ(test.http.calls.size(), requests);
    // The switch stays as the user left it, for the next start.
    EXPECT_EQ(fileText(recordingSettingsPath()), recordingSettingsText({true, 60}));
}

}  // namespace
}  // namespace qirvel::testing
