// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one request over libcurl to zxdsl-sim on loopback: the unit every workflow is made of.
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "modem/http_request.h"
#include "platform/curl/curl_transport.h"

using namespace qirvel;
using namespace qirvel::bench;

int main(int argc, char** argv) {
    const std::string address = simulatorAddress(argc, argv);
    const ProviderProfile profile = loopbackProfile(address);
    CurlTransport transport(profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs);

    AppState state = startState(profile);
    state.modemAddress = address;
    const ModemLink link(state, transport);
    constexpr int kCalls = 500;
    const auto giveUpAt = Stopwatch::now() + std::chrono::seconds(60);
    std::vector<double> times;
    for (int call = 0; call < kCalls && Stopwatch::now() < giveUpAt; ++call) {
        const auto started = Stopwatch::now();
        const std::string page = link.exchange("/info.html", 0).body;
        times.push_back(milliseconds(Stopwatch::now() - started));
        if (page.empty()) {
            std::fprintf(stderr, "no answer from %s\n", address.c_str());
            return 1;
        }
    }
    std::printf("request: %zu GETs of /info.html, median %.3f ms, fastest %.3f ms\n", times.size(), median(times),
                *std::min_element(times.begin(), times.end()));
    return 0;
}
