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

// The prefix takes TEMP from QIRVEL_WINE_TEMP (set up by scripts/test-windows.sh).
RunResult runWindows(const EditionRun& run, const std::string& arguments) {
    return runCommand({kWine, QIRVEL_WINDOWS_BIN, arguments},
                      {{"WINEPREFIX", QIRVEL_WINE_PREFIX},
                       {"WINEDEBUG", "-all"},
                       {"QIRVEL_WINE_TEMP", windowsPath(run.temp.path())},
                       {"QIRVEL_PROFILE", windowsPath(run.temp.file("profile.ini"))}},
                      kWineLimit);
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

// Until the Windows edition has its windows, a run that would open one stops before any request.
TEST_F(CrossEdition, ARunThatNeedsTheWindowsStopsBeforeAnyRequest) {
    SimProcess sim;
    for (const char* arguments : {"--relogin", "--dev:ZXDSL 831--reboot--exit"}) {
        const EditionRun windows(sim);
        const RunResult result = runWindows(windows, arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments;
        EXPECT_NE(result.output.find("the windows are not there yet"), std::string::npos) << result.output;
    }
    EXPECT_TRUE(sim.requestLines().empty());
}

}  // namespace
}  // namespace qirvel::testing
