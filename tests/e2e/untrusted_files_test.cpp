// SPDX-License-Identifier: GPL-3.0-or-later
// The real program over settings files and provider profiles that another local user could
// have planted, where it keeps its settings when TEMP is unset, and its core file limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "processes.h"
#include "scoped_env.h"

namespace qirvel::testing {
namespace {

using namespace std::chrono_literals;

struct Plant {
    const char* name;
    void (*plant)(const std::string& path, const std::string& content);
    const char* reason;
    bool needsRoot = false;
};

void writeWithMode(const std::string& path, const std::string& content, mode_t mode) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    ::chmod(path.c_str(), mode);
}

const Plant kPlants[] = {
    {"Fifo", [](const std::string& path, const std::string&) { ::mkfifo(path.c_str(), 0600); }, "it is a FIFO"},
    {"GroupWritable", [](const std::string& path, const std::string& content) { writeWithMode(path, content, 0664); },
     "it is writable by group or others (mode 0664)"},
    {"Symlink",
     [](const std::string& path, const std::string& content) {
         writeWithMode(path + ".real", content, 0600);
         ::symlink((path + ".real").c_str(), path.c_str());
     },
     "it is a symbolic link"},
    {"SomebodyElses",
     [](const std::string& path, const std::string& content) {
         writeWithMode(path, content, 0644);
         ::chown(path.c_str(), 65534, 65534);
     },
     "it is owned by another user (uid 65534)", true},
};

void PrintTo(const Plant& plant, std::ostream* out) { *out << plant.name; }

class PlantedSettings : public ::testing::TestWithParam<Plant> {};

// The planted file names another host: before, the admin login went there.
TEST_P(PlantedSettings, AreIgnoredAndTheModemOfTheProfileIsUsed) {
    if (GetParam().needsRoot && ::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    ProgramSandbox run;
    SimProcess planted;
    GetParam().plant(run.temp.file("qirvel.txt"), "deviceip=" + planted.address() + "\r\n");

    const RunResult result = run.run("--dev:ZXDSL 831--reboot--exit", 20s);
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("qirvel: the settings file " + run.temp.file("qirvel.txt") +
                                 " is ignored and the defaults are used: " + GetParam().reason + "\n"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(run.modemRequests(), std::vector<std::string>{"GET /rebootinfo.cgi HTTP/1.0"});
    EXPECT_TRUE(planted.requestLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedSettings, ::testing::ValuesIn(kPlants),
                         [](const auto& info) { return std::string(info.param.name); });

class PlantedProfile : public ::testing::TestWithParam<Plant> {};

// With the named profile refused, the built-in modem address is no fallback: it is a real one.
TEST_P(PlantedProfile, StopsTheStartAndSaysWhy) {
    if (GetParam().needsRoot && ::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    ProgramSandbox run;
    const std::string profile = run.temp.file("planted.ini");
    GetParam().plant(profile, loopbackProfile(run.sim.address()));
    run.temp.write("qirvel.txt", "deviceip=" + run.sim.address() + "\r\n");

    const RunResult result =
        runProgram({"--reboot--exit"}, {{"TEMP", run.temp.path()}, {"QIRVEL_PROFILE", profile}}, 20s);
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("qirvel: the provider profile " + profile +
                                 " named by QIRVEL_PROFILE cannot be used: " + GetParam().reason + "\n"),
              std::string::npos)
        << result.output;
    EXPECT_TRUE(run.modemRequests().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedProfile, ::testing::ValuesIn(kPlants),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsLocation, WithoutTempTheFileIsReadFromTheConfigDirectory) {
    ProgramSandbox run;
    SimProcess remembered;
    const std::string config = run.temp.file("config");
    ASSERT_EQ(::mkdir(config.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((config + "/qirvel").c_str(), 0700), 0);
    run.temp.write("config/qirvel/qirvel.txt", "deviceip=" + remembered.address() + "\r\n");

    const ScopedEnv noTemp("TEMP", nullptr);
    const RunResult result =
        runProgram({"--dev:ZXDSL 831--reboot--exit"},
                   {{"XDG_CONFIG_HOME", config}, {"QIRVEL_PROFILE", run.temp.file("profile.ini")}});
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(remembered.requestLines(), std::vector<std::string>{"GET /rebootinfo.cgi HTTP/1.0"});
    EXPECT_TRUE(run.modemRequests().empty());
}

// Another local user made the program's directory first, sticky and open to all, where the data
// directory points. The history used to be kept there: a write-ahead log planted beside it was
// replayed into it, and its samples could be read or deleted by that user.
TEST(PlantedDirectory, OfAnotherUserIsNotWhereTheHistoryIsKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a directory away needs root";
    ProgramSandbox run;
    run.temp.write("qirvel.txt", "deviceip=" + run.sim.address() + "\r\ndevice=ZXDSL 531BII\r\n");
    const std::string data = run.temp.file("data");
    const std::string planted = data + "/qirvel";
    ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(planted.c_str(), 0700), 0);
    ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(planted.c_str(), 01777), 0);

    const RunResult result = runProgram({"--monitor"},
                                        {{"TEMP", run.temp.path()},
                                         {"XDG_CONFIG_HOME", run.temp.path()},
                                         {"XDG_DATA_HOME", data},
                                         {"QIRVEL_PROFILE", run.temp.file("profile.ini")}},
                                        10s);
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(
        result.output.find("qirvel: the line history " + planted + "/history.sqlite cannot be used: the directory " +
                           planted + " is open to other users\n"),
        std::string::npos)
        << result.output;
    EXPECT_FALSE(run.temp.exists("data/qirvel/history.sqlite"));
    EXPECT_TRUE(run.modemRequests().empty());
}

// "Max core file size" of /proc/PID/limits: its soft and hard columns.
std::string coreLimits(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Max core file size", 0) != 0) continue;
        std::istringstream fields(line.substr(std::string("Max core file size").size()));
        std::string soft;
        std::string hard;
        fields >> soft >> hard;
        return soft + " " + hard;
    }
    return {};
}

// The settings hold passwords in the clear; a crash must not leave them in a core file.
TEST(CoreFiles, AreTurnedOffAtStart) {
    ProgramSandbox sandbox;
    rlimit allowed{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &allowed), 0);
    if (allowed.rlim_max == 0) GTEST_SKIP() << "core files are off for every process here already";

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setpgid(0, 0);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::setenv("TEMP", sandbox.temp.path().c_str(), 1);
        ::setenv("QIRVEL_PROFILE", sandbox.temp.file("profile.ini").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const rlimit inherited{allowed.rlim_max, allowed.rlim_max};
        ::setrlimit(RLIMIT_CORE, &inherited);
        ::execl(QIRVEL_BIN, QIRVEL_BIN, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The program stays open with its selection window until it is killed.
    std::string limits;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        limits = coreLimits(pid);
        if (limits == "0 0" || ::waitpid(pid, nullptr, WNOHANG) == pid) break;
        std::this_thread::sleep_for(20ms);
    }
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(limits, "0 0");
}

}  // namespace
}  // namespace qirvel::testing
