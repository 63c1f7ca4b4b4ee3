// SPDX-License-Identifier: GPL-3.0-or-later
// The history's pieces against zxdsl-sim: each model's line page read at its cells and turned
// into numbers, and a simulated day (no real waiting) whose resyncs, margin drop and silence
// come out as events, in the CSV and in the support report.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "history/history_export.h"
#include "history/line_events.h"
#include "modem/page_reader.h"
#include "platform/sqlite/sqlite_history_store.h"
#include "processes.h"

namespace qirvel {
namespace {

using std::nullopt;
using testing::SimProcess;

struct Cell {
    int cell;
    int row;
    int pairedCell = -1;
};

// Where the line report reads each model's figures.
struct LineLayout {
    const char* model;
    const char* page;
    Cell uptime, modulation, speed, signalNoise, attenuation;
};

const LineLayout kLayouts[] = {
    {"ZXDSL 531BII", "/infodsl.html", {1, 1}, {1, 0}, {1, 2, 3}, {1, 4}, {3, 4}},
    {"ZXDSL 831AII", "/statsadsl.html", {1, 1}, {1, 0}, {1, 2, 3}, {1, 4}, {3, 4}},
    {"ZXDSL 831C", "/infodsl.html", {3, 1}, {1, 0}, {1, 4, 2}, {1, 6, 2}, {1, 7, 2}},
    {"ZXDSL 831", "/infodsl.htm", {3, 1}, {1, 0}, {1, 4, 2}, {1, 6, 2}, {1, 7, 2}},
    {"ZXDSL 831CII", "/statsadsl.html", {3, 1}, {1, 0}, {1, 11, 2}, {1, 7, 2}, {1, 8, 2}},
};

// The modem's answer to one GET: the status (0 when nothing came) and the page.
struct Answer {
    int status = 0;
    std::string body;
};

Answer fetchPage(const SimProcess& sim, const std::string& path) {
    httplib::Client client("127.0.0.1", sim.port());
    client.set_connection_timeout(2);
    client.set_read_timeout(3);
    client.set_basic_auth("admin", "vusto");
    const auto result = client.Get(path.c_str());
    return result ? Answer{result->status, result->body} : Answer{};
}

std::string cellText(const PageTable& table, const Cell& cell) {
    std::string text = table.cell(cell.cell, cell.row);
    if (cell.pairedCell >= 0) text += " / " + table.cell(cell.pairedCell, cell.row);
    return text;
}

LineSample readSample(const SimProcess& sim, const LineLayout& layout, std::int64_t time) {
    const Answer answer = fetchPage(sim, layout.page);
    if (answer.status == 0) return {time, ModemAnswer::NoAnswer, {}};
    if (answer.status == 401) return {time, ModemAnswer::Refused, {}};
    PageTable table;
    scrapePage(answer.body, table);
    const LineCells cells{cellText(table, layout.uptime), cellText(table, layout.modulation),
                          cellText(table, layout.speed), cellText(table, layout.signalNoise),
                          cellText(table, layout.attenuation)};
    return {time, ModemAnswer::Answered, parseLineCells(cells)};
}

class HistorySimPages : public ::testing::TestWithParam<LineLayout> {};

TEST_P(HistorySimPages, GiveTheLinesFiguresAsNumbers) {
    const auto& layout = GetParam();
    const bool pairs = layout.signalNoise.pairedCell >= 0;
    const std::string modulation =
        std::string(layout.model) == "ZXDSL 831" || std::string(layout.model) == "ZXDSL 831C" ? "G.DMT" : "ADSL2+";
    SimProcess sim({"--model", layout.model, "--clock", "manual"});
    sim.fetch("/sim/clock?advance=93784");
    EXPECT_EQ(readSample(sim, layout, 0).line, (LineValues{8128, 1023, 124, pairs ? std::optional(150) : nullopt, 315,
                                                           pairs ? std::optional(182) : nullopt, 93784, modulation}));

    sim.fetch("/sim/line?resync=1&down=6144&up=640&snr=3.5&snr_up=4.0");
    sim.fetch("/sim/clock?advance=61");
    EXPECT_EQ(readSample(sim, layout, 0).line, (LineValues{6144, 640, 35, pairs ? std::optional(40) : nullopt, 315,
                                                           pairs ? std::optional(182) : nullopt, 61, modulation}));
}

INSTANTIATE_TEST_SUITE_P(Models, HistorySimPages, ::testing::ValuesIn(kLayouts));

// A day of minute samples of a "ZXDSL 831CII" on the simulator's clock: two resyncs (one on the
// schedule at 50000 s, one on demand), a margin drop and its recovery, ten silent minutes and a refused
// password, all recorded into SQLite and read back out.
TEST(HistorySimulatedDay, ShowsEveryResyncDropAndSilenceInEventsCsvAndReport) {
    testing::TempDir dir;
    std::string error;
    auto store = SqliteHistoryStore::open(dir.file("history.sqlite"), &error);
    ASSERT_NE(store, nullptr) << error;
    const LineLayout& layout = kLayouts[4];
    SimProcess sim(
        {"--model", layout.model, "--clock", "manual", "--resync-every", "50000", "--snr-noise", "0.5", "--seed", "9"});
    constexpr std::int64_t kMidnight = 1709931600;  // 2024-03-09T00:00:00+03:00
    EventMemory memory;
    for (int minute = 0; minute < 1440; ++minute) {
        if (minute == 300) sim.fetch("/sim/line?snr=3.0");
        if (minute == 420) sim.fetch("/sim/line?snr=12.4");
        if (minute == 900) sim.fetch("/sim/fault?kind=refuse");
        if (minute == 910) sim.fetch("/sim/fault?kind=none");
        if (minute == 1000) sim.fetch("/sim/fault?kind=unauthorized");
        if (minute == 1001) sim.fetch("/sim/fault?kind=none");
        if (minute == 1200) sim.fetch("/sim/line?resync=1&down=4096&up=512");
        const LineSample sample = readSample(sim, layout, kMidnight + minute * 60);
        auto detection = detectEvents(memory, sample);
        ASSERT_TRUE(store->record(sample, detection.events)) << store->lastError();
        memory = detection.memory;
        sim.fetch("/sim/clock?advance=60");
    }

    const TimeRange day{kMidnight, kMidnight + 86400};
    const auto events = store->events(day);
    ASSERT_TRUE(events);
    std::vector<std::pair<int, EventKind>> seen;
    for (const auto& event : *events) seen.emplace_back(static_cast<int>((event.time - kMidnight) / 60), event.kind);
    EXPECT_EQ(seen, (std::vector<std::pair<int, EventKind>>{{300, EventKind::MarginLow},
                                                            {420, EventKind::MarginRecovered},
                                                            {834, EventKind::Resync},
                                                            {900, EventKind::ModemSilent},
                                                            {910, EventKind::ModemBack},
                                                            {1000, EventKind::PasswordRefused},
                                                            {1001, EventKind::PasswordAccepted},
                                                            {1200, EventKind::Resync}}));

    const auto moscow = [](std::int64_t) { return 10800; };
    const auto samples = store->samples(day);
    ASSERT_TRUE(samples);
    ASSERT_EQ(samples->size(), 1440u);
    const std::string csv = samplesCsv(*samples, moscow);
    // The first sample after the scheduled resync at 50000 s: 40 s of uptime.
    const auto afterResync = csv.find("2024-03-09T13:54:00+03:00,да,");
    ASSERT_NE(afterResync, std::string::npos);
    EXPECT_NE(csv.substr(afterResync, csv.find("\r\n", afterResync) - afterResync).find(",40,ADSL2+"),
              std::string::npos);
    EXPECT_NE(csv.find("2024-03-09T15:00:00+03:00,нет,,,,,,,,\r\n"), std::string::npos);
    EXPECT_NE(csv.find("2024-03-09T20:00:00+03:00,да,4096,512,"), std::string::npos);
    EXPECT_NE(csv.find("2024-03-09T05:00:00+03:00,да,"), std::string::npos);

    SupportReportInput input;
    input.now = kMidnight + 86400;
    input.model = layout.model;
    input.events = *events;
    const auto days = store->dailyRanges(day, 10800);
    ASSERT_TRUE(days);
    input.days = *days;
    const std::string report = supportReport(input, moscow);
    EXPECT_NE(report.find("2024-03-09T05:00:00+03:00  Запас сигнал/шум ниже 6.0 дБ: приём "), std::string::npos)
        << report;
    EXPECT_NE(report.find("2024-03-09T13:54:00+03:00  Ресинхронизация линии"), std::string::npos) << report;
    EXPECT_NE(report.find("2024-03-09T20:00:00+03:00  Ресинхронизация линии: приём "), std::string::npos) << report;
    EXPECT_NE(report.find("→ 4096 кбит/с, передача "), std::string::npos) << report;
    EXPECT_NE(report.find("2024-03-09: опросов 1440, без ответа или с отказом 11\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace qirvel
