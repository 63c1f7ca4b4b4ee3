// SPDX-License-Identifier: GPL-3.0-or-later
// What the history window shows, whichever toolkit paints it: the ranges it offers, the three
// graphs read from the store (curves, event markers, stretches without readings, the threshold),
// the events as listed, the live values, and its words. A painter only turns these into pixels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "history/graph_lines.h"
#include "history/history_store.h"
#include "history/history_text.h"

namespace qirvel {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Colour&) const = default;
};

inline constexpr Colour kDownColour{0x1F, 0x5F, 0xBF};
inline constexpr Colour kUpColour{0x2E, 0x9E, 0x4A};
// The dashed level line (the margin threshold).
inline constexpr Colour kLevelColour{0x30, 0x30, 0x30};

// A drop and a recovery differ by shape as well as colour.
enum class MarkShape { Triangle, Star, Diamond, Circle };

// What a marker on a graph says of an event: which graph it belongs to, its kind's name,
// colour and shape.
struct MarkStyle {
    int graph = 0;
    const char* name = "";
    Colour colour;
    MarkShape shape = MarkShape::Circle;
};

// The kinds that are marked on the graphs, in the legend's order. A silent modem is not among
// them: it shows as a stretch of its own on every graph.
inline constexpr std::array<EventKind, 4> kMarkedKinds{EventKind::Resync, EventKind::MarginLow,
                                                        EventKind::MarginRecovered, EventKind::PasswordRefused};
std::optional<MarkStyle> markStyle(EventKind kind);

// ---- ranges ----

enum class HistorySpan { Hour, Day, Week, Month, All };

struct SpanChoice {
    HistorySpan span;
    const char* designName;
    const char* text;
};
inline constexpr std::array<SpanChoice, 5> kSpanChoices{{
    {HistorySpan::Hour, "rangeHour", "Час"},
    {HistorySpan::Day, "rangeDay", "День"},
    {HistorySpan::Week, "rangeWeek", "Неделя"},
    {HistorySpan::Month, "rangeMonth", "Месяц"},
    {HistorySpan::All, "rangeAll", "Всё"},
}};
inline constexpr HistorySpan kFirstSpan = HistorySpan::Day;

const char* spanName(HistorySpan span);
// The range a span shows at now: the last hour, day, week or 30 days up to now, or the whole
// history (its extent as the store gives it).
TimeRange spanRange(HistorySpan span, const std::optional<TimeRange>& extent, std::int64_t now);

// ---- the graphs ----

struct GraphCurve {
    const char* name;  // "Приём"
    Colour colour;
    std::vector<GraphLine> lines;
};

// Events of one kind, marked at their time; a marker without a value sits on the graph's floor.
struct GraphMarks {
    MarkStyle style;
    std::vector<std::pair<std::int64_t, std::optional<double>>> marks;
};

struct GraphLevel {
    const char* name;  // "Порог"
    double value = 0;
};

struct GraphContent {
    const char* name;  // the design name of its control: "chartRate"
    const char* title;
    const char* unit;
    std::vector<GraphCurve> curves;
    std::vector<GraphMarks> marks;
    std::optional<GraphLevel> level;
    // For the sentence a screen reader hears (graphSummary, with the scale's decimals).
    std::vector<CurveSummary> summaries;
    int events = 0;
};

// The window's content over a range: the same for every painter.
struct HistoryView {
    TimeRange range;
    std::vector<GraphGap> gaps;
    std::array<GraphContent, 3> graphs;
    std::vector<LineEvent> events;  // oldest first
    std::int64_t newestReading = 0;  // 0 when the range holds none
};

// Reads the range from the store (nothing when there is none) as `columns` buckets and makes
// the three graphs of them: joined, broken and told apart by the history's graph rules.
HistoryView readHistoryView(HistoryStore* store, TimeRange range, int columns, std::int64_t configuredInterval);

