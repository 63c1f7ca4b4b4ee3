// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux program and the Windows program under wine, driven by the same command line
// against one zxdsl-sim on loopback: the modem sees the same requests, byte for byte. Built
// on Linux; scripts/test-windows.sh names the Windows program and its wine prefix.
#include <gtest/gtest.h>

#include <filesystem>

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

class CrossEdition : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(QIRVEL_WINDOWS_BIN) ||
            !std::filesystem::exists(std::string(QIRVEL_WINE_PREFIX) + "/qirvel-prefix-ready"))
            GTEST_SKIP() << "scripts/test-windows.sh builds the Windows program and its wine prefix";
    }
};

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

}  // namespace
}  // namespace qirvel::testing
