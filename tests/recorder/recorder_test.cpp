// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder over a scripted modem and the real SQLite store in a scratch directory: what it
// requests, what it stores, how it picks up after a restart, how the monitor keeps its time and
// the guard, the recording switch's file, and the support report without secrets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fakes.h"
#include "history/history_text.h"
#include "adapters/sqlite/sqlite_history_store.h"
#include "platform/stop_request.h"
#include "temp_dir.h"
#include "recorder/line_monitor.h"
#include "recorder/line_recorder.h"
#include "recorder/recording_settings.h"
#include "recorder/support_report_source.h"

namespace qirvel::testing {
namespace {

constexpr std::int64_t kStart = 1709251200;  // 2024-03-01T00:00:00Z

// The compact line page of the ZXDSL 531BII: single cells for the margin and the attenuation.
std::string compactLinePage(const std::string& uptime, const std::string& down, const std::string& margin) {
    return tablePage({{"Modulation", "ADSL2+"},
                      {"Uptime", uptime},
                      {"Rate down", down, "Rate up", "1023"},
                      {"-"},
                      {"SNR", margin, "Attenuation", "31.5"}});
}

struct Scratch {
    Scratch() : store(SqliteHistoryStore::open(dir.file("history.sqlite"), &error)) {}
    TempDir dir;
    std::string error;
    std::unique_ptr<SqliteHistoryStore> store;
};

struct RecorderFixture : ::testing::Test {
    RecorderFixture() {
        modem.state.model = "ZXDSL 531BII";
        wallClock.now = kStart;
        EXPECT_NE(scratch.store, nullptr) << scratch.error;
    }
    LineRecorder recorder() { return LineRecorder(*scratch.store, wallClock); }
    std::vector<LineSample> stored() { return scratch.store->samples({0, kStart * 2}).value(); }
    std::vector<LineEvent> storedEvents() { return scratch.store->events({0, kStart * 2}).value(); }

