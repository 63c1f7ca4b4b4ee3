// SPDX-License-Identifier: GPL-3.0-or-later
// The real program as "qirvel --monitor" against zxdsl-sim, without a display: it records at
// once, stops cleanly on SIGTERM and SIGINT with its last sample stored, exits 0; bad intervals
// and a model without a line page are refused before any request. And a window session with
// recording off sends nothing beyond what it always sent.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "adapters/sqlite/sqlite_history_store.h"
#include "processes.h"

namespace qirvel::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The program started in the background, with no display of any kind in its environment; what
// it says goes to the output file when one is named.
class Running : public BackgroundProgram {
public:
    Running(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
            const std::string& output = "")
        : BackgroundProgram(withProgram(arguments), environment, output,
                            {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {}

private:
    static std::vector<std::string> withProgram(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), QIRVEL_BIN);
        return arguments;
    }
};

struct MonitorSandbox : ProgramSandbox {
    explicit MonitorSandbox(const std::string& model = "ZXDSL 531BII", std::vector<std::string> simArguments = {})
        : ProgramSandbox(withManualClock(std::move(simArguments))) {
        temp.write("qirvel.txt", "deviceip=" + sim.address() + "\r\nuname=admin\r\nupasswd=vusto\r\n" +
                                     (model.empty() ? "" : "device=" + model + "\r\n"));
    }
    std::map<std::string, std::string> environment() const {
        return {{"TEMP", temp.path()},
                {"XDG_CONFIG_HOME", temp.path()},
                {"XDG_DATA_HOME", temp.path()},
                {"QIRVEL_PROFILE", temp.file("profile.ini")}};
    }
    std::string database() const { return temp.file("qirvel/history.sqlite"); }
    std::size_t storedSamples() const {
        if (!temp.exists("qirvel/history.sqlite")) return 0;
        std::string error;
        auto store = SqliteHistoryStore::open(database(), &error);
        if (!store) return 0;
        return store->samples({0, 4'000'000'000}).value_or(std::vector<LineSample>{}).size();
    }
    std::int64_t latestSampleTime() const {
        std::string error;
        auto store = SqliteHistoryStore::open(database(), &error);
        const auto latest = store ? store->latestSamples(1) : std::nullopt;
        return latest && !latest->empty() ? latest->front().time : 0;
    }
    static std::vector<std::string> withManualClock(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--clock", "manual"});
        return arguments;
    }
    std::string output() const { return temp.read("output.txt"); }
    std::size_t linePageRequests() const {
        std::size_t count = 0;
        for (const auto& line : modemRequests()) count += line == "GET /infodsl.html HTTP/1.0";
        return count;
    }
};

class MonitorStops : public ::testing::TestWithParam<int> {};

TEST_P(MonitorStops, RecordsAtOnceWithoutADisplayAndEndsCleanlyOnTheSignal) {
    MonitorSandbox sandbox;
    Running program({"--monitor"}, sandbox.environment());
    ASSERT_TRUE(waitUntil([&] { return sandbox.storedSamples() == 1; })) << sandbox.modemRequests().size();
    program.signal(GetParam());
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(sandbox.modemRequests(), std::vector<std::string>{"GET /infodsl.html HTTP/1.0"});
    EXPECT_EQ(sandbox.storedSamples(), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(sandbox.database().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Started again, it adds to the same history. A sample is stored under its second, so the
    // next one waits for the clock to leave the first one's: a restart within the same second
    // stands for the same moment of the line.
    ASSERT_TRUE(waitUntil([&] { return secondsNow() > sandbox.latestSampleTime(); }));
    Running again({"--monitor:10"}, sandbox.environment());
    ASSERT_TRUE(waitUntil([&] { return sandbox.storedSamples() == 2; }));
    again.signal(GetParam());
    EXPECT_EQ(again.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, MonitorStops, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(info.param == SIGTERM ? "Term" : "Int"); });

struct RefusalCase {
    const char* name;
    const char* model;
    const char* arguments;
};

class MonitorRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MonitorRefuses, BeforeAnyRequest) {
    MonitorSandbox sandbox(GetParam().model);
    Running program({GetParam().arguments}, sandbox.environment());
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(sandbox.modemRequests().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitorRefuses,
                         ::testing::Values(RefusalCase{"IntervalTooShort", "ZXDSL 531BII", "--monitor:9"},
                                           RefusalCase{"IntervalNotANumber", "ZXDSL 531BII", "--monitor:often"},
                                           RefusalCase{"NoModel", "", "--monitor"},
                                           RefusalCase{"UnknownModel", "ZXDSL 999", "--monitor"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A history.ini that is refused does not stop the monitor, which records at the default
// interval: its refusal must not say that the line is not recorded.
TEST(MonitorSettings, ARefusedHistorySettingsFileIsSaidAsWhatHappens) {
    MonitorSandbox sandbox;
    ::mkdir(sandbox.temp.file("qirvel").c_str(), 0700);
    sandbox.temp.write("qirvel/history.ini", "recording=0\ninterval=600\n");
    ::chmod(sandbox.temp.file("qirvel/history.ini").c_str(), 0620);
    Running program({"--monitor"}, sandbox.environment(), sandbox.temp.file("output.txt"));
    ASSERT_TRUE(waitUntil([&] { return sandbox.storedSamples() == 1; }));
    program.signal(SIGTERM);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_NE(sandbox.output().find("qirvel: the history settings file " + sandbox.temp.file("qirvel/history.ini") +
                                    " is ignored and the defaults are used: it is writable by group or others "
                                    "(mode 0620)\n"),
              std::string::npos)
        << sandbox.output();
    EXPECT_NE(sandbox.output().find("qirvel: recording the line of ZXDSL 531BII every 60 s\n"), std::string::npos)
        << sandbox.output();
}

// Run where nobody watches, the monitor says in its journal when samples keep failing.
TEST(MonitorFailures, AreSaidOnceTheyKeepOn) {
    MonitorSandbox sandbox("ZXDSL 531BII", {"--fault", "refuse:/infodsl.html"});
    Running program({"--monitor:10"}, sandbox.environment(), sandbox.temp.file("output.txt"));
    const std::string said = "qirvel: 3 samples in a row failed: the modem does not answer\n";
    EXPECT_TRUE(waitUntil([&] { return sandbox.output().find(said) != std::string::npos; }, 40s)) << sandbox.output();
    EXPECT_EQ(sandbox.storedSamples(), 3u);
    program.signal(SIGTERM);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(MonitorModel, TheDevTokenNamesTheModelToRecord) {
    MonitorSandbox sandbox("");
    Running program({"--dev:ZXDSL 831--monitor"}, sandbox.environment());
    ASSERT_TRUE(waitUntil([&] { return sandbox.storedSamples() == 1; }));
    program.signal(SIGTERM);
    EXPECT_EQ(program.exitCode(), 0);
    // The ZXDSL 831's own page first; the ZXDSL 531BII would ask for "/infodsl.html". What comes
    // after it depends on how the simulated modem answers that page.
    ASSERT_FALSE(sandbox.modemRequests().empty());
    EXPECT_EQ(sandbox.modemRequests().front(), "GET /infodsl.htm HTTP/1.0");
}

// A window session: the model chosen on the command line, then a relogin. With recording on,
// the first sample comes as soon as the window's events run; with it off (the default, no
// file) nothing but the session's requests comes in several times as long.
TEST(WindowSession, RecordingOffSendsNothingBeyondTheSession) {
    const std::vector<std::string> session = {"GET /disconnect.cgi HTTP/1.0", "GET /disconnect.html HTTP/1.0"};
    std::chrono::milliseconds sampleDelay{};
    {
        MonitorSandbox on;
        ::mkdir(on.temp.file("qirvel").c_str(), 0700);
        on.temp.write("qirvel/history.ini", "recording=1\ninterval=60\n");
        ::chmod(on.temp.file("qirvel/history.ini").c_str(), 0600);
        auto environment = on.environment();
        environment["QT_QPA_PLATFORM"] = "offscreen";
        const auto started = Clock::now();
        Running program({"--dev:ZXDSL 531BII--relogin"}, environment);
        ASSERT_TRUE(waitUntil([&] { return on.linePageRequests() == 1; }));
        sampleDelay = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        ASSERT_TRUE(waitUntil([&] { return on.modemRequests().size() == 3; }));
    }
    MonitorSandbox off;
    auto environment = off.environment();
    environment["QT_QPA_PLATFORM"] = "offscreen";
    Running program({"--dev:ZXDSL 531BII--relogin"}, environment);
    ASSERT_TRUE(waitUntil([&] { return off.modemRequests().size() >= 2; }));
    EXPECT_FALSE(waitUntil([&] { return off.modemRequests().size() > 2; }, std::max(3 * sampleDelay, 1500ms)));
    EXPECT_EQ(off.modemRequests(), session);
    EXPECT_FALSE(off.temp.exists("qirvel/history.sqlite"));
}

}  // namespace
}  // namespace qirvel::testing
