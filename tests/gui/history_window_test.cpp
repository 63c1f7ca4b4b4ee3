// SPDX-License-Identifier: GPL-3.0-or-later
// The line history in the running program: recording off changes nothing, recording on samples
// without boxes or disabled controls and never inside another operation; the history window
// over a simulated day (zxdsl-sim's manual clock) with two resyncs and a margin drop, in its
// list, its graphs, the CSV and the support report; what its save buttons say when a file
// cannot be written; the tray, where there is one.
#include <QAccessible>
#include <QApplication>
#include <QCategoryAxis>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "adapters/curl/curl_transport.h"
#include "adapters/qt/background_transport.h"
#include "adapters/sqlite/sqlite_history_store.h"
#include "base/text.h"
#include "fakes.h"
#include "gui/gui_support.h"
#include "gui/qt/history_charts.h"
#include "gui/qt/history_window.h"
#include "gui/qt/line_history.h"
#include "gui/qt/line_tray_icon.h"
#include "gui/qt/main_window.h"
#include "modem/model_traits.h"
#include "processes.h"
#include "recorded_week.h"
#include "recorder/recording_settings.h"
#include "scoped_env.h"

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

// Against a modem that answers nothing, each section of the report says so rather than blank
// values; the line section carries its units when the modem answers.
TEST_F(RecordingInTheWindow, TheSupportReportSaysWhichPagesTheModemDidNotGive) {
    sandbox.emplace(std::nullopt);
    MainWindow& form = open();
    form.lineHistory()->openWindow();
    HistoryWindow& history = *form.lineHistory()->window();
    const auto answered = history.supportReportText();
    ASSERT_TRUE(answered);
    EXPECT_NE(answered->find("8128 / 1023 кбит/с"), std::string::npos) << *answered;
    EXPECT_NE(answered->find("12.4 дБ"), std::string::npos) << *answered;

    fake.http.noAnswer("/infodsl.html");
    const auto silent = history.supportReportText();
    ASSERT_TRUE(silent);
    for (const char* section : {"Параметры линии\nМодем не ответил.", "Подключения\nМодем не ответил."})
        EXPECT_NE(silent->find(section), std::string::npos) << section << "\n" << *silent;

    // While the modem is asked, the window says it is at work; once saved, where the file went.
    QStringList saidMeanwhile;
    fake.http.onSend = [&](const HttpCall&) { saidMeanwhile.append(history.statusText()); };
    fake.toolkit.setNextSavePath(sandbox->dir.file("report.txt"));
    control<QPushButton>(&history, "btnReport")->click();
    ASSERT_FALSE(saidMeanwhile.isEmpty());
    EXPECT_TRUE(saidMeanwhile.front().startsWith(QStringLiteral("Собирается отчёт")))
        << saidMeanwhile.front().toStdString();
    EXPECT_EQ(history.statusText(),
              QStringLiteral("Файл сохранён: ") + QString::fromStdString(sandbox->dir.file("report.txt")));
}

// What a screen reader meets: a window, the periods as one group of radio buttons, the events
// list by its name, and each graph named with what it shows said in words. Escape closes it.
TEST_F(RecordingInTheWindow, TheScreenReaderTreeAndEscape) {
    sandbox.emplace(RecordingSettings{true, 60});
    MainWindow& form = open();
    QTRY_COMPARE(fake.http.calls.size(), std::size_t{1});
    form.lineHistory()->openWindow();
    QPointer<HistoryWindow> history = form.lineHistory()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history.data()));
    QTRY_VERIFY(!history->chart(0)->accessibleDescription().isEmpty());

    const auto accessible = [](QObject* object) { return QAccessible::queryAccessibleInterface(object); };
    EXPECT_EQ(accessible(history.data())->role(), QAccessible::Window);
    QAccessibleInterface* group = nullptr;
    for (const char* name : {"rangeHour", "rangeDay", "rangeWeek", "rangeMonth", "rangeAll"}) {
        QAccessibleInterface* button = accessible(control<QWidget>(history.data(), name));
        EXPECT_EQ(button->role(), QAccessible::RadioButton) << name;
        if (group == nullptr) group = button->parent();
        EXPECT_EQ(button->parent()->object(), group->object()) << name;
    }
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Период"));
    QAccessibleInterface* events = accessible(control<QListWidget>(history.data(), "lstEvents"));
    EXPECT_EQ(events->role(), QAccessible::List);
    EXPECT_EQ(events->text(QAccessible::Name), QStringLiteral("События"));
    const char* titles[] = {"Скорость", "Сигнал/Шум", "Затухание"};
    for (int index = 0; index < 3; ++index) {
        QAccessibleInterface* graph = accessible(history->chart(index));
        EXPECT_EQ(graph->text(QAccessible::Name), QString::fromUtf8(titles[index]));
        EXPECT_TRUE(graph->text(QAccessible::Description).startsWith(QString::fromUtf8(titles[index])));
    }
    EXPECT_EQ(history->chart(0)->accessibleDescription(),
              QStringLiteral("Скорость, кбит/с: приём — последнее 8128, минимум 8128, максимум 8128; передача — "
                             "последнее 1023, минимум 1023, максимум 1023; событий: 0"));

    history->activateWindow();
    QTest::keyClick(history.data(), Qt::Key_Escape);
    QTRY_VERIFY(history.isNull());
}

