// SPDX-License-Identifier: GPL-3.0-or-later
// What the history window shows, whichever toolkit paints it.
#include "history/history_view.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace qirvel {

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

// The value a marker stands at: the rate after a resync, the margin that crossed.
std::optional<double> markValue(const LineEvent& event) {
    switch (event.kind) {
        case EventKind::Resync: return event.downAfter ? std::optional<double>(*event.downAfter) : std::nullopt;
        case EventKind::MarginLow:
        case EventKind::MarginRecovered:
            if (event.downAfter) return *event.downAfter / 10.0;
            if (event.upAfter) return *event.upAfter / 10.0;
            return std::nullopt;
        default: return std::nullopt;
    }
}

std::int64_t spanSeconds(HistorySpan span) {
    switch (span) {
        case HistorySpan::Hour: return kHour;
        case HistorySpan::Day: return kDay;
        case HistorySpan::Week: return 7 * kDay;
        case HistorySpan::Month: return 30 * kDay;
        case HistorySpan::All: return 0;
    }
    return kDay;
}

struct GraphRecipe {
    const char* name;
    const char* title;
    const char* unit;
    GraphFigure down;
    GraphFigure up;
    bool threshold;
};

const GraphRecipe kGraphs[] = {
    {"chartRate",
     "Скорость",
     "кбит/с",
     {&LineRanges::rateDownKbps, 1.0, &LineValues::rateDownKbps},
     {&LineRanges::rateUpKbps, 1.0, &LineValues::rateUpKbps},
     false},
    {"chartMargin",
     "Сигнал/Шум",
     "дБ",
     {&LineRanges::marginDownTenths, 0.1, &LineValues::marginDownTenths},
     {&LineRanges::marginUpTenths, 0.1, &LineValues::marginUpTenths},
     true},
    {"chartAttenuation",
     "Затухание",
     "дБ",
     {&LineRanges::attenuationDownTenths, 0.1, &LineValues::attenuationDownTenths},
     {&LineRanges::attenuationUpTenths, 0.1, &LineValues::attenuationUpTenths},
     false},
};

// Resyncs show on the attenuation too: a new training is where it may change.
constexpr int kAttenuationGraph = 2;

void markEvents(const std::vector<LineEvent>& events, std::array<GraphContent, 3>& graphs) {
    for (const LineEvent& event : events) {
        const auto style = markStyle(event.kind);
        if (!style) continue;
        std::vector<int> targets{style->graph};
        if (event.kind == EventKind::Resync) targets.push_back(kAttenuationGraph);
        for (const int target : targets) {
            GraphContent& graph = graphs[static_cast<std::size_t>(target)];
            auto found = std::find_if(graph.marks.begin(), graph.marks.end(),
                                      [&](const GraphMarks& kind) { return std::string_view(kind.style.name) == style->name; });
            if (found == graph.marks.end()) {
                graph.marks.push_back({*style, {}});
                found = graph.marks.end() - 1;
            }
            found->marks.emplace_back(event.time, target == style->graph ? markValue(event) : std::nullopt);
            ++graph.events;
        }
    }
}

// The newest reading the modem answered, for the summaries' "last".
std::optional<LineValues> lastReading(HistoryStore& store, const std::vector<SampleBucket>& buckets) {
    const auto answered =
        std::find_if(buckets.rbegin(), buckets.rend(), [](const SampleBucket& bucket) { return bucket.answered > 0; });
    if (answered == buckets.rend()) return std::nullopt;
    std::optional<LineValues> last;
    if (const auto samples = store.samples({answered->firstTime, answered->lastTime + 1}))
        for (const LineSample& sample : *samples)
            if (sample.answer == ModemAnswer::Answered) last = sample.line;
    return last;
}

std::string twoDigits(std::int64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

// "07.03.2024" and the seconds since the local midnight.
std::pair<std::string, std::int64_t> localDayAndSecond(std::int64_t time, int utcOffsetSeconds) {
    const std::string iso = isoDate(time, utcOffsetSeconds);  // "2024-03-07"
    const std::int64_t second = time - localDayStart(time, utcOffsetSeconds);
    return {iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4), second};
}

}  // namespace

