// SPDX-License-Identifier: GPL-3.0-or-later
// Events from consecutive samples: each case is a short history and the events it must give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history_text.h"
#include "history/line_events.h"
#include "history/tray_text.h"

namespace qirvel {
namespace {

using std::nullopt;

LineSample line(std::int64_t time, std::optional<std::int64_t> uptime, std::optional<std::int32_t> down,
                std::optional<std::int32_t> up, std::optional<std::int32_t> marginDown,
                std::optional<std::int32_t> marginUp = 150) {
    LineSample sample;
    sample.time = time;
    sample.line.uptimeSeconds = uptime;
    sample.line.rateDownKbps = down;
    sample.line.rateUpKbps = up;
    sample.line.marginDownTenths = marginDown;
    sample.line.marginUpTenths = marginUp;
    sample.line.modulation = "ADSL2+";
    return sample;
}

LineSample ok(std::int64_t time, std::int64_t uptime, std::int32_t margin = 124) {
    return line(time, uptime, 8128, 1023, margin);
}

LineSample silent(std::int64_t time) { return {time, ModemAnswer::NoAnswer, {}}; }
LineSample refused(std::int64_t time) { return {time, ModemAnswer::Refused, {}}; }

LineEvent plain(std::int64_t time, EventKind kind) { return {time, kind, nullopt, nullopt, nullopt, nullopt}; }

struct HistoryCase {
    const char* name;
    std::vector<LineSample> samples;
    std::vector<LineEvent> expected;
};

void PrintTo(const HistoryCase& c, std::ostream* out) { *out << c.name; }

std::vector<LineEvent> allEvents(const std::vector<LineSample>& samples, const EventRules& rules = {}) {
    EventMemory memory;
    std::vector<LineEvent> events;
    for (const auto& sample : samples) {
        auto detection = detectEvents(memory, sample, rules);
        events.insert(events.end(), detection.events.begin(), detection.events.end());
        memory = detection.memory;
    }
    return events;
}

class DetectEvents : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(DetectEvents, GivesTheEventsOfTheHistory) {
    const auto events = allEvents(GetParam().samples);
    ASSERT_EQ(events.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i], GetParam().expected[i]) << i << ": " << eventText(events[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Histories, DetectEvents,
    ::testing::Values(
        HistoryCase{"steady_line", {ok(0, 1000), ok(60, 1060), ok(120, 1120)}, {}},
        HistoryCase{"uptime_went_down", {ok(0, 1000), ok(60, 30)}, {{60, EventKind::Resync, 8128, 8128, 1023, 1023}}},
        HistoryCase{"same_uptime_is_no_resync", {ok(0, 1000), ok(60, 1000)}, {}},
        HistoryCase{"rate_changed_without_uptime",
                    {line(0, nullopt, 8128, 1023, 124), line(60, nullopt, 6144, 1023, 124)},
                    {{60, EventKind::Resync, 8128, 6144, 1023, 1023}}},
        HistoryCase{"upstream_rate_changed",
                    {ok(0, 1000), line(60, 1060, 8128, 640, 124)},
                    {{60, EventKind::Resync, 8128, 8128, 1023, 640}}},
        HistoryCase{
            "a_missing_rate_is_no_change", {ok(0, 1000), line(60, 1060, nullopt, nullopt, 124), ok(120, 1120)}, {}},
        // The garbled sample in between keeps the last uptime known, so the drop still shows.
        HistoryCase{"resync_behind_a_garbled_sample",
                    {ok(0, 5000), line(60, nullopt, nullopt, nullopt, nullopt), ok(120, 50)},
                    {{120, EventKind::Resync, 8128, 8128, 1023, 1023}}},
        HistoryCase{"reboot_behind_silence",
                    {ok(0, 5000), silent(60), silent(120), line(180, 40, 7904, 1023, 124)},
                    {plain(60, EventKind::ModemSilent),
                     plain(180, EventKind::ModemBack),
                     {180, EventKind::Resync, 8128, 7904, 1023, 1023}}},
        HistoryCase{"margin_drop_and_back",
                    {ok(0, 100, 124), ok(60, 160, 35), ok(120, 220, 40), ok(180, 280, 124)},
                    {{60, EventKind::MarginLow, 124, 35, nullopt, nullopt},
                     {180, EventKind::MarginRecovered, 40, 124, nullopt, nullopt}}},
        HistoryCase{"exactly_the_threshold_is_not_low",
                    {ok(0, 100, 60), ok(60, 160, 59)},
                    {{60, EventKind::MarginLow, 60, 59, nullopt, nullopt}}},
        // Wandering around 6 dB: back only at 6.5, so the noise gives one drop, not a flood.
        HistoryCase{
            "hysteresis",
            {ok(0, 100, 62), ok(60, 160, 58), ok(120, 220, 61), ok(180, 280, 59), ok(240, 340, 64), ok(300, 400, 65)},
            {{60, EventKind::MarginLow, 62, 58, nullopt, nullopt},
             {300, EventKind::MarginRecovered, 64, 65, nullopt, nullopt}}},
        HistoryCase{
            "low_from_the_first_sample", {ok(0, 100, 30)}, {{0, EventKind::MarginLow, nullopt, 30, nullopt, nullopt}}},
        HistoryCase{"upstream_margin_alone",
                    {line(0, 100, 8128, 1023, 124, 150), line(60, 160, 8128, 1023, 124, 20)},
                    {{60, EventKind::MarginLow, nullopt, nullopt, 150, 20}}},
        HistoryCase{"both_margins_in_one_event",
                    {line(0, 100, 8128, 1023, 124, 150), line(60, 160, 8128, 1023, 10, 20)},
                    {{60, EventKind::MarginLow, 124, 10, 150, 20}}},
        HistoryCase{"a_missing_margin_is_neither_low_nor_back",
                    {ok(0, 100, 30), line(60, 160, 8128, 1023, nullopt), ok(120, 220, 30)},
                    {{0, EventKind::MarginLow, nullopt, 30, nullopt, nullopt}}},
        HistoryCase{"silent_from_the_first_sample",
                    {silent(0), ok(60, 100)},
                    {plain(0, EventKind::ModemSilent), plain(60, EventKind::ModemBack)}},
        HistoryCase{"long_silence_is_one_event",
                    {ok(0, 100), silent(60), silent(120), silent(180)},
                    {plain(60, EventKind::ModemSilent)}},
        HistoryCase{"wrong_password_and_fixed",
                    {ok(0, 100), refused(60), refused(120), ok(180, 280)},
                    {plain(60, EventKind::PasswordRefused), plain(180, EventKind::PasswordAccepted)}},
        // Silence between two refusals says nothing about the password: one refusal only.
        HistoryCase{"refused_silent_refused",
                    {refused(0), silent(60), refused(120)},
                    {plain(0, EventKind::PasswordRefused), plain(60, EventKind::ModemSilent),
                     plain(120, EventKind::ModemBack)}},
        HistoryCase{"silent_then_refused",
                    {ok(0, 100), silent(60), refused(120)},
                    {plain(60, EventKind::ModemSilent), plain(120, EventKind::ModemBack),
                     plain(120, EventKind::PasswordRefused)}},
        // A refusal carries no line figures: the uptime after it is compared with the one before.
        HistoryCase{"resync_behind_a_refusal",
                    {ok(0, 5000), refused(60), ok(120, 10)},
                    {plain(60, EventKind::PasswordRefused),
                     plain(120, EventKind::PasswordAccepted),
                     {120, EventKind::Resync, 8128, 8128, 1023, 1023}}}));

TEST(DetectEvents, ThresholdAndHysteresisAreRules) {
    const EventRules strict{100, 0};
    const auto events = allEvents({ok(0, 100, 124), ok(60, 160, 99), ok(120, 220, 100)}, strict);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, EventKind::MarginLow);
    EXPECT_EQ(events[1].kind, EventKind::MarginRecovered);
}

// A recorder that starts again replays the stored tail: the next sample continues the history
// as if it had never stopped.
TEST(ReplayEvents, ContinuesWhereTheStoredHistoryEnds) {
    const std::vector<LineSample> stored = {ok(0, 5000, 124), ok(60, 5060, 40), silent(120)};
    const EventMemory memory = replayEvents(stored);
    EXPECT_TRUE(memory.modemSilent);
    EXPECT_TRUE(memory.marginDownLow);
    const auto next = detectEvents(memory, ok(180, 20, 40)).events;
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0], plain(180, EventKind::ModemBack));
    EXPECT_EQ(next[1], (LineEvent{180, EventKind::Resync, 8128, 8128, 1023, 1023}));
}

