// SPDX-License-Identifier: GPL-3.0-or-later
// The rules a history graph is drawn by.
#include "history/graph_lines.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace qirvel {

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
// 1970-01-05, the first Monday: weekly ticks fall on Mondays.
constexpr std::int64_t kFirstMonday = 4 * kDay;
// An average month, only to guess how many monthly ticks a range holds.
constexpr std::int64_t kAverageMonth = 2629746;
// Years chrono's calendar can name, with room to spare; ticks beyond are not drawn.
constexpr std::int64_t kCalendarDays = 29000LL * 365;

std::int64_t ceilDivide(std::int64_t a, std::int64_t b) { return -floorDivide(-a, b); }

std::string twoDigits(unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02u", value % 100);
    return buffer;
}

std::chrono::year_month_day dateOfDay(std::int64_t day) {
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{day}}};
}

std::int64_t dayOfDate(int year, unsigned month) {
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{1}};
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

// The moment of a local time, with the offset that holds there.
std::int64_t fromLocal(std::int64_t local, const UtcOffsetAt& utcOffsetAt, int guess) {
    return local - utcOffsetAt(local - guess);
}

std::string dayLabel(std::int64_t localDay) {
    const auto date = dateOfDay(localDay);
    return twoDigits(static_cast<unsigned>(date.day())) + "." + twoDigits(static_cast<unsigned>(date.month()));
}

// Ticks every `step` seconds of local time, counted from anchor; at most limit + 1 of them.
std::vector<TimeTick> clockTicks(TimeRange range, const UtcOffsetAt& utcOffsetAt, std::int64_t step,
                                 std::int64_t anchor, int limit) {
    std::vector<TimeTick> ticks;
    const int offset = utcOffsetAt(range.from);
    for (std::int64_t local = ceilDivide(range.from + offset - anchor, step) * step + anchor;; local += step) {
        const std::int64_t time = fromLocal(local, utcOffsetAt, offset);
        if (time >= range.to || static_cast<int>(ticks.size()) > limit) break;
        if (time < range.from) continue;
        const std::int64_t localNow = time + utcOffsetAt(time);
        const std::int64_t secondOfDay = localNow - floorDivide(localNow, kDay) * kDay;
        std::string label;
        if (secondOfDay == 0 || step >= kDay) {
            label = dayLabel(floorDivide(localNow, kDay));
        } else {
            label = twoDigits(static_cast<unsigned>(secondOfDay / kHour)) + ":" +
                    twoDigits(static_cast<unsigned>(secondOfDay / kMinute % 60));
        }
        ticks.push_back({time, std::move(label)});
    }
    return ticks;
}

// Ticks on the first day of every `months`-th month (counted from year 0).
std::vector<TimeTick> monthTicks(TimeRange range, const UtcOffsetAt& utcOffsetAt, std::int64_t months, int limit) {
    std::vector<TimeTick> ticks;
    const int offset = utcOffsetAt(range.from);
    const std::int64_t firstDay = std::clamp(floorDivide(range.from + offset, kDay), -kCalendarDays, kCalendarDays);
    const auto date = dateOfDay(firstDay);
    const std::int64_t first = static_cast<int>(date.year()) * 12LL + static_cast<unsigned>(date.month()) - 1;
    for (std::int64_t index = ceilDivide(first, months) * months;; index += months) {
        const int year = static_cast<int>(floorDivide(index, 12));
        const auto month = static_cast<unsigned>(index - floorDivide(index, 12) * 12 + 1);
        const std::int64_t day = dayOfDate(year, month);
        if (day > kCalendarDays) break;
        const std::int64_t time = fromLocal(day * kDay, utcOffsetAt, offset);
        if (time >= range.to || static_cast<int>(ticks.size()) > limit) break;
        if (time < range.from) continue;
        char yearText[16];
        std::snprintf(yearText, sizeof yearText, "%d", year);
        ticks.push_back({time, months >= 12 ? std::string(yearText) : twoDigits(month) + "." + yearText});
    }
    return ticks;
}

}  // namespace

