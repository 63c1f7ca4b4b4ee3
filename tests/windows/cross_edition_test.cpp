// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux program and the Windows program under wine, driven by the same command line
// against one zxdsl-sim on loopback: the modem sees the same requests, byte for byte. Their
// windowless recording keeps one line history file that either reads and adds to, ends cleanly
// on the Windows console's Ctrl+C, and refuses the same intervals in the same words. Built on
// Linux; scripts/test-windows.sh names the Windows program and its wine prefix.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "adapters/sqlite/sqlite_history_store.h"
#include "processes.h"

namespace qirvel::testing {
namespace {

constexpr char kWine[] = "/usr/lib/wine/wine64";
constexpr auto kWineLimit = std::chrono::seconds(60);

// Z: is the root of the Linux file system in every wine prefix.
std::string windowsPath(std::string path) {
    for (auto& ch : path)
        if (ch == '/') ch = '\\';
    return "Z:" + path;
}

// One edition's run: its own TEMP holding a settings file that points at the simulator, and a
// profile that maps every modem address to it, so nothing can reach a real modem.
struct EditionRun {
    explicit EditionRun(const SimProcess& sim) : settings("deviceip=" + sim.address() + "\r\n") {
        temp.write("qirvel.txt", settings);
        temp.write("profile.ini", loopbackProfile(sim.address()));
    }
    TempDir temp;
    std::string settings;
};

RunResult runLinux(const EditionRun& run, const std::string& arguments) {
    return runProgram({arguments}, {{"TEMP", run.temp.path()}, {"QIRVEL_PROFILE", run.temp.file("profile.ini")}});
}

// The prefix takes TEMP from QIRVEL_WINE_TEMP (set up by scripts/test-windows.sh). Wine joins
// the words with blanks into the program's command line, quoting a word that holds a blank.
RunResult runWindows(const EditionRun& run, const std::vector<std::string>& words) {
    std::vector<std::string> argv{kWine, QIRVEL_WINDOWS_BIN};
    argv.insert(argv.end(), words.begin(), words.end());
    return runCommand(argv,
                      {{"WINEPREFIX", QIRVEL_WINE_PREFIX},
                       {"WINEDEBUG", "-all"},
                       {"QIRVEL_WINE_TEMP", windowsPath(run.temp.path())},
                       {"QIRVEL_PROFILE", windowsPath(run.temp.file("profile.ini"))}},
                      kWineLimit);
}

RunResult runWindows(const EditionRun& run, const std::string& arguments) {
    return runWindows(run, std::vector<std::string>{arguments});
}

// The log lines the simulator wrote since it had written count of them.
std::vector<std::string> linesAfter(const SimProcess& sim, std::size_t count) {
    const auto lines = sim.logLines();
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size())), lines.end()};
}

class WithWindowsProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(QIRVEL_WINDOWS_BIN) ||
            !std::filesystem::exists(std::string(QIRVEL_WINE_PREFIX) + "/qirvel-prefix-ready"))
            GTEST_SKIP() << "scripts/test-windows.sh builds the Windows program and its wine prefix";
    }
};

class CrossEdition : public WithWindowsProgram, public ::testing::WithParamInterface<const char*> {};

TEST_P(CrossEdition, TheModemSeesTheSameRequestsFromBothPrograms) {
    SimProcess sim;
    const EditionRun linux(sim);
    const RunResult linuxResult = runLinux(linux, GetParam());
    ASSERT_EQ(linuxResult.exitCode, 0) << linuxResult.output;
    const auto linuxLog = linesAfter(sim, 0);
    ASSERT_FALSE(linuxLog.empty());

    const EditionRun windows(sim);
    const RunResult windowsResult = runWindows(windows, GetParam());
    ASSERT_FALSE(windowsResult.timedOut) << windowsResult.output;
    EXPECT_EQ(windowsResult.exitCode, 0) << windowsResult.output;
    EXPECT_EQ(linesAfter(sim, linuxLog.size()), linuxLog);
    // "exit" ends both programs without writing the settings.
    EXPECT_EQ(windows.temp.read("qirvel.txt"), windows.settings);
}

INSTANTIATE_TEST_SUITE_P(Tokens, CrossEdition, ::testing::Values("--relogin--reboot--exit", "--resetdsl--exit"),
                         [](const auto& info) { return std::string(info.index == 0 ? "ReloginReboot" : "ResetDsl"); });

// A "dev" token opens the selection window and chooses the model there; "exit" then ends the
// run before any window keeps it, in both programs. The Windows program gets the line unquoted,
// as typed in a console: a closing quote would be part of the last token.
TEST_F(CrossEdition, ADevTokenChoosesTheModelInTheSelectionWindow) {
    constexpr char kArguments[] = "--dev:ZXDSL 831--reboot--exit";
    SimProcess sim;
    const EditionRun linux(sim);
    const RunResult linuxResult = runLinux(linux, kArguments);
    ASSERT_EQ(linuxResult.exitCode, 0) << linuxResult.output;
    const auto linuxLog = linesAfter(sim, 0);

    const EditionRun windows(sim);
    const RunResult result = runWindows(windows, std::vector<std::string>{"--dev:ZXDSL", "831--reboot--exit"});
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(linesAfter(sim, linuxLog.size()), linuxLog);
    EXPECT_EQ(windows.temp.read("qirvel.txt"), linux.temp.read("qirvel.txt"));
}

