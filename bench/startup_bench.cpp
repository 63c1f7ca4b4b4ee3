// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of `qirvel --exit` against a minimal Qt Widgets program: wall time and peak memory.

// The two programs are started in turn, so that both see the same machine load.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"

using namespace qirvel::bench;

namespace {

// A start that takes this long has hung; it is killed and the benchmark fails.
constexpr unsigned kRunLimitSeconds = 20;

volatile sig_atomic_t runningChild = 0;

void killRunningChild(int) {
    if (runningChild > 0) ::kill(runningChild, SIGKILL);
}

struct Start {
    double wallMs;
    double peakMegabytes;
};

Start startOnce(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const auto started = Stopwatch::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    runningChild = pid;
    ::alarm(kRunLimitSeconds);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    ::alarm(0);
    runningChild = 0;
    const double wall = milliseconds(Stopwatch::now() - started);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end cleanly (status %d)\n", argv[0], status);
        std::exit(1);
    }
    return {wall, usage.ru_maxrss / 1024.0};  // ru_maxrss is in kilobytes on Linux
}

Start medians(const std::vector<Start>& starts) {
    std::vector<double> walls, peaks;
    for (const Start& start : starts) {
        walls.push_back(start.wallMs);
        peaks.push_back(start.peakMegabytes);
    }
    return {median(walls), median(peaks)};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string address = simulatorAddress(argc, argv);
    const ScratchDirectory scratch;
    const std::string profilePath = scratch.file("profile.txt");
    std::ofstream(profilePath) << "default_modem_address=" << address << "\nethernet_modem_address=" << address
                               << "\nusb_modem_address=" << address << "\n";
    // Nothing either program writes lands outside the scratch directory.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("TEMP", scratch.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", scratch.path().c_str(), 1);
    ::setenv("QIRVEL_PROFILE", profilePath.c_str(), 1);
    ::signal(SIGALRM, killRunningChild);

    const std::vector<std::string> qirvel = {QIRVEL_BIN, "--exit"};
    const std::vector<std::string> minimal = {MINIMAL_WINDOW_BIN};
    // Two unmeasured starts each bring the libraries into the page cache.
    for (int warm = 0; warm < 2; ++warm) {
        startOnce(minimal);
        startOnce(qirvel);
    }
    constexpr int kRuns = 20;
    std::vector<Start> qirvelStarts, minimalStarts;
    for (int run = 0; run < kRuns; ++run) {
        minimalStarts.push_back(startOnce(minimal));
        qirvelStarts.push_back(startOnce(qirvel));
    }
    const Start ours = medians(qirvelStarts);
    const Start base = medians(minimalStarts);
    std::printf("start-up: %d runs each, median wall qirvel %.1f ms, minimal window %.1f ms\n", kRuns, ours.wallMs,
                base.wallMs);
    std::printf("start-up: median peak RSS qirvel %.1f MB, minimal window %.1f MB\n", ours.peakMegabytes,
                base.peakMegabytes);
    std::printf("start-up wall ratio: %.2f (goal <= 1.6)\n", ours.wallMs / base.wallMs);
    std::printf("start-up memory ratio: %.2f (goal <= 1.6)\n", ours.peakMegabytes / base.peakMegabytes);
    return 0;
}
