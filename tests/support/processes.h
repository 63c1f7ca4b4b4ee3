// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the real binaries from tests: the simulator on a free loopback port, the program
// with its own TEMP and profile, both bounded in time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace qirvel::testing {

// zxdsl-sim on 127.0.0.1 and a port of its own choosing; stopped when this goes away.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> extraArguments = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    const std::string& logPath() const { return logPath_; }
    // The request log: one JSON object a line.
    std::vector<std::string> logLines() const;
    // The request lines ("GET /path HTTP/1.0") in order.
    std::vector<std::string> requestLines() const;
    // GET of a path without going through the program (state dump, fault switches).
    std::string fetch(const std::string& path) const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string directory_;
    std::string logPath_;
};

// A profile that maps every modem address to the given loopback address and the probes'
// hosts to this machine.
std::string loopbackProfile(const std::string& address, const std::string& extraLines = "");

struct RunResult;

// One run of the real program against its own zxdsl-sim: a private TEMP (which is also its
// configuration directory) and a profile that maps every modem address to the simulator.
struct ProgramSandbox {
    explicit ProgramSandbox(std::vector<std::string> simArguments = {}, const std::string& profileLines = "");

    RunResult run(const std::string& arguments, std::chrono::milliseconds limit = std::chrono::seconds(30)) const;
    // The request lines the modem saw, without the simulator's own control requests.
    std::vector<std::string> modemRequests() const;

    SimProcess sim;
    TempDir temp;
};

struct RunResult {
    int exitCode = -1;  // -1 when killed by the time limit or a signal
    bool timedOut = false;
    std::string output;  // stdout and stderr together
    std::chrono::milliseconds elapsed{0};
};

// Runs the program with arguments, the environment additions given, QT_QPA_PLATFORM
// offscreen, and kills it after the limit.
RunResult runProgram(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                     std::chrono::milliseconds limit = std::chrono::seconds(30));

// Runs the simulator to its end (or kills it after the limit), for checks of its exit.
RunResult runSimulator(const std::vector<std::string>& arguments,
                       std::chrono::milliseconds limit = std::chrono::seconds(10));

// A program started in the background, for a test that acts on it while it runs: argv[0] with
// the arguments that follow, the environment's names in `unset` taken out and the additions
// given; what it says goes to the output file when one is named. Killed when this goes away
// unless it has ended.
class BackgroundProgram {
public:
    BackgroundProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                      const std::string& output = "", const std::vector<std::string>& unset = {});
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    void signal(int number) const;
    // The exit code, or -1 when it did not end by itself within the limit or ended by a signal.
    int exitCode(std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// Polls the condition until it holds or the limit passes; its last answer.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20));

// Runs argv[0] with the arguments that follow and the environment additions given.
RunResult runCommand(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                     std::chrono::milliseconds limit);

}  // namespace qirvel::testing