std::optional<MarkStyle> markStyle(EventKind kind) {
    switch (kind) {
        case EventKind::Resync: return MarkStyle{0, "Ресинхронизация", {0xE0, 0x80, 0x00}, MarkShape::Triangle};
        case EventKind::PasswordRefused: return MarkStyle{0, "Пароль не принят", {0x80, 0x00, 0x80}, MarkShape::Star};
        case EventKind::MarginLow: return MarkStyle{1, "Ниже порога", {0xD0, 0x20, 0x20}, MarkShape::Diamond};
        case EventKind::MarginRecovered: return MarkStyle{1, "Снова выше", {0x20, 0xA0, 0x40}, MarkShape::Circle};
        default: return std::nullopt;
    }
}

const char* spanName(HistorySpan span) {
    for (const SpanChoice& choice : kSpanChoices)
        if (choice.span == span) return choice.text;
    return "";
}

TimeRange spanRange(HistorySpan span, const std::optional<TimeRange>& extent, std::int64_t now) {
    if (span == HistorySpan::All) return wholeHistoryRange(extent, now);
    return {now + 1 - spanSeconds(span), now + 1};
}

HistoryView readHistoryView(HistoryStore* store, TimeRange range, int columns, std::int64_t configuredInterval) {
    HistoryView view;
    view.range = range;
    std::vector<SampleBucket> buckets;
    if (store != nullptr) {
        buckets = store->buckets(range, columns).value_or(std::vector<SampleBucket>{});
        view.events = store->events(range).value_or(std::vector<LineEvent>{});
    }
    if (!buckets.empty()) view.newestReading = buckets.back().lastTime;

    const std::int64_t spacing = readingSpacing(buckets, configuredInterval);
    const std::int64_t join = joinLimit(spacing);
    view.gaps = graphGaps(buckets, range, join, spacing);
    const std::optional<LineValues> last = store != nullptr ? lastReading(*store, buckets) : std::nullopt;
    const double threshold = EventRules{}.marginThresholdTenths / 10.0;
    for (std::size_t index = 0; index < view.graphs.size(); ++index) {
        const GraphRecipe& recipe = kGraphs[index];
        GraphContent& graph = view.graphs[index];
        graph.name = recipe.name;
        graph.title = recipe.title;
        graph.unit = recipe.unit;
        graph.curves = {{kDownName, kDownColour, graphLines(buckets, recipe.down, join)},
                        {kUpName, kUpColour, graphLines(buckets, recipe.up, join)}};
        if (recipe.threshold) graph.level = GraphLevel{kLevelName, threshold};
        graph.summaries = {{"приём", summarizeFigure(buckets, recipe.down, last)},
                           {"передача", summarizeFigure(buckets, recipe.up, last)}};
    }
    markEvents(view.events, view.graphs);
    return view;
}

std::optional<std::pair<double, double>> valueSpan(const std::vector<const GraphLine*>& lines,
                                                   const std::optional<GraphLevel>& level) {
    std::optional<std::pair<double, double>> span;
    for (const GraphLine* line : lines)
        for (const GraphPoint& point : *line) {
            if (!span) span.emplace(point.value, point.value);
            span->first = std::min(span->first, point.value);
            span->second = std::max(span->second, point.value);
        }
    if (span && level) {
        span->first = std::min(span->first, level->value);
        span->second = std::max(span->second, level->value);
    }
    return span;
}

int timeTickLimit(int plotWidth) { return std::max(2, plotWidth / kTimeLabelPixels); }

int valueTickLimit(int plotHeight) { return std::max(3, plotHeight / kValueLabelPixels); }

double markFloor(const ValueScale& scale, double plotHeight, double markerSize) {
    const double raise = plotHeight > 4 * markerSize ? (markerSize / 2 + 1) / plotHeight : 0.1;
    return scale.low + (scale.high - scale.low) * raise;
}

