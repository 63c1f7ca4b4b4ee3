// SPDX-License-Identifier: GPL-3.0-or-later
// The line history in the running program: recording off changes nothing, recording on samples
// without boxes or disabled controls and never inside another operation; the history window
// over a simulated day (zxdsl-sim's manual clock) with two resyncs and a margin drop, in its
// list, its graphs, the CSV and the support report; what its save buttons say when a file
// cannot be written; the tray, where there is one.
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "base/text.h"
#include "fakes.h"
#include "gui/gui_support.h"
#include "modem/model_traits.h"
#include "adapters/curl/curl_transport.h"
#include "adapters/qt/background_transport.h"
#include "adapters/sqlite/sqlite_history_store.h"
#include "processes.h"
#include "recorder/recording_settings.h"
#include "scoped_env.h"
#include "gui/qt/history_charts.h"
#include "gui/qt/history_window.h"
#include "gui/qt/line_history.h"
#include "gui/qt/line_tray_icon.h"
#include "gui/qt/main_window.h"

namespace qirvel {
namespace {

using testing::ScopedEnv;
using testing::SimProcess;
using testing::TempDir;

constexpr std::int64_t kStart = 1709251200;  // 2024-03-01T00:00:00Z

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

// The history of one test: its own configuration and data directories, and the store opened
// there.
struct HistorySandbox {
    explicit HistorySandbox(std::optional<RecordingSettings> settings)
        : config("XDG_CONFIG_HOME", dir.path().c_str()), data("XDG_DATA_HOME", dir.path().c_str()) {
        if (settings) {
            EXPECT_TRUE(saveRecordingSettings(recordingSettingsPath(), *settings));
        }
    }
    HistoryStoreOpener opener() const {
        return [path = dir.file("history.sqlite")](std::string& error) {
            return std::unique_ptr<HistoryStore>(SqliteHistoryStore::open(path, &error));
        };
    }
    std::unique_ptr<SqliteHistoryStore> reader() {
        std::string error;
        return SqliteHistoryStore::open(dir.file("history.sqlite"), &error);
    }

    TempDir dir;
    ScopedEnv config;
    ScopedEnv data;
};

std::string compactLinePage() {
    return "<table><tr><td>Modulation</td><td>ADSL2+</td></tr><tr><td>Uptime</td><td>0:01:00:00</td></tr>"
           "<tr><td>Rate</td><td>8128</td><td>Up</td><td>1023</td></tr><tr><td>-</td></tr>"
           "<tr><td>SNR</td><td>12.4</td><td>Att</td><td>31.5</td></tr></table>";
}

class RecordingInTheWindow : public ::testing::Test {
protected:
    ~RecordingInTheWindow() override {
        window.reset();
        deleteProgramWindows();
    }
    MainWindow& open() {
        fake.state.model = "ZXDSL 531BII";
        fake.http.answer("/infodsl.html", compactLinePage());
        fake.wallClock.now = kStart;
        window = std::make_unique<MainWindow>(fake.context, sandbox->dir.file("qirvel.txt"), sandbox->opener());
        window->show();
        return *window;
    }

