// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the real binaries from tests, bounded in time.
#include "processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <httplib.h>

namespace qirvel::testing {

namespace {

std::vector<char*> asArgv(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

// Forks and execs; the child's stdout and stderr go to the returned pipe.
pid_t spawnWithPipe(std::vector<std::string> arguments, const std::map<std::string, std::string>& environment,
                    int& readEnd) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        auto argv = asArgv(arguments);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    readEnd = fds[0];
    return pid;
}

// Waits until the child ends, at most `limit`, and reaps it; false when it is still running.
bool reapWithin(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    // A pidfd becomes readable the moment the child ends; kernels without one are polled.
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (handle >= 0) {
        pollfd descriptor{handle, POLLIN, 0};
        while (::poll(&descriptor, 1, static_cast<int>(limit.count())) < 0 && errno == EINTR) {
        }
        ::close(handle);
        return ::waitpid(pid, &status, WNOHANG) == pid;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ::usleep(1000);
    }
    return true;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

SimProcess::SimProcess(std::vector<std::string> extraArguments) {
    char pattern[] = "/tmp/qirvel-sim-XXXXXX";
    directory_ = ::mkdtemp(pattern);
    logPath_ = directory_ + "/requests.jsonl";
    std::vector<std::string> arguments = {QIRVEL_SIM_BIN, "--listen",   "127.0.0.1:0", "--log",
                                          logPath_,       "--lifetime", "300"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    int readEnd = -1;
    pid_ = spawnWithPipe(arguments, {}, readEnd);
    // The first line names the address the simulator listens on.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd descriptor{readEnd, POLLIN, 0};
        if (::poll(&descriptor, 1, 200) <= 0) continue;
        char ch;
        if (::read(readEnd, &ch, 1) != 1) break;
        line += ch;
    }
    ::close(readEnd);
    const auto colon = line.rfind(':');
    if (line.rfind("listening ", 0) != 0 || colon == std::string::npos)
        throw std::runtime_error("zxdsl-sim did not start: " + line);
    port_ = std::atoi(line.c_str() + colon + 1);
}

SimProcess::~SimProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        if (!reapWithin(pid_, std::chrono::seconds(1))) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::vector<std::string> SimProcess::logLines() const {
    std::vector<std::string> lines;
    std::istringstream in(readFile(logPath_));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> SimProcess::requestLines() const {
    std::vector<std::string> result;
    for (const auto& line : logLines()) {
        const std::string key = "\"request_line\":\"";
        const auto start = line.find(key);
        if (start == std::string::npos) continue;
        const auto end = line.find('"', start + key.size());
        result.push_back(line.substr(start + key.size(), end - start - key.size()));
    }
    return result;
}

std::string SimProcess::fetch(const std::string& path) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const auto result = client.Get(path.c_str());
    return result ? result->body : std::string();
}

std::string loopbackProfile(const std::string& address, const std::string& extraLines) {
    return "default_modem_address=" + address + "\nethernet_modem_address=" + address +
           "\nusb_modem_address=" + address + "\ndns_server=127.0.0.1\nmail_host=localhost\ntrace_site=localhost\n" +
           "http_connect_timeout_ms=2000\nhttp_stall_timeout_ms=5000\n" + extraLines;
}

ProgramSandbox::ProgramSandbox(std::vector<std::string> simArguments, const std::string& profileLines)
    : sim(std::move(simArguments)) {
    temp.write("profile.ini", loopbackProfile(sim.address(), profileLines));
}

RunResult ProgramSandbox::run(const std::string& arguments, std::chrono::milliseconds limit) const {
    return runProgram(
        {arguments},
        {{"TEMP", temp.path()}, {"XDG_CONFIG_HOME", temp.path()}, {"QIRVEL_PROFILE", temp.file("profile.ini")}}, limit);
}

std::vector<std::string> ProgramSandbox::modemRequests() const {
    std::vector<std::string> lines;
    for (const auto& line : sim.requestLines())
        if (line.rfind("GET /sim/", 0) != 0) lines.push_back(line);
    return lines;
}

RunResult runProgram(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                     std::chrono::milliseconds limit) {
    std::vector<std::string> argv = {QIRVEL_BIN};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto env = environment;
    env.emplace("QT_QPA_PLATFORM", "offscreen");
    return runCommand(argv, env, limit);
}

RunResult runSimulator(const std::vector<std::string>& arguments, std::chrono::milliseconds limit) {
    std::vector<std::string> argv = {QIRVEL_SIM_BIN};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runCommand(argv, {}, limit);
}

RunResult runCommand(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                     std::chrono::milliseconds limit) {
    RunResult result;
    const auto started = std::chrono::steady_clock::now();
    int readEnd = -1;
    const pid_t pid = spawnWithPipe(argv, env, readEnd);
    ::fcntl(readEnd, F_SETFL, O_NONBLOCK);
    int status = 0;
    bool finished = false;
    while (!finished) {
        pollfd descriptor{readEnd, POLLIN, 0};
        ::poll(&descriptor, 1, 50);
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(readEnd, buffer, sizeof buffer)) > 0) result.output.append(buffer, got);
        finished = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!finished && std::chrono::steady_clock::now() - started > limit) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.timedOut = true;
            finished = true;
        }
    }
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(readEnd, buffer, sizeof buffer)) > 0) result.output.append(buffer, got);
    ::close(readEnd);
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv,
                                     const std::map<std::string, std::string>& environment, const std::string& output,
                                     const std::vector<std::string>& unset) {
    std::vector<std::string> arguments = argv;
    pid_ = ::fork();
    if (pid_ == 0) {
        if (!output.empty()) {
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        for (const auto& name : unset) ::unsetenv(name.c_str());
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        auto words = asArgv(arguments);
        ::execv(words[0], words.data());
        ::_exit(127);
    }
}

BackgroundProgram::~BackgroundProgram() {
    if (pid_ > 0 && !exited_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void BackgroundProgram::signal(int number) const { ::kill(pid_, number); }

int BackgroundProgram::exitCode(std::chrono::milliseconds limit) {
    int status = 0;
    const bool ended = waitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, limit);
    if (!ended) return -1;
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

}  // namespace qirvel::testing
