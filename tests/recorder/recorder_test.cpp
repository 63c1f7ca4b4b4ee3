// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder over a scripted modem and the real SQLite store in a scratch directory: what it
// requests, what it stores, how it picks up after a restart, how the monitor keeps its time and
// the guard, the recording switch's file, and the support report without secrets.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fakes.h"
#include "history/history_text.h"
#include "platform/sqlite/sqlite_history_store.h"
#include "platform/stop_request.h"
#include "processes.h"
#include "recorder/line_monitor.h"
#include "recorder/line_recorder.h"
#include "recorder/recording_settings.h"
#include "recorder/support_report_source.h"
#include "scoped_env.h"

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
        ::chmod(dir.file("history.ini").c_str(), 0600);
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

TEST(RecordingSettingsFile, IsRefusedWhenOthersCanWriteIt) {
    TempDir dir;
    dir.write("history.ini", "recording=1\n");
    ASSERT_EQ(::chmod(dir.file("history.ini").c_str(), 0666), 0);
    RecordingSettings settings;
    EXPECT_NE(readRecordingSettings(dir.file("history.ini"), settings), "");
    EXPECT_FALSE(settings.recording);
}

TEST(RecordingSettingsFile, IsWrittenOwnerOnlyBesideTheSettingsFile) {
    TempDir dir;
    const ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
    const std::string path = recordingSettingsPath();
    EXPECT_EQ(path, dir.path() + "/qirvel/history.ini");
    ASSERT_TRUE(saveRecordingSettings(path, {true, 120}));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    RecordingSettings settings;
    EXPECT_EQ(readRecordingSettings(path, settings), "");
    EXPECT_EQ(settings, (RecordingSettings{true, 120}));
}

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
