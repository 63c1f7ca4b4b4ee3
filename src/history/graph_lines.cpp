// SPDX-License-Identifier: GPL-3.0-or-later
// The buckets of a range as the lines a graph draws.
#include "history/graph_lines.h"

#include <algorithm>

namespace qirvel {

std::vector<GraphLine> graphLines(const std::vector<SampleBucket>& buckets, GraphFigure figure, std::int64_t gapSeconds,
                                  int maxLines) {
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
        if (previous != nullptr && bucket.firstTime - previous->lastTime > gapSeconds) broken = true;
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

TimeRange wholeHistoryRange(std::optional<TimeRange> extent, std::int64_t now) {
    constexpr std::int64_t kHour = 3600;
    const auto within = [](std::int64_t time) { return std::clamp(time, -kTimeLimit, kTimeLimit); };
    const std::int64_t end = within(now) + 1;
    if (!extent || extent->to <= extent->from) return {end - kHour, end};
    const std::int64_t from = within(extent->from);
    return {from, std::max({within(extent->to), end, from + 1})};
}

}  // namespace qirvel
