// The live traffic meter.
#include "modem/traffic_meter.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

#include "base/app_context.h"
#include "base/views.h"
#include "modem/model_detection.h"
#include "modem/page_table.h"
#include "modem/report_text.h"

namespace qirvel {

namespace {

constexpr std::size_t kRulerWidth = 30;
// Rows above hold the page's own headings.
constexpr int kFirstInterfaceRow = 2;
constexpr int kCounterToCell = 1;
constexpr int kCounterFromCell = 5;
constexpr const char* kUnavailable = "—";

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
    const auto written = std::to_chars(std::begin(digits), std::end(digits), std::round(*rate),
                                       std::chars_format::fixed, 0);
    return std::string(digits, written.ptr);
}

// Only these models are known to keep byte counters, each on its own page.
std::string countersPageFor(std::string_view model) {
    if (model == "ZXDSL 831AII") return "/statsifc.html";
    if (model == "ZXDSL 531BII") return "/infotracount.html";
    return {};
}

// False when the model has no counters page: the table then keeps what it had.
bool readCounters(AppContext& context) {
    const std::string page = countersPageFor(context.state.device);
    if (page.empty()) return false;
    readPageTable(context.link(), page, context.tables.trafficTable);
    return true;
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
    return joinLines(lines) + std::string(kCrLf);
}

void TrafficMeter::start(AppContext& context, MainView& view) {
    updateTraffic(context, view, false);
    view.setInfoText("Подсчет скорости...");
    running_ = true;
}

void TrafficMeter::tick(AppContext& context, MainView& view) {
    if (running_) updateTraffic(context, view, true);
}

void TrafficMeter::updateTraffic(AppContext& context, MainView& view, bool showResult) {
    const auto hold = reading_.tryHold();
    if (!hold) return;
    if (readFirmwareVersion(context, view) != 0 && readCounters(context)) tableReadAt_ = context.clock.now();
    // Without a fresh page the table holds the last one, read at tableReadAt_: the same counters
    // at the same instant, which shows 0 and leaves every baseline where it was.
    const auto rates = takeReading(context.tables.trafficTable, tableReadAt_.value_or(context.clock.now()));
    if (showResult) view.setInfoText(buildTrafficReport(rates));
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
