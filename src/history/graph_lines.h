// SPDX-License-Identifier: GPL-3.0-or-later
// The rules a history graph is drawn by, whatever toolkit paints it: the lines and lone points of
// the buckets, the stretches without readings and why, where the time ticks fall, the value
// scale and its numbers, and the graph said in words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "history/history_text.h"

namespace qirvel {

struct GraphPoint {
    std::int64_t time = 0;  // seconds since the epoch
    double value = 0;

    bool operator==(const GraphPoint&) const = default;
};

using GraphLine = std::vector<GraphPoint>;

// Which figure of the buckets, the factor to its unit (0.1 for tenths of a dB), and the same
// figure in a single reading.
struct GraphFigure {
    ValueRange LineRanges::*range;
    double scale = 1.0;
    std::optional<std::int32_t> LineValues::*value = nullptr;
};

// The spacing of the readings the buckets hold: the median of the steps between them, so that
// the interval they were recorded at counts, not the one set now (another process may have
// recorded them, or the setting changed since). The configured interval while there are no two
// readings to go by.
std::int64_t readingSpacing(const std::vector<SampleBucket>& buckets, std::int64_t configuredInterval);

// Two readings further apart than this are not joined: one late or missed reading is bridged,
// more is a stretch without readings.
std::int64_t joinLimit(std::int64_t spacing);

// One line per stretch without a gap, going through each bucket's lowest and highest value at
// the middle of its samples (alternately down-up and up-down, so that a band of noise reads as
// a band and not as a saw). A bucket without the figure, or more than joinSeconds between the
// samples of two neighbouring buckets, ends a line. Past maxLines the last line bridges the
// remaining gaps, so that a long broken history still costs a bounded number of lines.
std::vector<GraphLine> graphLines(const std::vector<SampleBucket>& buckets, GraphFigure figure,
                                  std::int64_t joinSeconds, int maxLines = 64);

// A line that stands at one moment (a reading with no neighbour close enough): a painter draws it
// as a point, since a line through one moment has no length to show.
bool standsAlone(const GraphLine& line);

// Why a stretch of the range has no figures: nothing was recording (the computer was off, the
// recording switched off), or readings were taken and the modem gave none.
enum class GapKind { NotRecording, ModemSilent };

struct GraphGap {
    std::int64_t from = 0;
    std::int64_t to = 0;
    GapKind kind = GapKind::NotRecording;

    bool operator==(const GraphGap&) const = default;
};

// The stretches of range without figures, in time order. Nothing recorded: before the first
// reading, between two readings more than joinSeconds apart, after the last. Modem silent: from
// the first of a run of buckets where at least half the readings got no answer to the next
// reading joined to it (one spacing past the last when none is). No gaps at all when the buckets are empty: that is
// "no data", not a gap.
std::vector<GraphGap> graphGaps(const std::vector<SampleBucket>& buckets, TimeRange range, std::int64_t joinSeconds,
                                std::int64_t spacing);

// The gaps as a graph of `columns` pixels over range draws them: each at least minColumns wide
// about its middle (a two-hour silence in a month is a pixel or two, too thin to see its
// hatching), within the range.
std::vector<GraphGap> visibleGaps(const std::vector<GraphGap>& gaps, TimeRange range, int columns, int minColumns);

// A mark on the time axis: a whole minute, hour, midnight, day or month of local time.
struct TimeTick {
    std::int64_t time = 0;
    std::string label;  // "14:00"; "07.03" at a midnight or for a day; "03.2024" for a month

    bool operator==(const TimeTick&) const = default;
};

// At most maxTicks ticks inside the range, at the shortest whole step that keeps to it (1, 5,
// 10, 15, 30 minutes; 1, 2, 3, 6, 12 hours; 1, 2, 7 days; 1, 3, 6 months; years).
std::vector<TimeTick> timeTicks(TimeRange range, const UtcOffsetAt& utcOffsetAt, int maxTicks);

// A value axis from low to high in equal steps of 1, 2, 2.5 or 5 times a power of ten, no more
// than maxTicks of them, with the decimals its numbers need.
struct ValueScale {
    double low = 0;
    double high = 1;
    double step = 1;
    int decimals = 0;

    bool operator==(const ValueScale&) const = default;
};

// Covers [low, high] with a little room either side; a flat figure gets room around it.
ValueScale valueScale(double low, double high, int maxTicks);

// The numbers of the scale's ticks, lowest first.
std::vector<double> scaleTicks(const ValueScale& scale);

// A number of an axis: a dot before the decimals and no grouping whatever the locale, so that it
// stays as short as it can be ("12000", "6.5", "-0.5").
std::string axisNumber(double value, int decimals);

// Last, lowest and highest of one figure over the range.
struct FigureSummary {
    std::optional<double> last;
    std::optional<double> low;
    std::optional<double> high;

    bool operator==(const FigureSummary&) const = default;
};

// lastReading: the range's newest reading the modem answered, if any.
FigureSummary summarizeFigure(const std::vector<SampleBucket>& buckets, GraphFigure figure,
                              const std::optional<LineValues>& lastReading);

struct CurveSummary {
    std::string name;  // "приём"
    FigureSummary figure;
};

// The graph in one sentence for a screen reader and the PNG: "Скорость, кбит/с: приём — последнее
// 8128, минимум 6144, максимум 8128; передача — …; событий: 2".
std::string graphSummary(const std::string& title, const std::string& unit, const std::vector<CurveSummary>& curves,
                         int decimals, int events);

// The range the whole history is drawn over: from the first sample to now, or to just after the
// last one when that is later; the hour up to now while there is none. Within kTimeLimit, so
// that its span and every share of it stay in 64 bits whatever times the file holds.
TimeRange wholeHistoryRange(std::optional<TimeRange> extent, std::int64_t now);

}  // namespace qirvel