std::int64_t readingSpacing(const std::vector<SampleBucket>& buckets, std::int64_t configuredInterval) {
    std::vector<std::int64_t> steps;
    const SampleBucket* previous = nullptr;
    for (const SampleBucket& bucket : buckets) {
        if (bucket.samples > 1) steps.push_back((bucket.lastTime - bucket.firstTime) / (bucket.samples - 1));
        if (previous != nullptr) steps.push_back(bucket.firstTime - previous->lastTime);
        previous = &bucket;
    }
    std::erase_if(steps, [](std::int64_t step) { return step <= 0; });
    if (steps.empty()) return std::max<std::int64_t>(1, configuredInterval);
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

std::int64_t joinLimit(std::int64_t spacing) { return spacing * 5 / 2; }

std::vector<GraphLine> graphLines(const std::vector<SampleBucket>& buckets, GraphFigure figure,
                                  std::int64_t joinSeconds, int maxLines) {
    std::vector<GraphLine> lines;
    const SampleBucket* previous = nullptr;
    bool broken = true;
    bool downUp = true;
    for (const SampleBucket& bucket : buckets) {
        const ValueRange& range = bucket.line.*figure.range;
        if (!range.min || !range.max) {
            broken = true;
            continue;
        }
        if (previous != nullptr && bucket.firstTime - previous->lastTime > joinSeconds) broken = true;
        previous = &bucket;
        if (broken && (lines.empty() || static_cast<int>(lines.size()) < maxLines)) lines.emplace_back();
        broken = false;
        const std::int64_t middle = bucket.firstTime + (bucket.lastTime - bucket.firstTime) / 2;
        const double low = *range.min * figure.scale;
        const double high = *range.max * figure.scale;
        GraphLine& line = lines.back();
        if (low == high) {
            line.push_back({middle, low});
            continue;
        }
        line.push_back({middle, downUp ? low : high});
        line.push_back({middle, downUp ? high : low});
        downUp = !downUp;
    }
    return lines;
}

bool standsAlone(const GraphLine& line) {
    return !line.empty() && std::all_of(line.begin(), line.end(),
                                        [&](const GraphPoint& point) { return point.time == line.front().time; });
}

std::vector<GraphGap> graphGaps(const std::vector<SampleBucket>& buckets, TimeRange range, std::int64_t joinSeconds,
                                std::int64_t spacing) {
    std::vector<GraphGap> gaps;
    if (buckets.empty()) return gaps;
    const auto add = [&](std::int64_t from, std::int64_t to, GapKind kind) {
        from = std::max(from, range.from);
        if (!gaps.empty()) from = std::max(from, gaps.back().to);
        to = std::min(to, range.to);
        if (to > from) gaps.push_back({from, to, kind});
    };
    // The first reading of the silence going on, while there is one.
    bool silent = false;
    std::int64_t silentFrom = 0;
    const auto endSilence = [&](std::int64_t to) {
        if (silent) add(silentFrom, to, GapKind::ModemSilent);
        silent = false;
    };
    if (buckets.front().firstTime - range.from > joinSeconds)
        add(range.from, buckets.front().firstTime, GapKind::NotRecording);
    const SampleBucket* previous = nullptr;
    for (const SampleBucket& bucket : buckets) {
        if (previous != nullptr && bucket.firstTime - previous->lastTime > joinSeconds) {
            endSilence(previous->lastTime + spacing);
            add(previous->lastTime, bucket.firstTime, GapKind::NotRecording);
        }
        // A bucket wider than the silence holds answers too: at its resolution it reads silent
        // when at least half of its readings got none (a silence cut in two by a bucket's edge
        // still shows).
        if (bucket.answered * 2 > bucket.samples) {
            endSilence(bucket.firstTime);
        } else if (!silent) {
            silent = true;
            silentFrom = bucket.firstTime;
        }
        previous = &bucket;
    }
    endSilence(previous->lastTime + spacing);
    if (range.to - previous->lastTime > joinSeconds) add(previous->lastTime, range.to, GapKind::NotRecording);
    return gaps;
}

std::vector<GraphGap> visibleGaps(const std::vector<GraphGap>& gaps, TimeRange range, int columns, int minColumns) {
    if (columns <= 0 || range.to <= range.from) return gaps;
    const std::int64_t least = (range.to - range.from) / columns * minColumns;
    std::vector<GraphGap> widened = gaps;
    for (GraphGap& gap : widened) {
        const std::int64_t missing = least - (gap.to - gap.from);
        if (missing <= 0) continue;
        gap.from = std::max(range.from, gap.from - missing / 2);
        gap.to = std::min(range.to, gap.from + least);
    }
    return widened;
}

std::vector<TimeTick> timeTicks(TimeRange range, const UtcOffsetAt& utcOffsetAt, int maxTicks) {
    maxTicks = std::max(1, maxTicks);
    if (range.to <= range.from) return {};
    const std::int64_t span = range.to - range.from;
    static constexpr std::int64_t kClockSteps[] = {kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
                                                   kHour,   2 * kHour,   3 * kHour,    6 * kHour,    12 * kHour,
                                                   kDay,    2 * kDay,    7 * kDay};
    for (const std::int64_t step : kClockSteps) {
        if (span / step > maxTicks) continue;
        auto ticks = clockTicks(range, utcOffsetAt, step, step == 7 * kDay ? kFirstMonday : 0, maxTicks);
        if (static_cast<int>(ticks.size()) <= maxTicks) return ticks;
    }
    std::vector<std::int64_t> monthSteps{1, 3, 6};
    for (std::int64_t years = 1; years <= 10000; years *= 10)
        for (const std::int64_t factor : {1, 2, 5}) monthSteps.push_back(12 * years * factor);
    for (const std::int64_t months : monthSteps) {
        if (span / (months * kAverageMonth) > maxTicks) continue;
        auto ticks = monthTicks(range, utcOffsetAt, months, maxTicks);
        if (static_cast<int>(ticks.size()) <= maxTicks) return ticks;
    }
    return {};
}

ValueScale valueScale(double low, double high, int maxTicks) {
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0;
        high = 1;
    }
    if (high < low) std::swap(low, high);
    const bool neverBelowZero = low >= 0;
    const double pad = high > low ? (high - low) * 0.05 : std::max(std::abs(high) * 0.05, 1.0);
    low -= pad;
    high += pad;
    if (neverBelowZero) low = std::max(low, 0.0);
    maxTicks = std::max(2, maxTicks);
    const double raw = (high - low) / (maxTicks - 1);
    double step = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (step * factor >= raw) {
            step *= factor;
            break;
        }
    }
    ValueScale scale;
    // Rounding the ends out to whole steps may add a tick either side: widen until they fit.
    for (int steps = 0; steps < 8; ++steps) {
        scale.low = std::floor(low / step + 1e-9) * step;
        scale.high = std::ceil(high / step - 1e-9) * step;
        if (std::llround((scale.high - scale.low) / step) + 1 <= maxTicks) break;
        step *= (steps % 3 == 1) ? 2.5 : 2.0;
    }
    scale.step = step;
    while (scale.decimals < 6) {
        const double shifted = step * std::pow(10.0, scale.decimals);
        if (std::abs(shifted - std::round(shifted)) <= 1e-6 * shifted) break;
        ++scale.decimals;
    }
    return scale;
}

