// SPDX-License-Identifier: GPL-3.0-or-later
// CPU used while waiting for a network folder that never shows up and while the meter ticks.
#include <cstdio>
#include <thread>

#include "bench_support.h"
#include "dialup/network_folder.h"
#include "modem/traffic_meter.h"
#include "platform/clock.h"
#include "platform/curl/curl_transport.h"

using namespace qirvel;
using namespace qirvel::bench;

namespace {

struct Usage {
    double wallSeconds;
    double cpuSeconds;
    double share() const { return cpuSeconds / wallSeconds; }
};

template <typename Work>
Usage measure(Work work) {
    const double cpuBefore = cpuSeconds();
    const auto started = Stopwatch::now();
    work();
    return {std::chrono::duration<double>(Stopwatch::now() - started).count(), cpuSeconds() - cpuBefore};
}

void print(const char* what, const Usage& usage) {
    std::printf("%s: %.2f s wall, %.1f ms CPU, %.2f%% of one core (goal < 5%%)\n", what, usage.wallSeconds,
                usage.cpuSeconds * 1000, usage.share() * 100);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string address = simulatorAddress(argc, argv);
    ProviderProfile profile = loopbackProfile(address);
    profile.folderWaitLimitMs = 3000;
    AppState state = startState(profile);
    PageTables tables;
    CurlTransport http(profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs);
    QuietToolkit toolkit;
    SteadyClock clock;
    NoProcesses processes;
    FixedWindows windows(false);
    NoPhoneBook ras;

    bool found = true;
    print("folder wait", measure([&] {
              found =
                  waitForNetworkFolder(windows, toolkit, clock, std::chrono::milliseconds(profile.folderWaitLimitMs))
                      .has_value();
          }));
    if (found) {
        std::fprintf(stderr, "the folder wait found a window that does not exist\n");
        return 1;
    }

    // The main window's timer fires every 500 ms; a sleep stands in for the event loop.
    IgnoredMainView view;
    TrafficMeter meter(state, http, toolkit, clock, tables, view);
    const Usage meterUsage = measure([&] {
        meter.start();
        for (int tick = 0; tick < 10; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            meter.tick();
        }
    });
    if (view.infoText().find("br0") == std::string::npos) {
        std::fprintf(stderr, "the traffic meter showed no rates:\n%s\n", view.infoText().c_str());
        return 1;
    }
    print("traffic meter", meterUsage);
    return 0;
}