    std::optional<HistorySandbox> sandbox;
    testing::TestContext fake;
    std::unique_ptr<MainWindow> window;
};

TEST_F(RecordingInTheWindow, OffByDefaultItSendsNothingAndWritesNothing) {
    sandbox.emplace(std::nullopt);
    MainWindow& form = open();
    QTest::qWait(50);
    EXPECT_FALSE(form.lineHistory()->recording());
    EXPECT_TRUE(fake.http.calls.empty());
    EXPECT_FALSE(sandbox->dir.exists("history.sqlite"));
    EXPECT_FALSE(control<QTimer>(form.lineHistory(), "historyTimer")->isActive());
    EXPECT_FALSE(sandbox->dir.exists("qirvel/history.ini"));
}

TEST_F(RecordingInTheWindow, OnItSamplesAtOnceWithoutBoxesOrDisabledControls) {
    sandbox.emplace(RecordingSettings{true, 60});
    MainWindow& form = open();
    auto* lineButton = control<QPushButton>(&form, forms::main_window::lineParametersButton);
    bool disabledDuringSample = false;
    fake.http.onSend = [&](const HttpCall&) { disabledDuringSample = !lineButton->isEnabled(); };
    QTRY_COMPARE(fake.http.paths().size(), std::size_t{1});
    EXPECT_EQ(fake.http.paths().front(), "/infodsl.html");
    EXPECT_FALSE(disabledDuringSample);
    EXPECT_TRUE(fake.toolkit.boxes.empty());
    EXPECT_EQ(control<QTimer>(form.lineHistory(), "historyTimer")->interval(), 60000);
    EXPECT_EQ(sandbox->reader()->samples({0, kStart + 1})->size(), 1u);
    // The report of the window's own button is not touched by the sample.
    EXPECT_EQ(form.infoText().find("Параметры"), std::string::npos);
}

TEST_F(RecordingInTheWindow, AFailedSampleIsStoredAsNoAnswerNotShownInABox) {
    sandbox.emplace(RecordingSettings{true, 60});
    MainWindow& form = open();
    fake.http.noAnswer("/infodsl.html");
    QTRY_COMPARE(fake.http.calls.size(), std::size_t{1});
    (void)form;
    EXPECT_TRUE(fake.toolkit.boxes.empty());
    const auto samples = sandbox->reader()->samples({0, kStart + 1});
    ASSERT_EQ(samples->size(), 1u);
    EXPECT_EQ(samples->front().answer, ModemAnswer::NoAnswer);
}

// A sample due while the line report waits for the modem waits itself: its request comes after
// the report's, never between two requests of it.
TEST_F(RecordingInTheWindow, ASampleDueDuringAnotherOperationComesAfterIt) {
    sandbox.emplace(RecordingSettings{true, 60});
    MainWindow& form = open();
    QTRY_COMPARE(fake.http.calls.size(), std::size_t{1});
    fake.http.calls.clear();
    fake.wallClock.now += 60;
    fake.state.model = "ZXDSL 831";
    fake.http.answer("/infodsl.htm", "");
    bool sampled = false;
    fake.http.onSend = [&](const HttpCall& call) {
        if (call.path == "/infodsl.htm" && !sampled) {
            sampled = true;
            form.lineHistory()->sampleNow();  // the timer fires while the report waits
        }
    };
    control<QPushButton>(&form, forms::main_window::lineParametersButton)->click();
    ASSERT_GE(fake.http.paths().size(), 2u);
    EXPECT_EQ(fake.http.paths()[0], "/infodsl.htm");
    EXPECT_EQ(fake.http.paths()[1], "/infodsl.html");
    QTRY_COMPARE(fake.http.paths().size(), std::size_t{4});
    EXPECT_EQ(fake.http.paths()[2], "/infodsl.htm");
    EXPECT_EQ(fake.http.paths()[3], "/infodsl.html");
}

TEST_F(RecordingInTheWindow, TheSwitchInTheHistoryWindowKeepsItsFileAndStartsRecording) {
    sandbox.emplace(std::nullopt);
    MainWindow& form = open();
    control<QPushButton>(&form, forms::main_window::historyButton)->click();
    HistoryWindow* history = form.lineHistory()->window();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->windowTitle(), QStringLiteral("История линии"));
    control<QCheckBox>(history, "chkRecording")->click();
    EXPECT_TRUE(form.lineHistory()->recording());
    EXPECT_EQ(fileText(recordingSettingsPath()), "recording=1\ninterval=60\n");
    struct stat info {};
    ASSERT_EQ(::stat(recordingSettingsPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QTRY_COMPARE(fake.http.calls.size(), std::size_t{1});
    QTRY_VERIFY(history->nowText().contains(QStringLiteral("8128 / 1023 кбит/с")));
}

// Without a tray (the offscreen platform has none) nothing of it is made and nothing breaks;
// where there is one, its tooltip follows the samples.
TEST_F(RecordingInTheWindow, TheTrayIconOnlyWhereTheDesktopHasATray) {
    sandbox.emplace(RecordingSettings{true, 60});
    MainWindow& form = open();
    QTRY_COMPARE(fake.http.calls.size(), std::size_t{1});
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        EXPECT_EQ(form.lineHistory()->trayIcon(), nullptr);
        return;
    }
    ASSERT_NE(form.lineHistory()->trayIcon(), nullptr);
    QTRY_VERIFY(form.lineHistory()->trayIcon()->icon()->toolTip().contains(QStringLiteral("8128")));
}

// The window's times are the run's clock's, in its zone.
TEST_F(RecordingInTheWindow, TheWindowShowsTimesInTheClocksZone) {
    sandbox.emplace(RecordingSettings{true, 60});
    fake.wallClock.utcOffset = 10800;
    MainWindow& form = open();
    QTRY_COMPARE(fake.http.calls.size(), std::size_t{1});
    form.lineHistory()->openWindow();
    EXPECT_TRUE(form.lineHistory()->window()->nowText().startsWith(QStringLiteral("Сейчас (03:00:00): скорость")))
        << form.lineHistory()->window()->nowText().toStdString();
}

// Without a home for the history file the window says so in Russian, the log in English, each
// in one wording.
TEST_F(RecordingInTheWindow, NoHomeForTheHistoryFileIsSaidOnceInEachLanguage) {
    sandbox.emplace(RecordingSettings{true, 60});
    const HistoryStoreOpener noHome = [](std::string& error) {
        return std::unique_ptr<HistoryStore>(SqliteHistoryStore::open("", &error));
    };
    ::testing::internal::CaptureStderr();
    window = std::make_unique<MainWindow>(fake.context, sandbox->dir.file("qirvel.txt"), noHome);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("qirvel: the line is not recorded: there is no home directory for the history file\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("нет домашнего"), std::string::npos) << log;
    window->lineHistory()->openWindow();
    HistoryWindow* history = window->lineHistory()->window();
    const QString said = QStringLiteral("История недоступна: нет домашнего каталога для файла истории");
    QTRY_COMPARE(history->nowText(), said);
    control<QPushButton>(history, "btnReport")->click();
    EXPECT_EQ(
        fake.toolkit.boxes,
        (std::vector<testing::ShownBox>{{said.toStdString(), "История линии", MsgIcon::Exclamation, MsgButtons::Ok}}));
    EXPECT_TRUE(fake.toolkit.saveDialogsShown.empty());
}

// The main window hands over what its boxes hold now, typed after the start too.
TEST_F(RecordingInTheWindow, TheSupportReportLeavesOutAWifiKeyTypedIntoTheMainWindow) {
    sandbox.emplace(std::nullopt);
    MainWindow& form = open();
    control<QLineEdit>(&form, forms::main_window::wifiKeyBox)->setText(QStringLiteral("typed wifi key 7"));
    fake.http.answer("/info.html", testing::tablePage({{"Firmware Version:", "typed wifi key 7"}}));
    form.lineHistory()->openWindow();
    const auto report = form.lineHistory()->window()->supportReportText();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->find("typed wifi key 7"), std::string::npos) << *report;
}

// ---- the save buttons: the dialog, a cancel, and a file that cannot be written ----

struct SaveCase {
    const char* name;
    const char* button;
    const char* title;
    const char* suggestedName;  // on the test's day in its zone
    const char* filter;
};

void PrintTo(const SaveCase& save, std::ostream* out) { *out << save.name; }

class SavingFromTheWindow : public RecordingInTheWindow, public ::testing::WithParamInterface<SaveCase> {
protected:
    // At kStart, midnight in UTC, it is still the day before an hour west of it.
    HistoryWindow& historyWindow() {
        sandbox.emplace(std::nullopt);
        fake.wallClock.utcOffset = -3600;
        MainWindow& form = open();
        form.lineHistory()->openWindow();
        return *form.lineHistory()->window();
    }
    void save(HistoryWindow& history) { control<QPushButton>(&history, GetParam().button)->click(); }
};

TEST_P(SavingFromTheWindow, OffersTodaysNameAndWritesWhereTheUserChose) {
    HistoryWindow& history = historyWindow();
    const std::string path = sandbox->dir.file("saved");
    fake.toolkit.setNextSavePath(path);
    save(history);
    ASSERT_EQ(fake.toolkit.saveDialogsShown.size(), 1u);
    const auto& dialog = fake.toolkit.saveDialogsShown.front();
    EXPECT_EQ(dialog.title, GetParam().title);
    const std::string suggestedEnd = std::string("/") + GetParam().suggestedName;
    EXPECT_TRUE(dialog.suggestedPath.ends_with(suggestedEnd)) << dialog.suggestedPath;
    EXPECT_EQ(dialog.filter, GetParam().filter);
    EXPECT_TRUE(fake.toolkit.boxes.empty());
    EXPECT_FALSE(fileText(path).empty());
}

TEST_P(SavingFromTheWindow, ACancelWritesNothingAndSaysNothing) {
    HistoryWindow& history = historyWindow();
    save(history);
    EXPECT_EQ(fake.toolkit.saveDialogsShown.size(), 1u);
    EXPECT_TRUE(fake.toolkit.boxes.empty());
}

TEST_P(SavingFromTheWindow, AFileThatCannotBeWrittenIsSaidInABox) {
    HistoryWindow& history = historyWindow();
    for (const std::string& path : {sandbox->dir.file("missing/saved"), sandbox->dir.path()}) {
        SCOPED_TRACE(path);
        fake.toolkit.boxes.clear();
        fake.toolkit.setNextSavePath(path);
        save(history);
        EXPECT_EQ(fake.toolkit.boxes,
                  (std::vector<testing::ShownBox>{
                      {"Не удалось сохранить файл " + path, "История линии", MsgIcon::Exclamation, MsgButtons::Ok}}));
    }
    EXPECT_FALSE(sandbox->dir.exists("missing"));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SavingFromTheWindow,
    ::testing::Values(SaveCase{"Csv", "btnCsv", "Сохранить CSV", "линия-2024-02-29.csv", "CSV (*.csv)"},
                      SaveCase{"Png", "btnPng", "Сохранить PNG", "линия-2024-02-29.png", "PNG (*.png)"},
                      SaveCase{"Report", "btnReport", "Отчёт для поддержки", "отчёт-для-поддержки-2024-02-29.txt",
                               "Текст (*.txt)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrayTooltip, SaysTheRateAndTheMarginOrWhyThereIsNone) {
    LineSample sample;
    sample.line.rateDownKbps = 8128;
    sample.line.rateUpKbps = 1023;
    sample.line.marginDownTenths = 124;
    sample.line.marginUpTenths = 150;
    EXPECT_EQ(trayTooltip(sample), QStringLiteral("QIRVEL — история линии\nСкорость: 8128 / 1023 кбит/с\n"
                                                  "Сигнал/Шум: 12.4 / 15.0 дБ"));
    sample.answer = ModemAnswer::NoAnswer;
    EXPECT_EQ(trayTooltip(sample), QStringLiteral("QIRVEL — история линии\nМодем не отвечает"));
}

// ---- a simulated day against zxdsl-sim ----

class SimulatedDay : public ::testing::Test {
protected:
    SimulatedDay()
        : sim({"--lifetime", "170", "--clock", "manual", "--model", "ZXDSL 531BII", "--snr-noise", "0.8"}),
          profile(testing::loopbackTestProfile()),
          curl(2000, 2000),
          http(curl, WaitLimits{std::chrono::milliseconds(2000), std::chrono::milliseconds(2000),
                                std::chrono::milliseconds(4000), std::chrono::milliseconds(500)}),
          context{state, profile, tables, http, toolkit, clock, processes, folder, ras, networkManager, wallClock} {
        wallClock.now = kStart;
        state = startState(profile);
        state.modemAddress = sim.address();
        state.model = "ZXDSL 531BII";
        state.pppLogin = "ppp7654321@kvt";
        state.pppPassword = "dayPassword9";
        state.wifiKey = "day wifi key";
    }
    ~SimulatedDay() override {
        form.reset();
        deleteProgramWindows();
    }

    HistorySandbox sandbox{RecordingSettings{true, 60}};
    SimProcess sim;
    ProviderProfile profile;
    AppState state;
    PageTables tables;
    CurlTransport curl;
    BackgroundTransport http;
    testing::ScriptedToolkit toolkit;
    testing::FakeClock clock;
    testing::FakeProcessStarter processes;
    testing::FakeConnectionsFolder folder;
    testing::FakeRasApi ras;
    testing::FakeNetworkManager networkManager;
    testing::FakeWallClock wallClock;
    AppContext context;
    std::unique_ptr<MainWindow> form;
};

TEST_F(SimulatedDay, BothResyncsAndTheDropShowInTheWindowTheCsvAndTheReport) {
    form = std::make_unique<MainWindow>(context, sandbox.dir.file("qirvel.txt"), sandbox.opener());
    form->prepareFor(traitsOf("ZXDSL 531BII"));
    form->show();
    LineHistory& history = *form->lineHistory();
    int recorded = 0;
    QObject::connect(&history, &LineHistory::sampleRecorded, [&] { ++recorded; });
    QTRY_COMPARE(recorded, 1);  // the first sample, at once

    // One sample a minute of the modem's clock for a day; the line resyncs twice and its margin
    // drops below the threshold for an hour in between.
    for (int minute = 1; minute < 1440; ++minute) {
        sim.fetch("/sim/clock?advance=60");
        wallClock.now += 60;
        if (minute == 300 || minute == 1000) sim.fetch("/sim/line?resync=1");
        if (minute == 600) sim.fetch("/sim/line?snr=3.5");
        if (minute == 660) sim.fetch("/sim/line?snr=12.4");
        history.sampleNow();
    }
    ASSERT_EQ(recorded, 1440);
    EXPECT_TRUE(toolkit.boxes.empty());

    history.openWindow();
    HistoryWindow& window = *history.window();
    window.resize(1000, 820);
    window.selectSpan(HistorySpan::Day);
    const QStringList events = window.eventLines();
    EXPECT_EQ(events.filter(QStringLiteral("Ресинхронизация линии")).size(), 2) << events.join(u'\n').toStdString();
    EXPECT_EQ(events.filter(QStringLiteral("Запас сигнал/шум ниже 6.0 дБ")).size(), 1);
    EXPECT_EQ(events.filter(QStringLiteral("снова выше")).size(), 1);
    for (int chart = 0; chart < 3; ++chart) EXPECT_GT(window.chart(chart)->pointCount(), 400);
    // Every marker shows whole inside its plot, a resync on the attenuation (which has no value
    // of its own there) as well.
    for (int index = 0; index < 3; ++index) {
        QChart* chart = window.chart(index)->chart();
        for (QAbstractSeries* series : chart->series()) {
            auto* marks = qobject_cast<QScatterSeries*>(series);
            if (marks == nullptr) continue;
            const qreal half = marks->markerSize() / 2;
            const QRectF plot = chart->plotArea();
            for (const QPointF& point : marks->points()) {
                const qreal y = chart->mapToPosition(point, marks).y();
                EXPECT_TRUE(y - half >= plot.top() && y + half <= plot.bottom())
                    << marks->name().toStdString() << " on graph " << index << " at " << y << " in " << plot.top()
                    << ".." << plot.bottom();
            }
        }
    }
    EXPECT_TRUE(window.nowText().contains(QStringLiteral("кбит/с")));

    // The CSV of the day: every sample, the drop's margins and the three rates of the day.
    ASSERT_TRUE(window.saveCsv(sandbox.dir.file("day.csv")));
    const std::string csv = fileText(sandbox.dir.file("day.csv"));
    EXPECT_EQ(occurrences(csv, "\r\n"), 1441u);
    EXPECT_NE(csv.find(",да,8128,1023,"), std::string::npos);
    EXPECT_GE(occurrences(csv, ",да,8128,"), 299u);
    EXPECT_NE(csv.find(",3."), std::string::npos);  // a margin of 3.x dB during the drop
    struct stat info {};
    ASSERT_EQ(::stat(sandbox.dir.file("day.csv").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_TRUE(window.savePng(sandbox.dir.file("day.png")));
    EXPECT_EQ(fileText(sandbox.dir.file("day.png")).substr(1, 3), "PNG");

    const auto report = window.supportReportText();
    ASSERT_TRUE(report);
    EXPECT_EQ(occurrences(*report, "Ресинхронизация линии"), 2u) << *report;
    EXPECT_EQ(occurrences(*report, "Запас сигнал/шум ниже 6.0 дБ"), 1u);
    for (const char* secret : {"ppp7654321@kvt", "dayPassword9", "day wifi key", "vusto"})
        EXPECT_EQ(report->find(secret), std::string::npos) << secret;

    // Under a real X server (xvfb-run), a picture of the window for the documentation.
    if (const char* path = std::getenv("QIRVEL_HISTORY_SCREENSHOT");
        path != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
        window.move(0, 0);
        window.raise();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(500);
        QGuiApplication::primaryScreen()->grabWindow(0).copy(window.frameGeometry()).save(QString::fromUtf8(path));
    }
}

}  // namespace
}  // namespace qirvel
