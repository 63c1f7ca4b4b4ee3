// SPDX-License-Identifier: GPL-3.0-or-later
// What the history window shows whichever toolkit paints it: local times as the list and the
// live values write them, the live values themselves, the ranges, and where each event's marker
// goes among the three graphs.
#include <gtest/gtest.h>

#include "adapters/sqlite/sqlite_history_store.h"
#include "history/history_view.h"
#include "temp_dir.h"

namespace qirvel {
namespace {

constexpr std::int64_t kStart = 1709251200;  // 2024-03-01T00:00:00Z
constexpr int kMoscow = 3 * 3600;

TEST(HistoryViewTimes, LocalDateAndTimeAcrossMidnightsAndZones) {
    struct Case {
        std::int64_t time;
        int offset;
        const char* seconds;
        const char* minutes;
        const char* clock;
    };
    const Case cases[] = {
        {kStart, 0, "01.03.2024 00:00:00", "01.03.2024 00:00", "00:00:00"},
        // The leap day, a second before March.
        {kStart - 1, 0, "29.02.2024 23:59:59", "29.02.2024 23:59", "23:59:59"},
        // West of UTC it is still the day before.
        {kStart, -3600, "29.02.2024 23:00:00", "29.02.2024 23:00", "23:00:00"},
        {kStart + 3 * 3600 + 5 * 60 + 7, kMoscow, "01.03.2024 06:05:07", "01.03.2024 06:05", "06:05:07"},
        // Before 1970.
        {-1, 0, "31.12.1969 23:59:59", "31.12.1969 23:59", "23:59:59"},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(dottedDateTime(item.time, item.offset), item.seconds) << item.time;
        EXPECT_EQ(dottedDateMinutes(item.time, item.offset), item.minutes) << item.time;
        EXPECT_EQ(clockTime(item.time, item.offset), item.clock) << item.time;
    }
    EXPECT_EQ(todaysFileName(kLineFileStem, ".csv", kStart, -3600), "линия-2024-02-29.csv");
}

TEST(HistoryViewTimes, TheLiveValuesSayTheSampleOrWhyThereIsNone) {
    const UtcOffsetAt moscow = [](std::int64_t) { return kMoscow; };
    LineSample answered{kStart, ModemAnswer::Answered, {}};
    answered.line.rateDownKbps = 8128;
    answered.line.rateUpKbps = 1023;
    answered.line.marginDownTenths = 124;
    answered.line.attenuationDownTenths = 315;
    answered.line.uptimeSeconds = 90061;
    LineSample noUptime = answered;
    noUptime.line.uptimeSeconds.reset();
    struct Case {
        const char* name;
        std::optional<LineSample> sample;
        bool recording;
        const char* text;
    };
    const Case cases[] = {
        {"waiting", std::nullopt, true, "Сейчас: ждём первого опроса модема"},
        {"off", std::nullopt, false, "История линии сейчас не записывается"},
        {"silent", LineSample{kStart, ModemAnswer::NoAnswer, {}}, true, "Сейчас (03:00:00): модем не отвечает"},
        {"refused", LineSample{kStart, ModemAnswer::Refused, {}}, true, "Сейчас (03:00:00): модем не принял пароль"},
        {"answered", answered, true,
         "Сейчас (03:00:00): скорость 8128 / 1023 кбит/с · сигнал/шум 12.4 дБ · затухание 31.5 дБ · линия "
         "работает 1 дн 1 ч 1 мин"},
        {"no uptime", noUptime, true,
         "Сейчас (03:00:00): скорость 8128 / 1023 кбит/с · сигнал/шум 12.4 дБ · затухание 31.5 дБ"},
    };
    for (const Case& item : cases) EXPECT_EQ(nowText(item.sample, item.recording, moscow), item.text) << item.name;
}

TEST(HistoryViewRanges, EachSpanEndsNowAndTheWholeHistoryStartsAtItsFirstSample) {
    const std::int64_t now = kStart + 10 * 86400;
    struct Case {
        HistorySpan span;
        std::int64_t from;
    };
    const Case cases[] = {{HistorySpan::Hour, now + 1 - 3600},
                          {HistorySpan::Day, now + 1 - 86400},
                          {HistorySpan::Week, now + 1 - 7 * 86400},
                          {HistorySpan::Month, now + 1 - 30 * 86400},
                          {HistorySpan::All, kStart}};
    for (const Case& item : cases) {
        const TimeRange range = spanRange(item.span, TimeRange{kStart, kStart + 600}, now);
        EXPECT_EQ(range.from, item.from) << spanName(item.span);
        EXPECT_EQ(range.to, now + 1) << spanName(item.span);
    }
}

// A resync is marked on the rate at its new rate and again on the attenuation, on the floor;
// a margin drop on the signal/noise at the margin that crossed; a silent modem nowhere.
TEST(HistoryViewGraphs, EachEventsMarkerGoesToItsGraphsAtItsValue) {
    testing::TempDir dir;
    std::string error;
    const auto store = SqliteHistoryStore::open(dir.file("history.sqlite"), &error);
    ASSERT_NE(store, nullptr) << error;
    std::vector<LineSample> samples;
    for (int minute = 0; minute < 60; ++minute) {
        LineSample sample{kStart + minute * 60, ModemAnswer::Answered, {}};
        sample.line.rateDownKbps = minute < 20 ? 8128 : 6144;
        sample.line.marginDownTenths = minute < 40 ? 124 : 35;
        sample.line.attenuationDownTenths = 315;
        samples.push_back(sample);
    }
    LineEvent resync{kStart + 20 * 60, EventKind::Resync, 8128, 6144, 1023, 1023};
    LineEvent drop{kStart + 40 * 60, EventKind::MarginLow, 124, 35, std::nullopt, std::nullopt};
    LineEvent silent{kStart + 50 * 60, EventKind::ModemSilent, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    ASSERT_TRUE(store->recordMany(samples, {resync, drop, silent}));

    const HistoryView view = readHistoryView(store.get(), {kStart, kStart + 3600}, 200, 60);
    EXPECT_EQ(view.events.size(), 3u);
    EXPECT_TRUE(view.gaps.empty());
    EXPECT_EQ(view.newestReading, kStart + 59 * 60);
    const auto marksOf = [&](int graph) {
        std::vector<std::pair<std::string, std::optional<double>>> marks;
        for (const GraphMarks& kind : view.graphs[static_cast<std::size_t>(graph)].marks)
            for (const auto& [time, value] : kind.marks) marks.emplace_back(kind.style.name, value);
        return marks;
    };
    using Marks = std::vector<std::pair<std::string, std::optional<double>>>;
    EXPECT_EQ(marksOf(0), (Marks{{"Ресинхронизация", 6144.0}}));
    EXPECT_EQ(marksOf(1), (Marks{{"Ниже порога", 3.5}}));
    EXPECT_EQ(marksOf(2), (Marks{{"Ресинхронизация", std::nullopt}}));
    EXPECT_EQ(view.graphs[1].level->value, 6.0);
    EXPECT_FALSE(view.graphs[0].level);
    EXPECT_EQ(view.graphs[0].summaries[0].figure.last, 6144.0);
}

}  // namespace
}  // namespace qirvel