    FakeModem modem;
    Scratch scratch;
    FakeWallClock wallClock;
};

TEST_F(RecorderFixture, ReadsOnlyTheLinePageAndStoresItsFigures) {
    modem.http.answer("/infodsl.html", compactLinePage("0:05:10:33", "8128", "12.4"));
    LineRecorder lineRecorder = recorder();
    const auto recorded = lineRecorder.recordOnce(modem.link());
    ASSERT_TRUE(recorded);
    EXPECT_TRUE(recorded->stored);
    EXPECT_EQ(modem.http.paths(), std::vector<std::string>{"/infodsl.html"});
    ASSERT_EQ(stored().size(), 1u);
    const LineSample sample = stored().front();
    EXPECT_EQ(sample.time, kStart);
    EXPECT_EQ(sample.answer, ModemAnswer::Answered);
    EXPECT_EQ(sample.line.rateDownKbps, 8128);
    EXPECT_EQ(sample.line.rateUpKbps, 1023);
    EXPECT_EQ(sample.line.marginDownTenths, 124);
    EXPECT_EQ(sample.line.marginUpTenths, std::nullopt);
    EXPECT_EQ(sample.line.attenuationDownTenths, 315);
    EXPECT_EQ(sample.line.uptimeSeconds, 5 * 3600 + 10 * 60 + 33);
    EXPECT_EQ(sample.line.modulation, "ADSL2+");
}

// A modem that gives nothing, or refuses the password, is a sample that says so: never a gap,
// never a box, and the change is an event.
struct FailureCase {
    const char* name;
    bool answers;
    int status;
    ModemAnswer answer;
    EventKind event;
};

class RecorderFailures : public RecorderFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RecorderFailures, AreStoredAsSamplesWithTheirEvent) {
    modem.http.answer("/infodsl.html", compactLinePage("0:00:10:00", "8128", "12.4"));
    LineRecorder lineRecorder = recorder();
    lineRecorder.recordOnce(modem.link());
    if (GetParam().answers) modem.http.answer("/infodsl.html", "<html>401 Unauthorized</html>", GetParam().status);
    else modem.http.noAnswer("/infodsl.html");
    wallClock.now += 60;
    const auto recorded = lineRecorder.recordOnce(modem.link());
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->sample.answer, GetParam().answer);
    EXPECT_EQ(recorded->sample.line, LineValues{});
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_EQ(stored().back().answer, GetParam().answer);
    ASSERT_EQ(storedEvents().size(), 1u);
    EXPECT_EQ(storedEvents().front().kind, GetParam().event);
    EXPECT_TRUE(modem.toolkit.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modem, RecorderFailures,
    ::testing::Values(FailureCase{"Silent", false, 0, ModemAnswer::NoAnswer, EventKind::ModemSilent},
                      FailureCase{"Refused", true, 401, ModemAnswer::Refused, EventKind::PasswordRefused}),
    [](const auto& info) { return std::string(info.param.name); });

// An error page is not the line page, whatever its table seems to say: the modem did not give
// the figures, and a sample without an answer says so.
TEST_F(RecorderFixture, AnErrorPageIsStoredAsNoAnswerNotAsAReading) {
    LineRecorder lineRecorder = recorder();
    for (const int status : {404, 500, 503}) {
        SCOPED_TRACE(status);
        modem.http.answer("/infodsl.html", compactLinePage("0:05:10:33", "8128", "12.4"), status);
        wallClock.now += 60;
        const auto recorded = lineRecorder.recordOnce(modem.link());
        ASSERT_TRUE(recorded);
        EXPECT_EQ(recorded->sample.answer, ModemAnswer::NoAnswer);
        EXPECT_EQ(recorded->sample.line, LineValues{});
        EXPECT_EQ(stored().back().answer, ModemAnswer::NoAnswer);
    }
}

TEST_F(RecorderFixture, AModelWithoutALinePageIsNotRecorded) {
    modem.state.model = "";
    LineRecorder lineRecorder = recorder();
    EXPECT_FALSE(lineRecorder.recordOnce(modem.link()));
    EXPECT_TRUE(modem.http.calls.empty());
    EXPECT_TRUE(stored().empty());
}

TEST_F(RecorderFixture, TheZxdsl831FallsBackToItsSecondPageAsTheReportDoes) {
    modem.state.model = "ZXDSL 831";
    modem.http.answer("/infodsl.htm", "");
    LineRecorder lineRecorder = recorder();
    lineRecorder.recordOnce(modem.link());
    EXPECT_EQ(modem.http.paths(), (std::vector<std::string>{"/infodsl.htm", "/infodsl.html"}));
}

// A recorder started again over the stored history neither repeats the events it recorded nor
// misses a change that happened while it was away.
TEST_F(RecorderFixture, PicksUpWhereTheStoredHistoryEnds) {
    modem.http.answer("/infodsl.html", compactLinePage("0:01:00:00", "8128", "3.5"));
    {
        LineRecorder first = recorder();
        first.recordOnce(modem.link());
    }
    // A margin already low at the first reading is an event; a restart must not repeat it.
    ASSERT_EQ(storedEvents().size(), 1u);
    EXPECT_EQ(storedEvents().front().kind, EventKind::MarginLow);
    wallClock.now += 60;
    {
        LineRecorder second = recorder();
        ASSERT_TRUE(second.resume());
        second.recordOnce(modem.link());
    }
    ASSERT_EQ(storedEvents().size(), 1u);
    wallClock.now += 60;
    modem.http.answer("/infodsl.html", compactLinePage("0:00:00:30", "7040", "3.5"));
    LineRecorder third = recorder();
    ASSERT_TRUE(third.resume());
    const auto recorded = third.recordOnce(modem.link());
    ASSERT_TRUE(recorded);
    ASSERT_EQ(recorded->events.size(), 1u);
    EXPECT_EQ(recorded->events.front().kind, EventKind::Resync);
    EXPECT_EQ(recorded->events.front().downBefore, 8128);
    EXPECT_EQ(recorded->events.front().downAfter, 7040);
}

// The recorder's clock for the monitor: each wait moves it on, and the run stops after a count.
class CountedStop : public StopRequest {
public:
    CountedStop(FakeClock& clock, int waits) : clock_(clock), left_(waits) {}
    bool waitFor(std::chrono::milliseconds duration) override {
        waits.push_back(duration);
        if (left_-- <= 0) return true;
        clock_.advance(duration);
        return false;
    }
    std::vector<std::chrono::milliseconds> waits;

private:
    FakeClock& clock_;
    int left_;
};

TEST_F(RecorderFixture, TheMonitorSamplesAtOnceThenEveryIntervalUntilStopped) {
    modem.http.answer("/infodsl.html", compactLinePage("0:01:00:00", "8128", "12.4"));
    FakeClock clock;
    // A modem that takes 2.5 s to answer: the next sample still comes an interval after the
    // previous one started.
    modem.http.onSend = [&](const HttpCall&) {
        clock.advance(std::chrono::milliseconds(2500));
        wallClock.now += 60;
    };
    CountedStop stop(clock, 3);
    OperationGuard guard;
    LineRecorder lineRecorder = recorder();
    const MonitorRun run = runMonitor(lineRecorder, modem.link(), guard, clock, stop, std::chrono::seconds(60));
    EXPECT_EQ(run.samples, 4);
    EXPECT_EQ(run.unstored, 0);
    EXPECT_EQ(stored().size(), 4u);
    EXPECT_EQ(stop.waits, std::vector<std::chrono::milliseconds>(4, std::chrono::milliseconds(57500)));
    EXPECT_FALSE(guard.busy());
}

// Nobody watches the monitor: a run of failed samples is said once it keeps on, and its end.
TEST_F(RecorderFixture, TheMonitorSaysWhenSamplesKeepFailingAndWhenOneSucceedsAgain) {
    // 0: no answer at all.
    const std::vector<int> statuses = {200, 0, 0, 0, 0, 200, 401, 401, 401, 401};
    std::size_t sent = 0;
    modem.http.onSend = [&](const HttpCall&) {
        const int status = statuses.at(std::min(sent++, statuses.size() - 1));
        wallClock.now += 60;
        const std::string page = status == 200 ? compactLinePage("0:01:00:00", "8128", "12.4") : "";
        if (status == 0) modem.http.noAnswer("/infodsl.html");
        else modem.http.answer("/infodsl.html", page, status);
    };
    FakeClock clock;
    CountedStop stop(clock, static_cast<int>(statuses.size()) - 1);
    OperationGuard guard;
    LineRecorder lineRecorder = recorder();
    std::vector<std::string> notes;
    const MonitorRun run = runMonitor(lineRecorder, modem.link(), guard, clock, stop, std::chrono::seconds(60),
                                      [&](const std::string& note) { notes.push_back(note); });
    EXPECT_EQ(run.samples, static_cast<int>(statuses.size()));
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "3 samples in a row failed: the modem does not answer",
                         "a sample succeeded again after 4 that failed",
                         "3 samples in a row failed: the modem refuses the admin password",
                     }));
}

