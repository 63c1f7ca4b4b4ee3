// SPDX-License-Identifier: GPL-3.0-or-later
// The live traffic meter: byte counters of the modem's interfaces turned into kbit/s rates.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/operation_guard.h"
#include "modem/modem_link.h"
#include "modem/page_reader.h"

namespace qirvel {

struct AppState;
struct PageTables;
class Clock;
class MainView;
class PageTable;
class Toolkit;

// One interface line of the report; a rate is nullopt when its counter was not a number.
struct InterfaceRate {
    std::string name;
    std::optional<double> rateTo;
    std::optional<double> rateFrom;
};

// Heading, column titles and one line per interface, every line ending with CR LF.
std::string buildTrafficReport(const std::vector<InterfaceRate>& rates);

// Owned by the main window, so the previous readings live as long as it does.
class TrafficMeter {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Every reading re-reads the model into the state, then the counters of that model into
    // the traffic table, and writes its report into the view.
    TrafficMeter(AppState& state, HttpTransport& http, Toolkit& toolkit, Clock& clock, PageTables& tables,
                 MainView& view);

    // The "Замер Скорости" toggle switched on: takes a baseline, then says the rate is being
    // measured, or that the modem did not answer; the ticks then keep trying. The caller starts
    // the timer afterwards.
    void start();
    // The toggle switched off; the previous readings are kept for the next start to replace.
    void stop() { running_ = false; }

    // The timer's action. Does nothing while stopped.
    void tick();

    // Re-reads the model and the counters and, with showResult, writes the report. A modem that
    // does not answer or refuses the password is said in the report's place. A call that
    // arrives while one runs (from the events a message box or a request lets through)
    // returns at once, so readings never interleave.
    void updateTraffic(bool showResult);

    // The rates of the interfaces in the table against the previous reading of each, the
    // table's counters taken as read at readAt; they become the previous reading.
    std::vector<InterfaceRate> takeReading(const PageTable& trafficTable, TimePoint readAt);

private:
    // Re-reads the model, then the counters page of that model; Answered, or the failure
    // (NoAnswer or Refused) that kept the counters from being read.
    PageReply readModelAndCounters();
    void tellOutage(PageReply reply);

    AppState& state_;
    ModemLink link_;
    Toolkit& toolkit_;
    Clock& clock_;
    PageTables& tables_;
    MainView& view_;

    struct CounterSample {
        double count;
        TimePoint at;
    };
    struct InterfaceSamples {
        std::optional<CounterSample> to;
        std::optional<CounterSample> from;
    };

    // Moves one direction of an interface on to this reading; returns the rate to show.
    static std::optional<double> advance(std::optional<CounterSample>& sample, const std::string& cell,
                                         TimePoint readAt);

    // An interface is its name and which row of that name it is (0 for the first): a page may
    // list two rows under one name, and each keeps its own readings.
    using InterfaceKey = std::pair<std::string, int>;

    // Only the interfaces of the latest reading, so a page that keeps renaming its interfaces
    // cannot make this grow.
    std::map<InterfaceKey, InterfaceSamples> previous_;
    // When the page now in the traffic table was read.
    std::optional<TimePoint> tableReadAt_;
    // The failure being told, from the reading that met it until one gets through again.
    std::optional<PageReply> outage_;
    bool running_ = false;
    OperationGuard reading_;
};

}  // namespace qirvel