// ---- the line history, recorded without a window ----------------------------------------------

using namespace std::chrono_literals;

constexpr char kModel[] = "ZXDSL 531BII";
constexpr char kLinePageRequest[] = "GET /infodsl.html HTTP/1.0";

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::vector<LineSample> storedSamples(const std::string& path) {
    if (!std::filesystem::exists(path)) return {};
    std::string error;
    auto store = SqliteHistoryStore::open(path, &error);
    if (!store) return {};
    return store->samples({0, 4'000'000'000}).value_or(std::vector<LineSample>{});
}

std::size_t linePageRequests(const SimProcess& sim) {
    const auto lines = sim.requestLines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), kLinePageRequest));
}

// One monitor of each edition: the Linux one over XDG directories in its TEMP, the Windows one
// with its TEMP there too and its history in the prefix user's local application data (wine
// takes that folder from the prefix, whatever USERPROFILE says), which no other test uses:
// the run starts and ends without it.
struct RecordingRuns {
    explicit RecordingRuns(const SimProcess& simulator) : sim(simulator), linux(simulator), windows(simulator) {
        const std::string settings = linux.settings + "device=" + kModel + "\r\n";
        linux.temp.write("qirvel.txt", settings);
        windows.temp.write("qirvel.txt", settings);
        std::filesystem::remove_all(windowsHistoryDirectory());
        std::filesystem::create_directories(windowsHistoryDirectory());
    }
    ~RecordingRuns() { std::filesystem::remove_all(windowsHistoryDirectory()); }
    RecordingRuns(const RecordingRuns&) = delete;
    RecordingRuns& operator=(const RecordingRuns&) = delete;

    std::string linuxHistory() const { return linux.temp.file("qirvel/history.sqlite"); }
    static std::string windowsHistoryDirectory() {
        const passwd* user = ::getpwuid(::geteuid());
        return std::string(QIRVEL_WINE_PREFIX) + "/drive_c/users/" + (user ? user->pw_name : "root") +
               "/AppData/Local/QIRVEL";
    }
    std::string windowsHistory() const { return windowsHistoryDirectory() + "/history.sqlite"; }

    // Records one sample and ends on SIGTERM.
    int recordOnLinux() const {
        const std::size_t before = linePageRequests(sim);
        BackgroundProgram program({QIRVEL_BIN, "--monitor"},
                                  {{"TEMP", linux.temp.path()},
                                   {"XDG_CONFIG_HOME", linux.temp.path()},
                                   {"XDG_DATA_HOME", linux.temp.path()},
                                   {"QIRVEL_PROFILE", linux.temp.file("profile.ini")}},
                                  "", {"DISPLAY", "WAYLAND_DISPLAY"});
        if (!waitUntil([&] { return linePageRequests(sim) > before; })) return -1;
        program.signal(SIGTERM);
        return program.exitCode();
    }

    // Starts the monitor in a console and presses Ctrl+C there once the modem was asked for its
    // line page: the program stores that sample, then would wait out its minute, so only the
    // key ends it soon.
    RunResult recordOnWindows() const {
        const std::size_t before = linePageRequests(sim);
        const std::string stopFile = windows.temp.file("stop");
        auto run = std::async(std::launch::async, [&] {
            return runCommand({kWine, QIRVEL_CONSOLE_CTRL_C, windowsPath(stopFile), windowsPath(QIRVEL_WINDOWS_BIN),
                               "--monitor:60"},
                              windowsEnvironment(), kWineLimit);
        });
        waitUntil([&] { return linePageRequests(sim) > before; }, kWineLimit);
        windows.temp.write("stop", "");
        return run.get();
    }

    RunResult runOnWindows(const std::string& arguments) const {
        return runCommand({kWine, QIRVEL_WINDOWS_BIN, arguments}, windowsEnvironment(), kWineLimit);
    }

    std::map<std::string, std::string> windowsEnvironment() const {
        return {{"WINEPREFIX", QIRVEL_WINE_PREFIX},
                {"WINEDEBUG", "-all"},
                {"QIRVEL_WINE_TEMP", windowsPath(windows.temp.path())},
                {"QIRVEL_PROFILE", windowsPath(windows.temp.file("profile.ini"))}};
    }

    // A sample is stored under its second: the next run's first one must come in a later one.
    static void waitForTheNextSecond(const std::vector<LineSample>& samples) {
        const std::int64_t latest = samples.empty() ? 0 : samples.back().time;
        waitUntil([&] { return secondsNow() > latest; });
    }