TEST_F(RecorderFixture, TheMonitorNeverSamplesInsideAnotherOperation) {
    modem.http.answer("/infodsl.html", compactLinePage("0:01:00:00", "8128", "12.4"));
    FakeClock clock;
    CountedStop stop(clock, 2);
    OperationGuard guard;
    const auto other = guard.tryHold();
    LineRecorder lineRecorder = recorder();
    const MonitorRun run = runMonitor(lineRecorder, modem.link(), guard, clock, stop, std::chrono::seconds(10));
    EXPECT_EQ(run.samples, 0);
    EXPECT_TRUE(modem.http.calls.empty());
}

TEST_F(RecorderFixture, TheMonitorEndsAtOnceForAModelWithoutALinePage) {
    modem.state.model = "ZXDSL 999";
    FakeClock clock;
    CountedStop stop(clock, 5);
    OperationGuard guard;
    LineRecorder lineRecorder = recorder();
    const MonitorRun run = runMonitor(lineRecorder, modem.link(), guard, clock, stop, std::chrono::seconds(10));
    EXPECT_FALSE(run.recordable);
    EXPECT_TRUE(stop.waits.empty());
}

// The support report reads the modem's reports; a page that echoes the subscriber's values must
// not carry any of them into the file.
TEST_F(RecorderFixture, TheSupportReportHoldsTheReportsAndTheEventsButNoSecret) {
    modem.state.adminUser = "superadmin";
    modem.state.adminPassword = "Adm1nPass";
    modem.state.pppLogin = "ppp0123456@kvt";
    modem.state.pppPassword = "pppSecret42";
    modem.state.wifiKey = "wifi key 2024";
    modem.http.answer("/info.html", tablePage({{"Firmware Version", "ZXDSL 531BIIV2.1.0_SIM"}}));
    modem.http.answer("/infodsl.html", compactLinePage("0:01:00:00", "8128", "12.4"));
    modem.http.answer(
        "/wancfg.cmd?action=view",
        tablePage({{"Name", "PVC"}, {"ppp0123456@kvt", "0/35", "PPPoE", "pppSecret42", "-", "10.0.0.35", "Up PPPoE"}}));
    modem.http.answer("/wlclientview.cmd", tablePage({{"Wireless"},
                                                      {"key: wifi key 2024"},
                                                      {"MAC", "Time"},
                                                      {"00:11:22:33:44:55", "01:00:00"},
                                                      {"Adm1nPass", "superadmin"}}));
    LineRecorder lineRecorder = recorder();
    lineRecorder.recordOnce(modem.link());
    wallClock.now += 60;
    modem.http.answer("/infodsl.html", compactLinePage("0:00:00:10", "6144", "4.0"));
    lineRecorder.recordOnce(modem.link());

    const Secrets secrets{modem.state.adminUser, modem.state.adminPassword, modem.state.pppLogin, modem.state.pppPassword,
                          modem.state.wifiKey};
    // What the window's boxes hold now: typed since the start.
    const Secrets typed{"", "", "ppp9999999@kvt", "typedPassword", "typed wifi key"};
    modem.http.answer("/wancfg.htm?action=view", "");
    const std::string report = gatherSupportReport(modem.link(), *scratch.store, wallClock.now, {secrets, typed},
                                                   [](std::int64_t) { return 10800; });
    for (const std::string& secret :
         {modem.state.adminUser, modem.state.adminPassword, modem.state.pppLogin, modem.state.pppPassword, modem.state.wifiKey,
          typed.pppLogin, typed.pppPassword, typed.wifiKey})
        EXPECT_EQ(report.find(secret), std::string::npos) << secret << " in\n" << report;
    EXPECT_NE(report.find("ZXDSL 531BIIV2.1.0_SIM"), std::string::npos);
    EXPECT_NE(report.find("Параметры линии"), std::string::npos);
    EXPECT_NE(report.find("00:11:22:33:44:55"), std::string::npos);
    EXPECT_NE(report.find("Ресинхронизация линии"), std::string::npos) << report;
    EXPECT_NE(report.find("Запас сигнал/шум ниже"), std::string::npos) << report;
    EXPECT_NE(report.find("2024-03-01: опросов 2"), std::string::npos) << report;
}

