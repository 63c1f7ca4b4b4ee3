// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's command line against a misbehaving simulated modem: every token still
// runs in its turn, the program ends in time and the settings file stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "processes.h"

namespace qirvel::testing {
namespace {

using namespace std::chrono_literals;

struct CliFault {
    const char* kind;
    int ms;
};

const CliFault kFaults[] = {
    {"refuse", 0}, {"hang", 0},    {"drip", 5000},      {"truncate", 0},
    {"huge", 0},   {"garbage", 0}, {"unauthorized", 0}, {"unauthorized-empty", 0},
    {"slow", 150}, {"missing", 0},
};

void PrintTo(const CliFault& fault, std::ostream* out) { *out << fault.kind; }

class FaultedCommandLine : public ::testing::TestWithParam<CliFault> {};

TEST_P(FaultedCommandLine, EveryTokenRunsAndTheProgramEndsInTime) {
    // A silent request costs a second: the lowest stall limit, and a connect limit no lower
    // than that, below which the HTTP library starts its stall clock late.
    const ProgramSandbox sandbox({"--model", "ZXDSL 831", "--lifetime", "60"},
                                 "http_connect_timeout_ms=1000\nhttp_stall_timeout_ms=1000\n");
    const SimProcess& sim = sandbox.sim;
    const TempDir& temp = sandbox.temp;
    const std::string settings = "deviceip=" + sim.address() +
                                 "\r\nuname=admin\r\nupasswd=vusto\r\nppplogin=ppp123@kvt\r\nppppasswd=secret\r\n"
                                 "mode=1\r\nwlanpasswd=wifikey123\r\ndevice=ZXDSL 831\r\n";
    temp.write("qirvel.txt", settings);
    sim.fetch(std::string("/sim/fault?kind=") + GetParam().kind + "&path=&ms=" + std::to_string(GetParam().ms));

    const RunResult result = sandbox.run("--dev:ZXDSL 831--relogin--reboot--resetdsl--exit", 30s);

    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_LT(result.elapsed, 15s);
    EXPECT_EQ(sandbox.modemRequests(),
              (std::vector<std::string>{"GET /disconnect.cgi HTTP/1.0", "GET /disconnect.html HTTP/1.0",
                                        "GET /rebootinfo.cgi HTTP/1.0",
                                        "GET /adslcfg.cgi?adslDisable=0&adslFlag=134217855 HTTP/1.0"}));
    EXPECT_EQ(temp.read("qirvel.txt"), settings);
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "qirvel.txt" || name == "profile.ini") << name << " left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(AllFaults, FaultedCommandLine, ::testing::ValuesIn(kFaults), [](const auto& info) {
    std::string name = info.param.kind;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}  // namespace
}  // namespace qirvel::testing
