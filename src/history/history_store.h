// SPDX-License-Identifier: GPL-3.0-or-later
// Where the line history is kept, seen from the core: samples and events in, ranges out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/line_events.h"
#include "history/line_sample.h"

namespace qirvel {

// Seconds since the Unix epoch, from included to excluded.
struct TimeRange {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// The farthest a range reaches either side of the epoch (about 35 000 years): a store clamps the
// ranges it is asked for to it, and so does the window, so that the arithmetic on a range stays
// in 64 bits whatever times a file holds.
inline constexpr std::int64_t kTimeLimit = std::int64_t{1} << 40;

// The lowest and highest value in a stretch of samples; both missing when no sample had it.
struct ValueRange {
    std::optional<std::int32_t> min;
    std::optional<std::int32_t> max;

    bool operator==(const ValueRange&) const = default;
};

struct LineRanges {
    ValueRange rateDownKbps;
    ValueRange rateUpKbps;
    ValueRange marginDownTenths;
    ValueRange marginUpTenths;
    ValueRange attenuationDownTenths;
    ValueRange attenuationUpTenths;

    bool operator==(const LineRanges&) const = default;
};

// One of at most N buckets of a range, for a graph: as many buckets as pixel columns, each drawn
// from its lowest to its highest value. Buckets are equal shares of the range; where a share would
// be an hour or more they are whole hours instead, aligned to the hour (cut at the range's ends),
// so that long ranges read hourly summaries. Buckets without a sample are left out.
struct SampleBucket {
    std::int64_t from = 0;  // the part of the range it covers, [from, to)
    std::int64_t to = 0;
    std::int64_t firstTime = 0;  // of the samples in it
    std::int64_t lastTime = 0;
    std::int32_t samples = 0;
    std::int32_t answered = 0;
    LineRanges line;

    bool operator==(const SampleBucket&) const = default;
};

// One calendar day of the local time given by the caller's offset.
struct DailyRanges {
    std::int64_t dayStart = 0;  // local midnight, as seconds since the epoch
    std::int32_t samples = 0;
    std::int32_t answered = 0;
    LineRanges line;

    bool operator==(const DailyRanges&) const = default;
};

// Every query gives nullopt when the store could not answer (a disk error, a damaged file), so a
// failure never reads as "no data"; lastError() then says why.
class HistoryStore {
public:
    virtual ~HistoryStore() = default;

    // The sample and the events it brought, both or neither. A second sample of the same second
    // replaces the first. False when nothing could be written.
    virtual bool record(const LineSample& sample, const std::vector<LineEvent>& events) = 0;
    // Many at once, in one transaction: for generated or imported history.
    virtual bool recordMany(const std::vector<LineSample>& samples, const std::vector<LineEvent>& events) = 0;

    virtual std::optional<std::vector<SampleBucket>> buckets(TimeRange range, int maxBuckets) = 0;
    virtual std::optional<std::vector<LineSample>> samples(TimeRange range) = 0;
    // The newest `count` samples, oldest first.
    virtual std::optional<std::vector<LineSample>> latestSamples(int count) = 0;
    virtual std::optional<std::vector<LineEvent>> events(TimeRange range) = 0;
    // From the first sample to just after the last, [first, last + 1) (a last sample at the
    // largest time ends it there); from == to == 0 when there is none yet.
    virtual std::optional<TimeRange> extent() = 0;
    // Days [dayStart, dayStart + 86400) of local time, local = UTC + utcOffsetSeconds.
    virtual std::optional<std::vector<DailyRanges>> dailyRanges(TimeRange range, int utcOffsetSeconds) = 0;

    virtual std::string lastError() const = 0;
};

// "$XDG_DATA_HOME/qirvel/history.sqlite" for an absolute XDG_DATA_HOME, else
// "$HOME/.local/share/qirvel/history.sqlite"; empty when there is no home to put it in.
std::string historyDatabasePath();

// Why there is no history when there is no home for its file: in the log's words and in the
// window's.
inline constexpr char kNoHistoryHome[] = "there is no home directory for the history file";
inline constexpr char kNoHistoryHomeText[] = "нет домашнего каталога для файла истории";

}  // namespace qirvel
