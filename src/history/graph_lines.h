// SPDX-License-Identifier: GPL-3.0-or-later
// The buckets of a range as the lines a graph draws: each bucket from its lowest to its highest
// value, broken where the line was not recorded.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "history/history_store.h"

namespace qirvel {

struct GraphPoint {
    std::int64_t time = 0;  // seconds since the epoch
    double value = 0;

    bool operator==(const GraphPoint&) const = default;
};

using GraphLine = std::vector<GraphPoint>;

// Which figure of the buckets, and the factor to its unit (0.1 for tenths of a dB).
struct GraphFigure {
    ValueRange LineRanges::*range;
    double scale = 1.0;
};

// One line per stretch without a gap, going through each bucket's lowest and highest value at
// the middle of its samples (alternately down-up and up-down, so that a band of noise reads as
// a band and not as a saw). A bucket without the figure, or more than gapSeconds between the
// samples of two neighbouring buckets, ends a line. Past maxLines the last line bridges the
// remaining gaps, so that a long broken history still costs a bounded number of lines.
std::vector<GraphLine> graphLines(const std::vector<SampleBucket>& buckets, GraphFigure figure, std::int64_t gapSeconds,
                                  int maxLines = 64);

// The range the whole history is drawn over: from the first sample to now, or to just after the
// last one when that is later; the hour up to now while there is none. Within kTimeLimit, so
// that its span and every share of it stay in 64 bits whatever times the file holds.
TimeRange wholeHistoryRange(std::optional<TimeRange> extent, std::int64_t now);

}  // namespace qirvel
