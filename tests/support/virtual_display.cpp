// SPDX-License-Identifier: GPL-3.0-or-later
// A private virtual X server, and xdotool for the input it is given.
#include "virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "processes.h"

namespace qirvel::testing {

namespace {

constexpr char kXvfb[] = "/usr/bin/Xvfb";
constexpr char kXdotool[] = "/usr/bin/xdotool";

// The server writes its display number, then a line end, to the descriptor it is given once
// it accepts clients.
std::string readDisplayNumber(int readEnd) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd descriptor{readEnd, POLLIN, 0};
        if (::poll(&descriptor, 1, 200) <= 0) continue;
        char ch;
        if (::read(readEnd, &ch, 1) != 1 || ch == '\n') break;
        number += ch;
    }
    return number;
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::close(fds[0]);
        const std::string descriptor = std::to_string(fds[1]);
        ::execl(kXvfb, kXvfb, "-displayfd", descriptor.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
                "1280x1024x24", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    const std::string number = readDisplayNumber(fds[0]);
    ::close(fds[0]);
    if (number.empty()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error(std::string(kXvfb) + " did not start");
    }
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

std::string xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{kXdotool};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const RunResult result = runCommand(argv, {}, std::chrono::seconds(10));
    return result.exitCode == 0 ? std::string() : "xdotool failed (" + std::to_string(result.exitCode) + "): " +
                                                      result.output;
}

}  // namespace qirvel::testing