// The values a graph's scale covers: every point of its curves, and its level when it has any
// point; nullopt when there is none ("Нет данных").
std::optional<std::pair<double, double>> valueSpan(const std::vector<const GraphLine*>& lines,
                                                   const std::optional<GraphLevel>& level);

// Room a label of each axis needs, so that ticks never crowd into one another.
inline constexpr int kTimeLabelPixels = 64;
inline constexpr int kValueLabelPixels = 22;
// A stretch without readings is drawn at least this wide, so that its hatching shows.
inline constexpr int kFewestGapPixels = 5;
// A graph reads no fewer buckets than this, however narrow it is.
inline constexpr int kFewestColumns = 100;

int timeTickLimit(int plotWidth);
int valueTickLimit(int plotHeight);
// Where a marker without a value of the graph stands: its floor, raised by half a marker so
// that the whole marker shows inside the plot.
double markFloor(const ValueScale& scale, double plotHeight, double markerSize);

// ---- words ----

inline constexpr char kHistoryTitle[] = "История линии";
inline constexpr char kSpanGroupText[] = "Период";
inline constexpr char kEventsTitle[] = "События";
inline constexpr char kNoEventsText[] = "За этот период событий нет";
inline constexpr char kNoDataText[] = "Нет данных";
inline constexpr char kSaveCsvText[] = "Сохранить CSV";
inline constexpr char kSavePngText[] = "Сохранить PNG";
inline constexpr char kSupportReportText[] = "Отчёт для поддержки";
inline constexpr char kCsvFilter[] = "CSV (*.csv)";
inline constexpr char kPngFilter[] = "PNG (*.png)";
inline constexpr char kReportFilter[] = "Текст (*.txt)";
inline constexpr char kGatheringReportText[] = "Собирается отчёт для поддержки: опрашиваем модем…";
inline constexpr char kModemBusyText[] = "Модем сейчас занят другой операцией, попробуйте ещё раз";
inline constexpr char kDownName[] = "Приём";
inline constexpr char kUpName[] = "Передача";
inline constexpr char kLevelName[] = "Порог";

// "Записывать историю линии (раз в 60 с)"
std::string recordingSwitchText(int intervalSeconds);
// The names the legend gives the two kinds of stretch without readings.
const char* gapText(GapKind kind);
// The colour of their hatching: each kind is told apart by its hatching as well.
Colour gapColour(GapKind kind);
// The history cannot be used: why, in the window's words.
std::string unavailableText(const std::string& reason);
std::string savedText(const std::string& path);
std::string notSavedText(const std::string& path);
std::string switchNotSavedText(const std::string& path);

// "07.03.2024 18:03:00", "07.03.2024 18:03", "18:03:00" in local time.
std::string dottedDateTime(std::int64_t time, int utcOffsetSeconds);
std::string dottedDateMinutes(std::int64_t time, int utcOffsetSeconds);
std::string clockTime(std::int64_t time, int utcOffsetSeconds);
// "1 дн 2 ч 5 мин", without the days while there is none.
std::string uptimeText(std::int64_t seconds);

// An event as the list shows it: "07.03.2024 18:03:00   Ресинхронизация линии: …".
std::string eventLine(const LineEvent& event, int utcOffsetSeconds);
// The line of live values: the last sample, or why there is none.
std::string nowText(const std::optional<LineSample>& sample, bool recording, const UtcOffsetAt& utcOffsetAt);
// "История линии — День: 06.03.2024 18:04 — 07.03.2024 18:03 · ZXDSL 531BII · сделано
// 07.03.2024 18:03": what a picture of the graphs says of itself.
std::string pictureTitle(HistorySpan span, TimeRange range, const std::string& model, std::int64_t now,
                         const UtcOffsetAt& utcOffsetAt);
// "линия-2024-03-07.csv": the name offered for a file saved today.
std::string todaysFileName(const char* stem, const char* extension, std::int64_t now, int utcOffsetSeconds);
inline constexpr char kLineFileStem[] = "линия-";
inline constexpr char kReportFileStem[] = "отчёт-для-поддержки-";

}  // namespace qirvel