    const SimProcess& sim;
    EditionRun linux;
    EditionRun windows;
};

class CrossEditionRecording : public WithWindowsProgram {
protected:
    void SetUp() override {
        WithWindowsProgram::SetUp();
        if (!IsSkipped() && !std::filesystem::exists(QIRVEL_CONSOLE_CTRL_C))
            GTEST_SKIP() << "scripts/test-windows.sh builds " << QIRVEL_CONSOLE_CTRL_C;
    }
};

// The Linux program starts the file, the Windows one reads it and adds its sample, and the
// Linux one reads what Windows wrote and adds another: one format, one clock, one file.
TEST_F(CrossEditionRecording, OneHistoryFileGrowsInBothEditions) {
    SimProcess sim({"--clock", "manual"});
    const RecordingRuns runs(sim);
    ASSERT_EQ(runs.recordOnLinux(), 0);
    const auto linuxSamples = storedSamples(runs.linuxHistory());
    ASSERT_EQ(linuxSamples.size(), 1u);

    std::filesystem::copy_file(runs.linuxHistory(), runs.windowsHistory());
    RecordingRuns::waitForTheNextSecond(linuxSamples);
    const RunResult windows = runs.recordOnWindows();
    ASSERT_FALSE(windows.timedOut) << windows.output;
    const auto windowsSamples = storedSamples(runs.windowsHistory());
    ASSERT_EQ(windowsSamples.size(), 2u) << windows.output;
    EXPECT_EQ(windowsSamples.front(), linuxSamples.front());
    EXPECT_EQ(windowsSamples.back().answer, ModemAnswer::Answered);
    EXPECT_EQ(windowsSamples.back().line, linuxSamples.front().line);

    std::filesystem::copy_file(runs.windowsHistory(), runs.linuxHistory(),
                               std::filesystem::copy_options::overwrite_existing);
    RecordingRuns::waitForTheNextSecond(windowsSamples);
    ASSERT_EQ(runs.recordOnLinux(), 0);
    const auto bothSamples = storedSamples(runs.linuxHistory());
    ASSERT_EQ(bothSamples.size(), 3u);
    EXPECT_EQ(std::vector<LineSample>(bothSamples.begin(), bothSamples.begin() + 2), windowsSamples);
}

// Ctrl+C in the console ends a recording that waits for its next sample at once, with status 0
// and the sample it took stored. Wine passes no Ctrl+Break to another process: that key and
// the console's close are checked on Windows (docs/windows.md).
TEST_F(CrossEditionRecording, CtrlCEndsTheWindowsRecordingCleanly) {
    SimProcess sim;
    const RecordingRuns runs(sim);
    const RunResult windows = runs.recordOnWindows();
    ASSERT_FALSE(windows.timedOut) << windows.output;
    EXPECT_EQ(windows.exitCode, 0) << windows.output;
    // Well before the 60 s interval would have run out.
    EXPECT_LT(windows.elapsed, std::chrono::seconds(30)) << windows.output;
    // The program closed its store: one that the key ended (exit status 0 under wine too)
    // leaves the write-ahead log behind. Checked before this test opens the file.
    EXPECT_FALSE(std::filesystem::exists(runs.windowsHistory() + "-wal"));
    const auto samples = storedSamples(runs.windowsHistory());
    ASSERT_EQ(samples.size(), 1u) << windows.output;
    EXPECT_EQ(samples.front().answer, ModemAnswer::Answered);
}

struct IntervalRefusal {
    const char* name;
    const char* arguments;
};

class CrossEditionRefusal : public WithWindowsProgram, public ::testing::WithParamInterface<IntervalRefusal> {};

TEST_P(CrossEditionRefusal, ABadIntervalIsRefusedAlikeBeforeAnyRequest) {
    SimProcess sim;
    const RecordingRuns runs(sim);
    const RunResult linux = runLinux(runs.linux, GetParam().arguments);
    EXPECT_EQ(linux.exitCode, 2) << linux.output;
    const RunResult windows = runs.runOnWindows(GetParam().arguments);
    ASSERT_FALSE(windows.timedOut) << windows.output;
    EXPECT_EQ(windows.exitCode, 2) << windows.output;
    // The Windows program's text output ends its lines as Windows does.
    std::string windowsText = windows.output;
    std::erase(windowsText, '\r');
    EXPECT_EQ(windowsText, linux.output);
    EXPECT_EQ(linux.output,
              "qirvel: monitor: the interval must be a whole number of seconds from 10 to 86400\n");
    EXPECT_TRUE(sim.requestLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Intervals, CrossEditionRefusal,
                         ::testing::Values(IntervalRefusal{"TooShort", "--monitor:9"},
                                           IntervalRefusal{"TooLong", "--monitor:86401"},
                                           IntervalRefusal{"Negative", "--monitor:-60"},
                                           IntervalRefusal{"NotANumber", "--monitor:often"},
                                           IntervalRefusal{"Empty", "--monitor:"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qirvel::testing