std::string recordingSwitchText(int intervalSeconds) {
    return "Записывать историю линии (раз в " + std::to_string(intervalSeconds) + " с)";
}

const char* gapText(GapKind kind) {
    return kind == GapKind::NotRecording ? "Запись не велась" : "Модем не отвечает";
}

Colour gapColour(GapKind kind) {
    return kind == GapKind::NotRecording ? Colour{0x80, 0x80, 0x80} : Colour{0xC0, 0x50, 0x00};
}

std::string unavailableText(const std::string& reason) {
    return "История недоступна: " + (reason == kNoHistoryHome ? std::string(kNoHistoryHomeText) : reason);
}

std::string savedText(const std::string& path) { return "Файл сохранён: " + path; }

std::string notSavedText(const std::string& path) { return "Не удалось сохранить файл " + path; }

std::string switchNotSavedText(const std::string& path) {
    return "Не удалось сохранить настройку записи в файл " + path;
}

std::string dottedDateMinutes(std::int64_t time, int utcOffsetSeconds) {
    const auto [day, second] = localDayAndSecond(time, utcOffsetSeconds);
    return day + " " + twoDigits(second / kHour) + ":" + twoDigits(second / 60 % 60);
}

std::string dottedDateTime(std::int64_t time, int utcOffsetSeconds) {
    const auto [day, second] = localDayAndSecond(time, utcOffsetSeconds);
    return dottedDateMinutes(time, utcOffsetSeconds) + ":" + twoDigits(second % 60);
}

std::string clockTime(std::int64_t time, int utcOffsetSeconds) {
    return dottedDateTime(time, utcOffsetSeconds).substr(11);
}

std::string uptimeText(std::int64_t seconds) {
    const std::int64_t days = seconds / kDay;
    std::string text = days > 0 ? std::to_string(days) + " дн " : std::string();
    return text + std::to_string(seconds % kDay / kHour) + " ч " + std::to_string(seconds % kHour / 60) + " мин";
}

std::string eventLine(const LineEvent& event, int utcOffsetSeconds) {
    return dottedDateTime(event.time, utcOffsetSeconds) + "   " + eventText(event);
}

std::string nowText(const std::optional<LineSample>& sample, bool recording, const UtcOffsetAt& utcOffsetAt) {
    if (!sample)
        return recording ? "Сейчас: ждём первого опроса модема" : "История линии сейчас не записывается";
    const std::string at = "Сейчас (" + clockTime(sample->time, utcOffsetAt(sample->time)) + "): ";
    if (sample->answer != ModemAnswer::Answered)
        return at + (sample->answer == ModemAnswer::Refused ? "модем не принял пароль" : "модем не отвечает");
    const LineValues& line = sample->line;
    std::string text = at + "скорость " + wholePair(line.rateDownKbps, line.rateUpKbps) + " кбит/с · сигнал/шум " +
                       tenthsPair(line.marginDownTenths, line.marginUpTenths) + " дБ · затухание " +
                       tenthsPair(line.attenuationDownTenths, line.attenuationUpTenths) + " дБ";
    if (line.uptimeSeconds) text += " · линия работает " + uptimeText(*line.uptimeSeconds);
    return text;
}

std::string pictureTitle(HistorySpan span, TimeRange range, const std::string& model, std::int64_t now,
                         const UtcOffsetAt& utcOffsetAt) {
    return std::string(kHistoryTitle) + " — " + spanName(span) + ": " +
           dottedDateMinutes(range.from, utcOffsetAt(range.from)) + " — " +
           dottedDateMinutes(range.to - 1, utcOffsetAt(range.to - 1)) + " · " + model + " · сделано " +
           dottedDateMinutes(now, utcOffsetAt(now));
}

std::string todaysFileName(const char* stem, const char* extension, std::int64_t now, int utcOffsetSeconds) {
    return stem + isoDate(now, utcOffsetSeconds) + extension;
}

}  // namespace qirvel
