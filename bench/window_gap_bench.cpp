// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window thread goes without a tick of a 10 ms timer while a configure waits on a
// modem that takes a second over every answer.

// A bridge configure with IPTV on a 531BII against zxdsl-sim with the "slow" fault at 1000 ms,
// run on the window thread of a QApplication (offscreen) as the main window runs it: once with
// the requests on the window thread (the plain transport), once through the windows' transport
// inside a ModemOperation, and once idle for as long, to show what the machine's own scheduling
// costs; runs of the three alternate. The longest gap between two ticks (or between the start
// or the end and the tick next to it) is what a user sees as a window that stops painting.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "bench_support.h"
#include "modem/http_request.h"
#include "adapters/curl/curl_transport.h"
#include "adapters/qt/background_transport.h"
#include "adapters/background/wait_limits.h"

using namespace qirvel;
using namespace qirvel::bench;

namespace {

constexpr int kRunsPerMode = 4;
constexpr int kTickMs = 10;
constexpr int kAnswerDelayMs = 1000;

// Pending events run where the workflow asks for it, as on the real toolkit; a box would mean
// the run went wrong.
class PumpingToolkit : public QuietToolkit {
public:
    void processEvents() override { QCoreApplication::processEvents(); }
};

class MemoryPhoneBook : public RasApi {
public:
    int32_t queryEntrySize(uint32_t& size) override {
        size = 2088;
        return kRasErrorBufferTooSmall;
    }
    int32_t setEntryProperties(const std::string&, const std::vector<uint8_t>&, uint32_t) override { return 0; }
    std::string location() const override { return {}; }
};

// The simulator's control endpoints answer at once, whatever the fault.
void control(HttpTransport& transport, const ProviderProfile& profile, const std::string& path) {
    HttpCall call;
    call.verb = "GET";
    call.host = profile.defaultModemAddress;
    call.path = path;
    call.version = "HTTP/1.0";
    httpExchange(transport, call);
}

// A first-time configuration every run: the three connections go before the answers slow down.
void prepareModem(HttpTransport& transport, const ProviderProfile& profile) {
    control(transport, profile, "/sim/fault?kind=none&path=");
    const AppState state = startState(profile);
    ModemLink(state, transport).exchange("/wancfg.cmd?action=remove&rmLst=1|50|1,1|91|1,1|92|1", 0);
    control(transport, profile, "/sim/fault?kind=slow&path=&ms=" + std::to_string(kAnswerDelayMs));
}

struct Run {
    double totalMs = 0;
    double longestGapMs = 0;
    std::size_t ticks = 0;
};

// Runs work from the window thread's event loop while a 10 ms timer ticks there.
Run timeTicksAround(const std::function<void()>& work) {
    std::vector<Stopwatch::time_point> marks;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(kTickMs);
    QObject::connect(&timer, &QTimer::timeout, [&marks] { marks.push_back(Stopwatch::now()); });

    QEventLoop loop;
    Run run;
    QTimer::singleShot(0, [&] {
        const auto started = Stopwatch::now();
        marks.push_back(started);
        work();
        const auto ended = Stopwatch::now();
        run.ticks = marks.size() - 1;
        marks.push_back(ended);
        run.totalMs = milliseconds(ended - started);
        loop.quit();
    });
    timer.start();
    loop.exec();
    for (std::size_t i = 1; i < marks.size(); ++i)
        run.longestGapMs = std::max(run.longestGapMs, milliseconds(marks[i] - marks[i - 1]));
    return run;
}

Run configureOnce(HttpTransport& http, const ProviderProfile& profile, bool asAnOperation) {
    PumpingToolkit toolkit;
    SteadyClock clock;
    // No display tool: the dial-up step does not wait for the network folder, as on a desktop
    // where windows cannot be looked up. The folder wait has a bound of its own and is not
    // measured here.
    FixedFolder folder(FolderWindow::State::Unseeable);
    MemoryPhoneBook phoneBook;
    AcceptingNetworkManager networkManager;
    BridgeConfigure configure(profile, toolkit, phoneBook, networkManager, folder, clock);

    const Run run = timeTicksAround([&] {
        std::optional<ModemOperation> operation;
        if (asAnOperation) operation.emplace();
        configure.run(http);
    });
    if (configure.infoText().find("br_1_92") == std::string::npos) {
        std::fprintf(stderr, "the configure did not end with the connections report:\n%s\n",
                     configure.infoText().c_str());
        std::exit(1);
    }
    return run;
}

// The same time with nothing to do: what the machine's own scheduling costs the timer.
Run idleOnce(double durationMs) {
    return timeTicksAround([durationMs] {
        QEventLoop idle;
        QTimer::singleShot(static_cast<int>(durationMs), Qt::PreciseTimer, &idle, &QEventLoop::quit);
        idle.exec();
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string address = simulatorAddress(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // The shipped time limits, every modem address on the simulator.
    ProviderProfile profile;
    profile.defaultModemAddress = profile.ethernetModemAddress = profile.usbModemAddress = address;
    CurlTransport curl(profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs);

    BackgroundTransport windowsHttp(curl, waitLimitsOf(profile));

    struct Mode {
        const char* name;
        std::function<Run()> once;
        std::vector<double> gaps;
        std::vector<double> totals;
    };
    double lastConfigureMs = 12000;
    Mode modes[] = {
        {"requests on the window thread",
         [&] {
             prepareModem(curl, profile);
             return configureOnce(curl, profile, false);
         },
         {},
         {}},
        {"requests off the window thread",
         [&] {
             prepareModem(curl, profile);
             return configureOnce(windowsHttp, profile, true);
         },
         {},
         {}},
        {"idle window thread, as long", [&] { return idleOnce(lastConfigureMs); }, {}, {}},
    };
    for (int i = 0; i < kRunsPerMode; ++i) {
        for (Mode& mode : modes) {
            const Run run = mode.once();
            std::printf("window gap (%s) run %d: longest gap %.1f ms, %zu ticks, %.1f ms\n", mode.name, i + 1,
                        run.longestGapMs, run.ticks, run.totalMs);
            mode.gaps.push_back(run.longestGapMs);
            mode.totals.push_back(run.totalMs);
            lastConfigureMs = run.totalMs;
        }
    }
    control(curl, profile, "/sim/fault?kind=none&path=");
    for (const Mode& mode : modes)
        std::printf("window gap (%s): median longest gap %.1f ms, median time %.1f ms\n", mode.name, median(mode.gaps),
                    median(mode.totals));
    std::printf(
        "window longest gap: %.1f ms with the requests on the window thread, %.1f ms off it, %.1f ms idle "
        "(goal <= 50; answers after %d ms)\n",
        median(modes[0].gaps), median(modes[1].gaps), median(modes[2].gaps), kAnswerDelayMs);
    // Each round's three runs share the machine's load: what the transport adds is the gap off
    // the window thread beyond the idle thread's of the same round.
    std::vector<double> excess;
    for (int i = 0; i < kRunsPerMode; ++i) excess.push_back(modes[1].gaps[i] - modes[2].gaps[i]);
    std::printf("window longest gap off the window thread beyond the idle one of its round: median %.1f ms\n",
                median(excess));
    std::printf("window configure time ratio: %.3f off / on the window thread (goal <= 1.05)\n",
                median(modes[1].totals) / median(modes[0].totals));
    return 0;
}
