// SPDX-License-Identifier: GPL-3.0-or-later
// The live traffic meter.
#include "modem/traffic_meter.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

#include "base/app_state.h"
#include "base/page_table.h"
#include "base/views.h"
#include "modem/model_detection.h"
#include "modem/model_traits.h"
#include "modem/modem_failure.h"
#include "modem/page_reader.h"
#include "modem/report_text.h"
#include "platform/clock.h"

namespace qirvel {

namespace {

constexpr std::size_t kRulerWidth = 30;
// Rows above hold the page's own headings.
constexpr int kFirstInterfaceRow = 2;
constexpr int kCounterToCell = 1;
constexpr int kCounterFromCell = 5;
constexpr const char* kUnavailable = "—";
constexpr const char* kMeasuringText = "Подсчет скорости...";

// A counter cell may keep the line breaks that surrounded the number in the page.
std::optional<double> parseCounter(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// Whole kbit/s, halves away from zero. A rate too large to be real (a huge jump over an
// instant) is shown as unavailable rather than as "inf".
std::string formatRate(std::optional<double> rate) {
    if (!rate || !std::isfinite(*rate)) return kUnavailable;
    char digits[400];  // room for any finite double written out in full
    const auto written =
        std::to_chars(std::begin(digits), std::end(digits), std::round(*rate), std::chars_format::fixed, 0);
    return std::string(digits, written.ptr);
}

}  // namespace

std::string buildTrafficReport(const std::vector<InterfaceRate>& rates) {
    std::vector<std::string> lines{
        "Скорость передачи (кбит/с)",
        ruler(kRulerWidth),
        "Интерфейс\tк\tот",
        ruler(kRulerWidth),
    };
    for (const InterfaceRate& rate : rates) {
        lines.push_back(rate.name + "\t\t" + formatRate(rate.rateTo) + "\t" + formatRate(rate.rateFrom));
    }
    return boundedReport(joinLines(lines) + std::string(kCrLf));
}

TrafficMeter::TrafficMeter(AppState& state, HttpTransport& http, Toolkit& toolkit, Clock& clock, PageTables& tables,
                           MainView& view)
    : state_(state), link_(state, http), toolkit_(toolkit), clock_(clock), tables_(tables), view_(view) {}

void TrafficMeter::start() {
    // A start the user asks for tells again of a modem that was already silent.
    outage_.reset();
    updateTraffic(false);
    if (!outage_) view_.setInfoText(kMeasuringText);
    running_ = true;
}

void TrafficMeter::tick() {
    if (running_) updateTraffic(true);
}

void TrafficMeter::updateTraffic(bool showResult) {
    const auto hold = reading_.tryHold();
    if (!hold) return;
    const PageReply reply = readModelAndCounters();
    // The toggle went off while the modem was read: the report shown when it did stays.
    if (showResult && !running_) return;
    if (reply != PageReply::Answered) {
        tellOutage(reply);
        return;
    }
    // The counters went on while nobody could read them: the first reading after an outage is
    // only a new baseline, so the rates resume without a spike.
    const bool resumed = outage_.has_value();
    if (resumed) {
        outage_.reset();
        previous_.clear();
    }
    // Without a fresh page the table holds the last one, read at tableReadAt_: the same counters
    // at the same instant, which shows 0 and leaves every baseline where it was.
    const auto rates = takeReading(tables_.trafficTable, tableReadAt_.value_or(clock_.now()));
    if (showResult) view_.setInfoText(resumed ? kMeasuringText : buildTrafficReport(rates));
}

PageReply TrafficMeter::readModelAndCounters() {
    const PageReply model = refreshModel(link_, view_, tables_.infoTable, state_);
    // An empty information page is no answer, as the model readers count it.
    if (nothingRead(model)) return PageReply::NoAnswer;
    if (model != PageReply::Answered) return model;
    // A model without a counters page reads nothing: the table keeps what it had.
    const ModelTraits& traits = traitsOf(state_.model);
    if (!traits.hasCounters()) return PageReply::Answered;
    const PageReply counters = readPageTable(link_, std::string(traits.countersPage), tables_.trafficTable).reply;
    if (counters == PageReply::NoAnswer || counters == PageReply::Refused) return counters;
    tableReadAt_ = clock_.now();
    return PageReply::Answered;
}

// Zeros would read as a quiet line. The box comes once per outage (and again when the failure
// changes its kind); the ticks go on trying behind the text.
void TrafficMeter::tellOutage(PageReply reply) {
    const bool news = outage_ != reply;
    outage_ = reply;
    if (news) showModelReadFailure(toolkit_, reply);
    view_.setInfoText(unreadPageInfo(reply, state_));
}

std::vector<InterfaceRate> TrafficMeter::takeReading(const PageTable& trafficTable, TimePoint readAt) {
    std::map<InterfaceKey, InterfaceSamples> current;
    std::map<std::string, int> seen;
    std::vector<InterfaceRate> rates;
    const int end = listEnd(trafficTable, kFirstInterfaceRow);
    for (int row = kFirstInterfaceRow; row < end; ++row) {
        const std::string& name = trafficTable.cell(0, row);
        // Paired by name and occurrence: the page may list its interfaces in another order
        // next time.
        const InterfaceKey key{name, seen[name]++};
        const auto found = previous_.find(key);
        InterfaceSamples samples = found != previous_.end() ? found->second : InterfaceSamples{};
        auto rateTo = advance(samples.to, trafficTable.cell(kCounterToCell, row), readAt);
        auto rateFrom = advance(samples.from, trafficTable.cell(kCounterFromCell, row), readAt);
        rates.push_back({name, rateTo, rateFrom});
        current[key] = samples;
    }
    previous_ = std::move(current);
    return rates;
}

// The rate divides by the time actually elapsed since that interface's previous reading, not
// by the timer interval: requests and message boxes make ticks late. So the first tick after
// the baseline shows the average since the baseline reading was taken.
std::optional<double> TrafficMeter::advance(std::optional<CounterSample>& sample, const std::string& cell,
                                            TimePoint readAt) {
    const auto count = parseCounter(cell);
    if (!count) {
        // The next good reading has nothing sound to compare with.
        sample.reset();
        return std::nullopt;
    }
    // A first sighting, or a counter that was reset or wrapped, only starts a baseline.
    if (!sample || *count < sample->count) {
        sample = CounterSample{*count, readAt};
        return 0.0;
    }
    const double seconds = std::chrono::duration<double>(readAt - sample->at).count();
    // Nothing to divide by; the older sample stays so these bytes count at the next reading.
    if (seconds <= 0) return 0.0;
    const double bytes = *count - sample->count;
    sample = CounterSample{*count, readAt};
    return bytes / 1024 * 8 / seconds;
}

}  // namespace qirvel
