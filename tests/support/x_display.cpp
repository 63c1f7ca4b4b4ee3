// SPDX-License-Identifier: GPL-3.0-or-later
// Xvfb picks its display itself (-displayfd), so tests running side by side never collide.
#include "x_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "processes.h"

namespace qirvel::testing {

namespace {

// A test that crashes or hangs leaves no server running for longer than this.
constexpr char kLifetimeSeconds[] = "300";
constexpr auto kStartLimit = std::chrono::seconds(15);

void stopGroup(pid_t pid) {
    ::kill(-pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The display number Xvfb writes once it is ready, followed by a newline.
std::string readDisplayNumber(int fd) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd descriptor{fd, POLLIN, 0};
        if (::poll(&descriptor, 1, 100) <= 0) continue;
        char ch;
        if (::read(fd, &ch, 1) != 1) break;
        number += ch;
    }
    if (number.find('\n') == std::string::npos) return {};
    return number.substr(0, number.find('\n'));
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const std::string writeEnd = std::to_string(fds[1]);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::setpgid(0, 0);
        ::close(fds[0]);
        // Its start-up chatter would only bury the test's own output.
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        const char* argv[] = {"/usr/bin/timeout",
                              kLifetimeSeconds,
                              "/usr/bin/Xvfb",
                              "-displayfd",
                              writeEnd.c_str(),
                              "-nolisten",
                              "tcp",
                              "-noreset",
                              "-screen",
                              "0",
                              "1280x1024x24",
                              nullptr};
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(fds[1]);
    const std::string number = readDisplayNumber(fds[0]);
    ::close(fds[0]);
    if (number.empty()) {
        stopGroup(pid_);
        throw std::runtime_error("Xvfb did not start");
    }
    name_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() { stopGroup(pid_); }

std::string xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"/usr/bin/xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const RunResult result = runCommand(argv, {}, std::chrono::seconds(10));
    return result.exitCode == 0 ? std::string()
                                : "xdotool failed (" + std::to_string(result.exitCode) + "): " + result.output;
}

}  // namespace qirvel::testing