// With nothing recorded the graphs say so instead of drawing scales for nothing.
TEST_F(RecordingInTheWindow, NothingRecordedIsSaidInTheGraphs) {
    sandbox.emplace(std::nullopt);
    MainWindow& form = open();
    form.lineHistory()->openWindow();
    HistoryWindow& history = *form.lineHistory()->window();
    QTRY_VERIFY(history.chart(0)->showsNoData());
    for (int index = 0; index < 3; ++index) {
        EXPECT_TRUE(history.chart(index)->showsNoData()) << index;
        for (QAbstractAxis* axis : history.chart(index)->chart()->axes(Qt::Vertical))
            EXPECT_TRUE(static_cast<QCategoryAxis*>(axis)->categoriesLabels().isEmpty());
    }
}

// On a screen smaller than the window would like, it takes the free area and scrolls what does
// not fit; it stands beside the main window, not over it, where there is room.
TEST_F(RecordingInTheWindow, TheWindowFitsTheScreenAndScrollsWhatDoesNotFit) {
    sandbox.emplace(std::nullopt);
    MainWindow& form = open();
    form.move(0, 0);
    form.lineHistory()->openWindow();
    HistoryWindow& history = *form.lineHistory()->window();
    const QRect free = history.screen()->availableGeometry();
    EXPECT_TRUE(free.contains(history.geometry())) << free.width() << "x" << free.height();
    if (free.width() >= form.frameGeometry().width() + history.width() + 16) {
        EXPECT_GE(history.geometry().left(), form.frameGeometry().right());
    }
    auto* scroll = control<QScrollArea>(&history, "historyScroll");
    history.resize(history.width(), 300);
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QWidget* report = control<QPushButton>(&history, "btnReport");
    const QPoint bottom = report->mapTo(scroll->viewport(), QPoint(0, report->height()));
    EXPECT_LE(bottom.y(), scroll->viewport()->height());
}

// The recorded week in the window, in every range: the night with the computer off and the
// silent modem as stretches of their own kinds, the lone reading as a point, axes of short numbers.
// Under a real X server with QIRVEL_HISTORY_SCREENSHOTS set to a folder, a picture of each range.
TEST_F(RecordingInTheWindow, AWeekShowsTheNightTheSilenceAndTheLoneReadingInEveryRange) {
    using namespace testing::week;
    sandbox.emplace(std::nullopt);
    ASSERT_TRUE(sandbox->reader()->recordMany(samples(), {}));
    fake.wallClock.utcOffset = kMoscow;
    MainWindow& form = open();
    form.lineHistory()->openWindow();
    HistoryWindow& history = *form.lineHistory()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&history));
    const char* screenshots = std::getenv("QIRVEL_HISTORY_SCREENSHOTS");

    struct Shown {
        const char* name;
        HistorySpan span;
        std::int64_t now;
        bool night;
        bool silence;
    };
    const Shown views[] = {
        {"day-night", HistorySpan::Day, at(3, 12), true, false},
        {"day-silence", HistorySpan::Day, at(4, 14), false, true},
        {"week", HistorySpan::Week, kWeekEnd, true, true},
        {"month", HistorySpan::Month, kWeekEnd, true, true},
        {"all", HistorySpan::All, kWeekEnd, true, true},
    };
    for (const Shown& view : views) {
        SCOPED_TRACE(view.name);
        fake.wallClock.now = view.now;
        history.selectSpan(view.span);
        for (int index = 0; index < 3; ++index) {
            QStringList names;
            int lonePoints = 0;
            for (QAbstractSeries* series : history.chart(index)->chart()->series()) {
                names.append(series->name());
                if (auto* points = qobject_cast<QScatterSeries*>(series); points && series->name() == "Приём")
                    lonePoints += static_cast<int>(points->count());
            }
            EXPECT_EQ(names.contains(gapName(GapKind::NotRecording)), view.night) << names.join(u',').toStdString();
            EXPECT_EQ(names.contains(gapName(GapKind::ModemSilent)), view.silence) << names.join(u',').toStdString();
            if (view.night) {
                EXPECT_EQ(lonePoints, 1) << "graph " << index;
            }
            for (QAbstractAxis* axis : history.chart(index)->chart()->axes()) {
                const QStringList labels = static_cast<QCategoryAxis*>(axis)->categoriesLabels();
                EXPECT_GE(labels.size(), 2) << "graph " << index;
                for (const QString& label : labels)
                    EXPECT_FALSE(label.contains(u' ') || label.contains(QChar(0xA0))) << label.toStdString();
            }
        }
        if (screenshots != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
            history.raise();
            QTest::qWait(300);
            history.grab().save(QString::fromUtf8(screenshots) + QStringLiteral("/history-window-") +
                                QString::fromLatin1(view.name) + QStringLiteral(".png"));
        }
    }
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
    EXPECT_EQ(history.statusText(), QStringLiteral("Файл сохранён: ") + QString::fromStdString(path));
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