constexpr std::int64_t kStartOf2026 = 1772323200;  // 2026-03-01T00:00:00Z

// Short secrets stand inside every date and figure of the report; they are taken out only where
// the modem's cell holds one as a value of its own, and the rest reads as it was.
TEST_F(RecorderFixture, ShortSecretsLeaveTheReportsDatesAndFiguresWhole) {
    wallClock.now = kStartOf2026;
    modem.state.adminUser = "admin";
    modem.state.adminPassword = "1";
    modem.state.pppPassword = "2026";
    modem.http.answer("/info.html", tablePage({{"Firmware Version", "ZXDSL 531BIIV2.1.0_2026"}}));
    modem.http.answer("/infodsl.html", compactLinePage("0:01:00:00", "8128", "12.4"));
    modem.http.answer("/wancfg.cmd?action=view",
                      tablePage({{"Name", "PVC"},
                                 {"ppp_0_35_1", "0/35", "PPPoE", "2026", "-", "10.0.0.1", "Up PPPoE"},
                                 {"2026", "1/32", "PPPoE", "-", "-", "10.20.1.50", "Up 1"}}));
    modem.http.answer("/wlclientview.cmd", tablePage({{"Wireless"},
                                                      {"key: 1"},
                                                      {"MAC", "Time"},
                                                      {"00:11:22:33:44:55", "01:00:00"},
                                                      {"1", "2026"}}));
    LineRecorder lineRecorder = recorder();
    lineRecorder.recordOnce(modem.link());
    wallClock.now += 60;
    modem.http.answer("/infodsl.html", compactLinePage("0:00:00:10", "6144", "4.0"));
    lineRecorder.recordOnce(modem.link());

    const Secrets settings{modem.state.adminUser, modem.state.adminPassword, "", modem.state.pppPassword, ""};
    const Secrets typed{"", "", "", "0", ""};
    const std::string report =
        gatherSupportReport(modem.link(), *scratch.store, wallClock.now, {settings, typed}, [](std::int64_t) { return 10800; });
    for (const char* part : {"Составлен: 2026-03-01T03:01:00+03:00\n", "Прошивка: ZXDSL 531BIIV2.1.0_2026\n",
                             "0 дней 00 часов 00 минут 10 секунд\n", "Скорость:\t\t6144 / 1023 кбит/с\n",
                             "Сигнал/Шум:\t\t4.0 дБ\n", "ppp_0_35_1\t0/35\tPPPoE\t10.0.0.1\n",
                             "***\t1/32\t***\t10.20.1.50\n", "1.  00:11:22:33:44:55\t01:00:00\n", "2.  ***\t***\n",
                             "2026-03-01T03:01:00+03:00  Ресинхронизация линии: приём 8128 → 6144 кбит/с, передача "
                             "1023 кбит/с\n",
                             "2026-03-01T03:01:00+03:00  Запас сигнал/шум ниже 6.0 дБ: приём 4.0 дБ (было 12.4)\n",
                             "2026-03-01: опросов 2, без ответа или с отказом 0\n",
                             "Скорость приёма, кбит/с:      6144 … 8128\n", "Скорость передачи, кбит/с:    1023 … 1023\n",
                             "Сигнал/шум приём, дБ:         4.0 … 12.4\n"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n---\n" << report;
}

// A hostile modem's cells must not forge lines, drive the terminal the file is shown in, or turn
// the text around.
TEST_F(RecorderFixture, TheSupportReportHoldsNoControlCharacterFromTheModem) {
    const std::string forgedLine = "\r\nСобытия за последние 7 дней\r\n2024-03-01T03:00:00+03:00  Модем не отвечает";
    modem.http.answer("/info.html", tablePage({{"Firmware Version", "V2.1" + forgedLine}}));
    modem.http.answer("/infodsl.html", compactLinePage("0:01:00:00", "8128\x1b[2J\x07", "12.4\x7f"));
    modem.http.answer("/wancfg.cmd?action=view",
                      tablePage({{"Name", "PVC"},
                                 {"ppp\x1b]0;title\x07", "0/35\t1/50", "PPPoE", "-", "-", "10.0.0.1\xc2\x9b" "2J",
                                  "Up PPPoE" + forgedLine}}));
    modem.http.answer("/wlclientview.cmd",
                      tablePage({{"Wireless"}, {"-"}, {"MAC", "Time"}, {"\u202e00:11:22:33:44:55\u2066", "01:00\u200f:00"}}));
    const std::string report = gatherSupportReport(modem.link(), *scratch.store, wallClock.now, {Secrets{}},
                                                   [](std::int64_t) { return 10800; });
    for (const unsigned char byte : report)
        EXPECT_TRUE(byte >= 0x20 || byte == '\t' || byte == '\n') << "byte " << int(byte) << " in\n" << report;
    for (const char* control : {"\x7f", "\xc2\x9b", "\u202e", "\u2066", "\u200f"})
        EXPECT_EQ(report.find(control), std::string::npos) << report;
    EXPECT_EQ(report.find("\nСобытия за последние 7 дней"), report.rfind("\nСобытия за последние 7 дней")) << report;
    for (const char* part : {"Прошивка: V2.1 События за последние 7 дней 2024-03-01T03:00:00+03:00  Модем не отвечает\n",
                             "Скорость:\t\t8128[2J / 1023 кбит/с\n", "ppp]0;title\t0/35 1/50\tPPPoE\t10.0.0.12J\n",
                             "1.  00:11:22:33:44:55\t01:00:00\n"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n---\n" << report;
}

// ---- the recording switch ----

struct SettingsCase {
    const char* name;
    const char* content;  // nullptr: no file
    RecordingSettings expected;
};

class RecordingSettingsFile : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(RecordingSettingsFile, GivesTheValuesItCanReadOverTheDefaults) {
    TempDir dir;
    if (GetParam().content != nullptr) {
        dir.write("history.ini", GetParam().content);
    }
    RecordingSettings settings;
    EXPECT_EQ(readRecordingSettings(dir.file("history.ini"), settings), "");
    EXPECT_EQ(settings, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecordingSettingsFile,
    ::testing::Values(SettingsCase{"Missing", nullptr, {false, 60}},
                      SettingsCase{"On", "recording=1\ninterval=30\n", {true, 30}},
                      SettingsCase{"CrLfAndBlanks", "Recording = 1\r\ninterval= 10 \r\n", {true, 10}},
                      SettingsCase{"TooShortKeepsTheDefault", "recording=1\ninterval=5\n", {true, 60}},
                      SettingsCase{"NotANumber", "recording=1\ninterval=1m\n", {true, 60}},
                      SettingsCase{"UnknownSwitchValue", "recording=yes\n", {false, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MonitorTokenCase {
    const char* name;
    const char* arguments;
    bool found;
    std::optional<int> seconds;
    bool valid;
};

class MonitorTokens : public ::testing::TestWithParam<MonitorTokenCase> {};

TEST_P(MonitorTokens, AreFoundWithTheirInterval) {
    const auto token = findMonitorToken(GetParam().arguments);
    ASSERT_EQ(token.has_value(), GetParam().found);
    if (!token) return;
    EXPECT_EQ(token->seconds, GetParam().seconds);
    EXPECT_EQ(token->valid, GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, MonitorTokens,
    ::testing::Values(MonitorTokenCase{"None", "--dev:ZXDSL 831--reboot", false, std::nullopt, true},
                      MonitorTokenCase{"Plain", "--monitor", true, std::nullopt, true},
                      MonitorTokenCase{"WithSeconds", "--dev:ZXDSL 831--monitor:30", true, 30, true},
                      MonitorTokenCase{"Shortest", "--monitor:10", true, 10, true},
                      MonitorTokenCase{"TooShort", "--monitor:9", true, std::nullopt, false},
                      MonitorTokenCase{"NotANumber", "--monitor:often", true, std::nullopt, false},
                      MonitorTokenCase{"KeyIsCaseSensitive", "--Monitor", false, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qirvel::testing
