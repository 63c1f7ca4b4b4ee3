// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of a history graph over a recorded week: readings joined by the interval they were
// taken at, a lone reading kept as a point, a night with the computer off told apart from a modem
// that did not answer in every range; time ticks on whole hours and days; axis numbers that keep
// short in any locale; the graph said in words.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adapters/sqlite/sqlite_history_store.h"
#include "history/graph_lines.h"
#include "recorded_week.h"
#include "temp_dir.h"

namespace qirvel {
namespace {

using testing::TempDir;

using namespace testing::week;

UtcOffsetAt moscow() {
    return [](std::int64_t) { return kMoscow; };
}

const GraphFigure kRate{&LineRanges::rateDownKbps, 1.0, &LineValues::rateDownKbps};

class RecordedWeek : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        store_ = SqliteHistoryStore::open(dir_.file("history.sqlite"), &error);
        ASSERT_TRUE(store_) << error;
        ASSERT_TRUE(store_->recordMany(samples(), {}));
    }

    struct Drawn {
        std::vector<GraphLine> lines;
        std::vector<GraphGap> gaps;
    };

    Drawn draw(TimeRange range, int columns, std::int64_t configuredInterval = kInterval) {
        const auto buckets = store_->buckets(range, columns);
        EXPECT_TRUE(buckets) << store_->lastError();
        const std::int64_t spacing = readingSpacing(*buckets, configuredInterval);
        const std::int64_t join = joinLimit(spacing);
        return {graphLines(*buckets, kRate, join), graphGaps(*buckets, range, join, spacing)};
    }

    static const GraphGap* gapAt(const std::vector<GraphGap>& gaps, std::int64_t time) {
        const auto found = std::find_if(gaps.begin(), gaps.end(),
                                        [&](const GraphGap& gap) { return gap.from <= time && time < gap.to; });
        return found == gaps.end() ? nullptr : &*found;
    }

    TempDir dir_;
    std::unique_ptr<SqliteHistoryStore> store_;
};

struct View {
    const char* name;
    TimeRange range;
    int columns;
    // Where buckets are wider than the interval, one at each end of the silence also holds
    // answered readings: only its middle is sure to read as silent.
    enum { None, Middle, Whole } silence;
};

void PrintTo(const View& view, std::ostream* out) { *out << view.name; }

class EveryRange : public RecordedWeek, public ::testing::WithParamInterface<View> {};

