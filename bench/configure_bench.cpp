// The configure workflow against the same requests sent one by one, against zxdsl-sim.

// A bridge configure with IPTV on a 531BII: what the workflow adds beyond its requests (waits,
// sleeps, extra work) shows as the ratio's excess over 1.
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "modem/http_request.h"
#include "platform/clock.h"
#include "platform/curl/curl_transport.h"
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
        const auto started = WallClock::now();
        HttpAnswer answer = inner_.send(call);
        inRequestsMs += milliseconds(WallClock::now() - started);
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
    int entriesWritten = 0;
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

Figures measure(const ProviderProfile& profile, CurlTransport& curl, RasApi& phoneBook) {
    RecordingTransport http(curl);
    QuietToolkit toolkit;
    SteadyClock clock;
    NoProcesses processes;
    FixedWindows windows(true);
    Figures figures;
    for (int run = 0; run < kRuns; ++run) {
        AppState state = startState(profile);
        state.device = "ZXDSL 531BII";
        PageTables tables;
        IgnoredMainView mainView;
        FilledSetup setup("ppp123456@kvt", "secret", ConnectionMode::Bridge, true);
        HiddenProgress progress;
        EthernetChoice interfaceDialog;
        const DialUpSeams dialUp{phoneBook, processes, windows,
                                 toolkit,   clock,     std::chrono::milliseconds(profile.folderWaitLimitMs)};
        ComputerSetup computer(state, interfaceDialog, dialUp);

        forgetConnections(curl, profile);
        http.calls.clear();
        http.inRequestsMs = 0;
        const auto started = WallClock::now();
        configureModem(ModemLink(state, http), toolkit, profile, tables.wanTable, {mainView, setup, progress},
                       computer);
        const double workflow = milliseconds(WallClock::now() - started);

        // The same requests, one plain call each, right after, from the same modem state.
        forgetConnections(curl, profile);
        const auto replayed = WallClock::now();
        for (const HttpCall& call : http.calls) httpRequest(curl, call);
        const double singles = milliseconds(WallClock::now() - replayed);

        figures.workflowMs += workflow;
        figures.inRequestsMs += http.inRequestsMs;
        figures.singlesMs += singles;
        figures.requests += http.calls.size();
        figures.ratios.push_back(workflow / singles);
    }
    return figures;
}

void print(const char* phoneBook, const Figures& figures) {
    std::printf(
        "configure (%s): %d runs, %zu requests, workflow %.1f ms (%.1f ms of it in its requests), "
        "single requests %.1f ms\n",
        phoneBook, kRuns, figures.requests, figures.workflowMs, figures.inRequestsMs, figures.singlesMs);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string address = simulatorAddress(argc, argv);
    const ProviderProfile profile = loopbackProfile(address);
    const ScratchDirectory scratch;
    CurlTransport curl(profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs);

    AcceptingPhoneBook memoryPhoneBook;
    const Figures workflow = measure(profile, curl, memoryPhoneBook);
    if (memoryPhoneBook.entriesWritten != kRuns) {
        std::fprintf(stderr, "the workflow wrote %d dial-up entries in %d runs\n", memoryPhoneBook.entriesWritten,
                     kRuns);
        return 1;
    }
    // The POSIX phone book replaces its file durably (fsync), which costs what the disk makes it.
    PosixRasPhoneBook filePhoneBook(scratch.file("rasphone.pbk"), static_cast<uint32_t>(profile.rasEntrySize));
    const Figures withFile = measure(profile, curl, filePhoneBook);

    print("phone book in memory", workflow);
    print("phone book file", withFile);
    // The median of the runs' ratios: a run that another process delayed moves it least.
    std::printf("configure ratio: %.2f (all runs summed %.2f; goal <= 1.3)\n", median(workflow.ratios),
                workflow.workflowMs / workflow.singlesMs);
    std::printf("configure ratio with the phone book file: %.2f (all runs summed %.2f)\n", median(withFile.ratios),
                withFile.workflowMs / withFile.singlesMs);
    return 0;
}
