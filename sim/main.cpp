// SPDX-License-Identifier: GPL-3.0-or-later
// zxdsl-sim: a simulator of a ZTE ZXDSL modem's web administration interface on loopback.
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <utility>

#include "modem_site.h"
#include "options.h"

namespace {

using namespace zxdsl;

sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// Returns at the first stop signal or when the lifetime is over, whichever comes first.
void waitForEnd(const sigset_t& signals, std::int64_t lifetimeSeconds) {
    const auto deadline = std::time(nullptr) + lifetimeSeconds;
    for (;;) {
        const auto left = deadline - std::time(nullptr);
        if (left <= 0) return;
        const timespec timeout{static_cast<time_t>(left), 0};
        if (sigtimedwait(&signals, nullptr, &timeout) >= 0 || errno == EAGAIN) return;
    }
}

int run(const SimOptions& options) {
    RequestLog log(options.logPath);
    FaultTable faults;
    for (const auto& [path, fault] : options.faults) faults.set(path, fault);
    SimClock clock(options.clock);
    ModemState state(options.model, options.emptyWan, options.line, clock.now());
    for (const auto& connection : options.connections) state.addConnection(connection);
    ModemSite site({options.user, options.password, options.softwareRow, options.bytesPerSecond, options.disconnectPage},
                   std::move(state), clock, faults, log);
    HttpServer server(options.listen, [&site](const HttpRequest& request) { return site.handle(request); });
    std::printf("listening %s:%d\n", options.listen.shownHost.c_str(), server.port());
    std::fflush(stdout);
    server.start();
    waitForEnd(stopSignals(), options.lifetimeSeconds);
    // Connection threads may still be inside the site; leave without running destructors
    // under them. Every log line is already flushed.
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    // Clients that go away mid-answer must not kill the simulator.
    std::signal(SIGPIPE, SIG_IGN);
    // Blocked before any thread starts, so only the main thread's wait receives them.
    const auto signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    SimOptions options;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "zxdsl-sim: %s\n%s", error.what(), kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        return run(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zxdsl-sim: %s\n", error.what());
        return 1;
    }
}
