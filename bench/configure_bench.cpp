// SPDX-License-Identifier: GPL-3.0-or-later
// The configure workflow against the same requests sent one by one, against zxdsl-sim.

// A bridge configure with IPTV on a 531BII: what the workflow adds beyond its requests (waits,
// sleeps, extra work, the dial-up entry) shows as the ratio's excess over 1.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "bench_support.h"
#include "dbus/mock_network_manager.h"
#include "modem/http_request.h"
#include "platform/clock.h"
#include "platform/curl/curl_transport.h"
#include "platform/networkmanager/dbus_network_manager.h"
#include "platform/posix/ras_phonebook.h"

using namespace qirvel;
using namespace qirvel::bench;

namespace {

constexpr int kRuns = 100;

// Passes every call on and keeps it, so the same requests can be replayed, and the time spent
// in them, so that the rest of the workflow's time can be told apart.
class RecordingTransport : public HttpTransport {
public:
    explicit RecordingTransport(HttpTransport& inner) : inner_(inner) {}
    HttpAnswer send(const HttpCall& call) override {
        calls.push_back(call);
        const auto started = Stopwatch::now();
        HttpAnswer answer = inner_.send(call);
        inRequestsMs += milliseconds(Stopwatch::now() - started);
        return answer;
    }
    std::vector<HttpCall> calls;
    double inRequestsMs = 0;

private:
    HttpTransport& inner_;
};

// Takes the entry as the Windows phone book would, without touching a disk.
class AcceptingPhoneBook : public RasApi {
public:
    int32_t queryEntrySize(uint32_t& size) override {
        size = 2088;
        return kRasErrorBufferTooSmall;
    }
    int32_t setEntryProperties(const std::string&, const std::vector<uint8_t>&, uint32_t) override {
        ++entriesWritten;
        return 0;
    }
    std::string location() const override { return {}; }
    int entriesWritten = 0;
};

// Where no network manager answers, the one box of a run says where the entry went; it is
// answered at once and counted, any other box ends the benchmark.
class EntryFileToolkit : public QuietToolkit {
public:
    MsgAnswer messageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) override {
        if (text.find("записаны в файл") == std::string::npos)
            return QuietToolkit::messageBox(text, title, icon, buttons);
        ++boxes;
        return MsgAnswer::Ok;
    }
    int boxes = 0;
};

class AbsentNetworkManager : public NetworkManager {
public:
    bool available() override { return false; }
    PutConnectionResult putPppoeConnection(const PppoeConnection&) override {
        return {PutConnectionResult::Outcome::Absent, "no manager"};
    }
};

// Every run starts from a modem without the Internet and IPTV connections, so each one creates
// all three, as on a modem configured for the first time.
void forgetConnections(HttpTransport& transport, const ProviderProfile& profile) {
    const AppState state = startState(profile);
    ModemLink(state, transport).exchange("/wancfg.cmd?action=remove&rmLst=1|50|1,1|91|1,1|92|1", 0);
}

struct Figures {
    double workflowMs = 0;
    double inRequestsMs = 0;
    double singlesMs = 0;
    std::size_t requests = 0;
    std::vector<double> ratios;  // per run
};

Figures measure(const ProviderProfile& profile, CurlTransport& curl, RasApi& phoneBook, NetworkManager& networkManager,
                Toolkit& toolkit) {
    RecordingTransport http(curl);
    SteadyClock clock;
    NoProcesses processes;
    FixedWindows windows(true);
    BridgeConfigure configure(profile, toolkit, phoneBook, networkManager, processes, windows, clock);
    Figures figures;
    for (int run = 0; run < kRuns; ++run) {
        forgetConnections(curl, profile);
        http.calls.clear();
        http.inRequestsMs = 0;
        const auto started = Stopwatch::now();
        configure.run(http);
        const double workflow = milliseconds(Stopwatch::now() - started);

        // The same requests, one plain call each, right after, from the same modem state.
        forgetConnections(curl, profile);
        const auto replayed = Stopwatch::now();
        for (const HttpCall& call : http.calls) httpExchange(curl, call);
        const double singles = milliseconds(Stopwatch::now() - replayed);

        figures.workflowMs += workflow;
        figures.inRequestsMs += http.inRequestsMs;
        figures.singlesMs += singles;
        figures.requests += http.calls.size();
        figures.ratios.push_back(workflow / singles);
    }
    return figures;
}

