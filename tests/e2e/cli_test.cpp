// SPDX-License-Identifier: GPL-3.0-or-later
// The real program driven by its command line against zxdsl-sim: exactly the requests
// expected, and the settings file left as it was.
#include <gtest/gtest.h>

#include "processes.h"

namespace qirvel::testing {
namespace {

// A sandbox whose settings file points the program at the simulator.
struct ProgramRun : ProgramSandbox {
    ProgramRun() : settings("deviceip=" + sim.address() + "\r\nuname=admin\r\nupasswd=vusto\r\n") {
        temp.write("qirvel.txt", settings);
    }
    std::string settings;
};

struct CliCase {
    const char* name;
    const char* arguments;
    std::vector<std::string> requests;
};

class CommandLineRun : public ::testing::TestWithParam<CliCase> {};

TEST_P(CommandLineRun, SendsExactlyTheseRequestsAndKeepsTheSettings) {
    ProgramRun run;
    const RunResult result = run.run(GetParam().arguments);
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(run.modemRequests(), GetParam().requests);
    EXPECT_EQ(run.temp.read("qirvel.txt"), run.settings);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, CommandLineRun,
    ::testing::Values(
        CliCase{"DevRebootExit", "--dev:ZXDSL 831--reboot--exit", {"GET /rebootinfo.cgi HTTP/1.0"}},
        CliCase{"ReloginExit", "--relogin--exit", {"GET /disconnect.cgi HTTP/1.0", "GET /disconnect.html HTTP/1.0"}},
        CliCase{"ResetExit", "--resetdsl--exit", {"GET /adslcfg.cgi?adslDisable=0&adslFlag=134217855 HTTP/1.0"}},
        CliCase{"ExitFirst", "--exit--reboot", {}},
        // Next closes the selection window; the relogin's events must not free it under the
        // second "dev" token.
        CliCase{"DevReloginDevRebootExit",
                "--dev:ZXDSL 831--relogin--dev:ZXDSL 531BII--reboot--exit",
                {"GET /disconnect.cgi HTTP/1.0", "GET /disconnect.html HTTP/1.0", "GET /clear.html HTTP/1.0"}},
        // A model outside the list changes nothing: the reboot is still the 831's.
        CliCase{"ModelOutsideTheListChangesNothing",
                "--dev:ZXDSL 831--dev:ZXDSL 9--reboot--exit",
                {"GET /rebootinfo.cgi HTTP/1.0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineRun, ModelOutsideTheListIsSaidOnStderr) {
    ProgramRun run;
    const RunResult result = run.run("--dev:ZXDSL 9--exit");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("qirvel: dev:ZXDSL 9: the model list holds no such model"), std::string::npos)
        << result.output;
}

TEST(CommandLineRun, UnreadableProfileStopsBeforeAnyRequest) {
    ProgramRun run;
    const RunResult result =
        runProgram({"--reboot--exit"}, {{"TEMP", run.temp.path()}, {"QIRVEL_PROFILE", run.temp.file("absent.ini")}});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(run.modemRequests().empty());
}

}  // namespace
}  // namespace qirvel::testing