std::vector<double> scaleTicks(const ValueScale& scale) {
    std::vector<double> ticks;
    const long long count = std::llround((scale.high - scale.low) / scale.step);
    for (long long index = 0; index <= count && index < 1000; ++index)
        ticks.push_back(scale.low + static_cast<double>(index) * scale.step);
    return ticks;
}

std::string axisNumber(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 6);
    long long unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    if (!std::isfinite(value) || std::abs(value) * static_cast<double>(unit) > 9e17) return "?";
    const long long scaled = std::llround(value * static_cast<double>(unit));
    const unsigned long long magnitude =
        scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled) : static_cast<unsigned long long>(scaled);
    std::string text = scaled < 0 ? "-" : "";
    text += std::to_string(magnitude / static_cast<unsigned long long>(unit));
    if (decimals > 0) {
        std::string fraction = std::to_string(magnitude % static_cast<unsigned long long>(unit));
        text += '.' + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

FigureSummary summarizeFigure(const std::vector<SampleBucket>& buckets, GraphFigure figure,
                              const std::optional<LineValues>& lastReading) {
    FigureSummary summary;
    for (const SampleBucket& bucket : buckets) {
        const ValueRange& range = bucket.line.*figure.range;
        if (range.min)
            summary.low = std::min(summary.low.value_or(*range.min * figure.scale), *range.min * figure.scale);
        if (range.max)
            summary.high = std::max(summary.high.value_or(*range.max * figure.scale), *range.max * figure.scale);
    }
    if (lastReading && figure.value != nullptr) {
        if (const auto& value = (*lastReading).*figure.value) summary.last = *value * figure.scale;
    }
    return summary;
}

std::string graphSummary(const std::string& title, const std::string& unit, const std::vector<CurveSummary>& curves,
                         int decimals, int events) {
    const auto number = [&](const std::optional<double>& value) {
        return value ? axisNumber(*value, decimals) : std::string("—");
    };
    std::string text = title + ", " + unit + ":";
    const bool anyData = std::any_of(curves.begin(), curves.end(),
                                     [](const CurveSummary& curve) { return curve.figure.low || curve.figure.last; });
    if (!anyData) {
        text += " нет данных за период";
    } else {
        bool first = true;
        for (const CurveSummary& curve : curves) {
            text += first ? " " : "; ";
            first = false;
            text += curve.name + " — ";
            if (!curve.figure.low && !curve.figure.last) {
                text += "нет данных";
                continue;
            }
            text += "последнее " + number(curve.figure.last) + ", минимум " + number(curve.figure.low) + ", максимум " +
                    number(curve.figure.high);
        }
    }
    return text + "; событий: " + std::to_string(events);
}

TimeRange wholeHistoryRange(std::optional<TimeRange> extent, std::int64_t now) {
    const auto within = [](std::int64_t time) { return std::clamp(time, -kTimeLimit, kTimeLimit); };
    const std::int64_t end = within(now) + 1;
    if (!extent || extent->to <= extent->from) return {end - kHour, end};
    const std::int64_t from = within(extent->from);
    return {from, std::max({within(extent->to), end, from + 1})};
}

}  // namespace qirvel