struct TextCase {
    LineEvent event;
    const char* expected;
};

class EventTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(EventTexts, SayWhatHappenedInRussian) { EXPECT_EQ(eventText(GetParam().event), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Kinds, EventTexts,
    ::testing::Values(TextCase{{0, EventKind::Resync, 8128, 6144, 1023, 640},
                               "Ресинхронизация линии: приём 8128 → 6144 кбит/с, передача 1023 → 640 кбит/с"},
                      TextCase{{0, EventKind::Resync, 8128, 8128, 1023, 1023},
                               "Ресинхронизация линии: приём 8128 кбит/с, передача 1023 кбит/с"},
                      TextCase{{0, EventKind::Resync, nullopt, 6144, nullopt, nullopt},
                               "Ресинхронизация линии: приём 6144 кбит/с, передача ? кбит/с"},
                      TextCase{{0, EventKind::MarginLow, 124, 35, nullopt, nullopt},
                               "Запас сигнал/шум ниже 6.0 дБ: приём 3.5 дБ (было 12.4)"},
                      TextCase{{0, EventKind::MarginRecovered, nullopt, nullopt, 40, 150},
                               "Запас сигнал/шум снова выше 6.0 дБ: передача 15.0 дБ (было 4.0)"},
                      TextCase{{0, EventKind::MarginLow, nullopt, -5, nullopt, 20},
                               "Запас сигнал/шум ниже 6.0 дБ: приём -0.5 дБ, передача 2.0 дБ"},
                      TextCase{plain(0, EventKind::ModemSilent), "Модем не отвечает"},
                      TextCase{plain(0, EventKind::ModemBack), "Модем снова отвечает"},
                      TextCase{plain(0, EventKind::PasswordRefused), "Модем не принял пароль администратора"},
                      TextCase{plain(0, EventKind::PasswordAccepted), "Модем снова принимает пароль администратора"}));

// The tray pops up a notice for a resync, a margin drop and a silent modem, and for nothing that
// is good news or only about the password; a resync is over when seen, the other two are not.
TEST(TrayNotices, OnlyForWhatTheSubscriberWantsToHearOfAtOnce) {
    const std::vector<LineEvent> events = {plain(0, EventKind::ModemBack),
                                           {0, EventKind::Resync, 8128, 6144, 1023, 640},
                                           plain(0, EventKind::PasswordRefused),
                                           {0, EventKind::MarginLow, 124, 35, nullopt, nullopt},
                                           {0, EventKind::MarginRecovered, nullopt, nullopt, 40, 150},
                                           plain(0, EventKind::PasswordAccepted),
                                           plain(0, EventKind::ModemSilent)};
    EXPECT_EQ(trayNotices(events),
              (std::vector<TrayNotice>{
                  {"QIRVEL — линия", "Ресинхронизация линии: приём 8128 → 6144 кбит/с, передача 1023 → 640 кбит/с",
                   NoticeLevel::Information},
                  {"QIRVEL — линия", "Запас сигнал/шум ниже 6.0 дБ: приём 3.5 дБ (было 12.4)", NoticeLevel::Warning},
                  {"QIRVEL — линия", "Модем не отвечает", NoticeLevel::Warning}}));
    EXPECT_TRUE(trayNotices({}).empty());
}

struct RecordingCase {
    const char* name;
    bool recording;
    std::optional<LineSample> lastSample;
    const char* expected;
};

void PrintTo(const RecordingCase& c, std::ostream* out) { *out << c.name; }

class RecordingTooltip : public ::testing::TestWithParam<RecordingCase> {};

TEST_P(RecordingTooltip, ShowsTheLastSampleOnlyWhileRecording) {
    EXPECT_EQ(recordingTooltip(GetParam().recording, GetParam().lastSample), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, RecordingTooltip,
    ::testing::Values(
        RecordingCase{"OnWithoutASample", true, nullopt, "QIRVEL — история линии записывается"},
        RecordingCase{"OnWithASample", true, ok(0, 60),
                      "QIRVEL — история линии\nСкорость: 8128 / 1023 кбит/с\nСигнал/Шум: 12.4 / 15.0 дБ"},
        RecordingCase{"OnWithASilentModem", true, silent(0), "QIRVEL — история линии\nМодем не отвечает"},
        RecordingCase{"OffWithoutASample", false, nullopt, "QIRVEL — история линии не записывается"},
        RecordingCase{"OffWithASample", false, ok(0, 60), "QIRVEL — история линии не записывается"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qirvel