void print(const char* entry, const Figures& figures) {
    std::printf(
        "configure (%s): %d runs, %zu requests, workflow %.1f ms (%.1f ms of it in its requests), "
        "single requests %.1f ms\n",
        entry, kRuns, figures.requests, figures.workflowMs, figures.inRequestsMs, figures.singlesMs);
}

// The median of the runs' ratios: a run that another process delayed moves it least.
void printRatio(const char* entry, const Figures& figures, const char* goal) {
    std::printf("configure ratio %s: %.2f (all runs summed %.2f%s)\n", entry, median(figures.ratios),
                figures.workflowMs / figures.singlesMs, goal);
}

}  // namespace

// The run through D-Bus goes to python3-dbusmock's NetworkManager on a private bus of its own,
// so that no benchmark ever writes into the system's own NetworkManager; where the mock cannot
// run, that run is left out.
int main(int argc, char** argv) {
    const std::string address = simulatorAddress(argc, argv);
    QCoreApplication application(argc, argv);  // QtDBus needs one
    const ProviderProfile profile = loopbackProfile(address);
    const ScratchDirectory scratch;
    CurlTransport curl(profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs);

    QuietToolkit quiet;
    AcceptingPhoneBook unusedPhoneBook;
    AcceptingNetworkManager memoryManager;
    const Figures inMemory = measure(profile, curl, unusedPhoneBook, memoryManager, quiet);
    if (memoryManager.connectionsPut != kRuns || unusedPhoneBook.entriesWritten != 0) {
        std::fprintf(stderr, "the workflow put %d connections and wrote %d entries in %d runs\n",
                     memoryManager.connectionsPut, unusedPhoneBook.entriesWritten, kRuns);
        return 1;
    }

    std::optional<Figures> overDbus;
    try {
        const testing::PrivateBus bus;
        const testing::MockNetworkManager mock(bus);
        DbusNetworkManager dbusManager(NetworkManagerBus{bus.address()});
        if (!dbusManager.available()) {
            std::fprintf(stderr, "no NetworkManager answers on %s\n", bus.address().c_str());
            return 1;
        }
        // A box would be a failed put: QuietToolkit ends the benchmark on it.
        overDbus = measure(profile, curl, unusedPhoneBook, dbusManager, quiet);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the mock NetworkManager cannot run here (%s): the run through D-Bus is left out\n",
                     error.what());
    }

    // The POSIX phone book replaces its file durably (fsync), which costs what the disk makes it.
    PosixRasPhoneBook filePhoneBook(scratch.file("rasphone.pbk"), static_cast<uint32_t>(profile.rasEntrySize));
    AbsentNetworkManager noManager;
    EntryFileToolkit fileToolkit;
    const Figures withFile = measure(profile, curl, filePhoneBook, noManager, fileToolkit);
    if (fileToolkit.boxes != kRuns) {
        std::fprintf(stderr, "the workflow said where the entry went %d times in %d runs\n", fileToolkit.boxes, kRuns);
        return 1;
    }

    print("connection put in memory", inMemory);
    if (overDbus) print("NetworkManager over D-Bus", *overDbus);
    print("no NetworkManager, phone book file", withFile);
    printRatio("with the connection in memory", inMemory, "");
    if (overDbus) printRatio("with NetworkManager over D-Bus", *overDbus, "; goal <= 1.3");
    else std::printf("configure ratio with NetworkManager over D-Bus: not measured (no mock NetworkManager)\n");
    printRatio("with the phone book file", withFile, "");
    return 0;
}