TEST_P(EveryRange, ShowsTheNightTheLoneReadingAndTheSilenceApart) {
    const View& view = GetParam();
    const Drawn drawn = draw(view.range, view.columns);

    for (const std::int64_t time : {at(2, 23), at(3, 1), at(3, 4), at(3, 6)}) {
        const GraphGap* gap = gapAt(drawn.gaps, time);
        ASSERT_NE(gap, nullptr) << "at " << isoTime(time, kMoscow);
        EXPECT_EQ(gap->kind, GapKind::NotRecording) << "at " << isoTime(time, kMoscow);
    }
    // The lone reading is a point of its own, however wide the buckets are.
    const auto lone = std::find_if(drawn.lines.begin(), drawn.lines.end(), [](const GraphLine& line) {
        return line.front().time >= at(3, 0) && line.front().time < at(3, 3);
    });
    ASSERT_NE(lone, drawn.lines.end());
    EXPECT_TRUE(standsAlone(*lone));

    // A day of readings 15 minutes apart is one line, not a row of dots.
    const auto daytime = std::find_if(drawn.lines.begin(), drawn.lines.end(), [](const GraphLine& line) {
        return line.front().time <= at(3, 8) && line.back().time >= at(3, 11);
    });
    EXPECT_NE(daytime, drawn.lines.end());
    EXPECT_EQ(gapAt(drawn.gaps, at(3, 9)), nullptr);

    if (view.silence != View::None) {
        std::vector<std::int64_t> times{at(4, 11)};
        if (view.silence == View::Whole) times = {kSilentFrom, at(4, 11), kSilentTo - 1};
        for (const std::int64_t time : times) {
            const GraphGap* gap = gapAt(drawn.gaps, time);
            std::string gaps;
            for (const GraphGap& each : drawn.gaps)
                gaps += isoTime(each.from, kMoscow) + ".." + isoTime(each.to, kMoscow) + " ";
            ASSERT_NE(gap, nullptr) << "at " << isoTime(time, kMoscow) << " in " << gaps;
            EXPECT_EQ(gap->kind, GapKind::ModemSilent) << "at " << isoTime(time, kMoscow);
        }
        EXPECT_EQ(gapAt(drawn.gaps, at(4, 13)), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, EveryRange,
    ::testing::Values(View{"day", {at(3, 12) + 1 - kDay, at(3, 12) + 1}, 900, View::None},
                      View{"week", {at(7, 0) + 1 - 7 * kDay, at(7, 0) + 1}, 900, View::Whole},
                      View{"week_narrow", {at(7, 0) + 1 - 7 * kDay, at(7, 0) + 1}, 300, View::Middle},
                      View{"month", {at(7, 0) + 1 - 30 * kDay, at(7, 0) + 1}, 900, View::Middle},
                      View{"month730", {at(7, 0) + 1 - 30 * kDay, at(7, 0) + 1}, 730, View::Middle},
                      View{"month640", {at(7, 0) + 1 - 30 * kDay, at(7, 0) + 1}, 640, View::Middle},
                      View{"month_hourly", {at(7, 0) + 1 - 30 * kDay, at(7, 0) + 1}, 300, View::Whole},
                      View{"all", wholeHistoryRange(TimeRange{kMonday, at(7, 0) - kInterval + 1}, at(7, 0)), 900,
                           View::Whole}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordedWeek, JoinsByTheIntervalTheReadingsWereTakenAtNotTheOneSetNow) {
    // The window may be set to a minute while the monitor recorded every 15 minutes.
    const TimeRange day{at(3, 12) + 1 - kDay, at(3, 12) + 1};
    const Drawn drawn = draw(day, 900, kMinute);
    EXPECT_EQ(gapAt(drawn.gaps, at(3, 9)), nullptr);
    EXPECT_LE(drawn.lines.size(), 3u);  // the evening, the lone reading, the morning
}

TEST_F(RecordedWeek, BeforeTheFirstReadingNothingWasRecording) {
    const Drawn drawn = draw({kMonday - kDay, kMonday + kHour}, 900);
    ASSERT_FALSE(drawn.gaps.empty());
    EXPECT_EQ(drawn.gaps.front(), (GraphGap{kMonday - kDay, kMonday, GapKind::NotRecording}));
}

TEST(GraphGaps, NoneWithoutReadings) { EXPECT_TRUE(graphGaps({}, {0, kDay}, kHour, kInterval).empty()); }

TEST(GraphGaps, ASilenceThatRunsIntoTheNightEndsOneSpacingAfterItsLastReading) {
    SampleBucket silent{0, 100, 1000, 1000, 1, 0, {}};
    SampleBucket later{5000, 5100, 5000, 5000, 1, 1, {}};
    const auto gaps = graphGaps({silent, later}, {1000, 5001}, 300, 100);
    EXPECT_EQ(gaps, (std::vector<GraphGap>{{1000, 1100, GapKind::ModemSilent}, {1100, 5000, GapKind::NotRecording}}));
}

TEST(VisibleGaps, ANarrowGapGrowsAboutItsMiddleWithinTheRange) {
    const TimeRange month{0, 30 * kDay};
    const std::vector<GraphGap> gaps{{10 * kDay, 10 * kDay + 2 * kHour, GapKind::ModemSilent},
                                     {0, kHour, GapKind::NotRecording},
                                     {kDay, 5 * kDay, GapKind::NotRecording}};
    const auto shown = visibleGaps(gaps, month, 720, 4);  // an hour a column
    EXPECT_EQ(shown, (std::vector<GraphGap>{{10 * kDay - kHour, 10 * kDay + 3 * kHour, GapKind::ModemSilent},
                                            {0, 4 * kHour, GapKind::NotRecording},
                                            {kDay, 5 * kDay, GapKind::NotRecording}}));
}

struct TickCase {
    const char* name;
    TimeRange range;
    int maxTicks;
    std::vector<std::string> labels;
    std::int64_t first;
};

class TimeTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(TimeTicks, FallOnWholeHoursMidnightsAndDays) {
    const auto ticks = timeTicks(GetParam().range, moscow(), GetParam().maxTicks);
    std::vector<std::string> labels;
    for (const TimeTick& tick : ticks) labels.push_back(tick.label);
    EXPECT_EQ(labels, GetParam().labels);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front().time, GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, TimeTicks,
    ::testing::Values(TickCase{"an_hour_from_an_odd_minute",
                               {at(0, 9, 7), at(0, 10, 7)},
                               6,
                               {"09:10", "09:20", "09:30", "09:40", "09:50", "10:00"},
                               at(0, 9, 10)},
                      TickCase{"a_day_from_an_odd_time",
                               {at(0, 13, 41), at(1, 13, 41)},
                               8,
                               {"15:00", "18:00", "21:00", "05.03", "03:00", "06:00", "09:00", "12:00"},
                               at(0, 15)},
                      TickCase{"a_week",
                               {at(0, 10), at(7, 10)},
                               8,
                               {"05.03", "06.03", "07.03", "08.03", "09.03", "10.03", "11.03"},
                               at(1, 0)},
                      TickCase{"a_month", {at(0, 10), at(30, 10)}, 8, {"11.03", "18.03", "25.03", "01.04"}, at(7, 0)},
                      TickCase{"two_years",
                               {at(0, 0), at(730, 0)},
                               9,
                               {"04.2024", "07.2024", "10.2024", "01.2025", "04.2025", "07.2025", "10.2025", "01.2026"},
                               1711918800}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeTicks, StayWithinTheirNumberOverTheWholeTimeLimit) {
    const auto ticks = timeTicks({-kTimeLimit, kTimeLimit}, moscow(), 6);
    EXPECT_LE(ticks.size(), 6u);
    EXPECT_TRUE(timeTicks({100, 100}, moscow(), 6).empty());
}

struct ScaleCase {
    const char* name;
    double low;
    double high;
    std::vector<std::string> labels;
};

class ValueScales : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ValueScales, HaveRoundShortNumbers) {
    const ValueScale scale = valueScale(GetParam().low, GetParam().high, 6);
    std::vector<std::string> labels;
    for (const double tick : scaleTicks(scale)) labels.push_back(axisNumber(tick, scale.decimals));
    EXPECT_EQ(labels, GetParam().labels);
    EXPECT_LE(scale.low, GetParam().low);
    EXPECT_GE(scale.high, GetParam().high);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ValueScales,
    ::testing::Values(ScaleCase{"rates_in_thousands", 6144, 24000, {"5000", "10000", "15000", "20000", "25000"}},
                      ScaleCase{"a_flat_rate", 8128, 8128, {"7600", "7800", "8000", "8200", "8400", "8600"}},
                      ScaleCase{"margins_in_tenths", 5.5, 7.2, {"5.0", "5.5", "6.0", "6.5", "7.0", "7.5"}},
                      ScaleCase{"a_negative_margin", -1.5, 2, {"-2", "-1", "0", "1", "2", "3"}},
                      ScaleCase{"from_zero_never_below", 0, 30, {"0", "10", "20", "30", "40"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AxisNumber, HasADotAndNoGrouping) {
    EXPECT_EQ(axisNumber(12000, 0), "12000");
    EXPECT_EQ(axisNumber(-0.04, 1), "0.0");
    EXPECT_EQ(axisNumber(-0.5, 1), "-0.5");
    EXPECT_EQ(axisNumber(2.25, 2), "2.25");
}

TEST(GraphSummary, SaysLastLowestHighestAndEvents) {
    LineRanges low;
    low.rateDownKbps = {6144, 6144};
    LineRanges high;
    high.rateDownKbps = {7000, 8128};
    const std::vector<SampleBucket> buckets{{0, 60, 0, 0, 1, 1, low}, {60, 120, 60, 90, 2, 2, high}};
    LineValues last;
    last.rateDownKbps = 7000;
    const FigureSummary down = summarizeFigure(buckets, kRate, last);
    EXPECT_EQ(down, (FigureSummary{7000, 6144, 8128}));
    const FigureSummary up = summarizeFigure(buckets, {&LineRanges::rateUpKbps, 1.0, &LineValues::rateUpKbps}, last);
    EXPECT_EQ(graphSummary("Скорость", "кбит/с", {{"приём", down}, {"передача", up}}, 0, 2),
              "Скорость, кбит/с: приём — последнее 7000, минимум 6144, максимум 8128; передача — нет данных; "
              "событий: 2");
    EXPECT_EQ(graphSummary("Затухание", "дБ", {{"приём", {}}}, 1, 0),
              "Затухание, дБ: нет данных за период; событий: 0");
}

}  // namespace
}  // namespace qirvel
