// SPDX-License-Identifier: GPL-3.0-or-later
// zxdsl-sim's clock and its moving line: a manual clock that only tests advance, noise on the
// margin from a seed, resyncs on demand and on a schedule, a margin drop, seen over loopback.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "modem/page_reader.h"
#include "processes.h"

namespace {

using qirvel::PageTable;
using qirvel::testing::runSimulator;
using qirvel::testing::SimProcess;

std::string get(const SimProcess& sim, const std::string& path) {
    httplib::Client client("127.0.0.1", sim.port());
    client.set_connection_timeout(2);
    client.set_read_timeout(3);
    client.set_basic_auth("admin", "vusto");
    const auto result = client.Get(path.c_str());
    EXPECT_TRUE(result) << path;
    return result ? result->body : std::string();
}

int controlStatus(const SimProcess& sim, const std::string& path) {
    httplib::Client client("127.0.0.1", sim.port());
    client.set_connection_timeout(2);
    client.set_read_timeout(3);
    const auto result = client.Get(path.c_str());
    return result ? result->status : 0;
}

PageTable scraped(const std::string& page) {
    PageTable table;
    qirvel::scrapePage(page, table);
    return table;
}

// A number of the simulator's one-line JSON answers.
std::string jsonField(const std::string& json, const std::string& key) {
    std::smatch match;
    if (!std::regex_search(json, match, std::regex("\"" + key + "\":(-?[0-9.]+)"))) return "(absent)";
    return match[1];
}

void advance(const SimProcess& sim, const std::string& seconds) {
    ASSERT_EQ(controlStatus(sim, "/sim/clock?advance=" + seconds), 200) << seconds;
}

struct CellPlace {
    int cell;
    int row;
};

// Where each model's line page keeps the figures; the pairs' second cells are -1 where the
// model gives a single value.
struct LineLayout {
    const char* model;
    const char* path;
    CellPlace uptime;
    CellPlace rateDown, rateUp;
    CellPlace snrDown, snrUp;
};

const LineLayout kLayouts[] = {
    {"ZXDSL 531BII", "/infodsl.html", {1, 1}, {1, 2}, {3, 2}, {1, 4}, {-1, -1}},
    {"ZXDSL 831AII", "/statsadsl.html", {1, 1}, {1, 2}, {3, 2}, {1, 4}, {-1, -1}},
    {"ZXDSL 831C", "/infodsl.html", {3, 1}, {1, 4}, {2, 4}, {1, 6}, {2, 6}},
    {"ZXDSL 831", "/infodsl.htm", {3, 1}, {1, 4}, {2, 4}, {1, 6}, {2, 6}},
    {"ZXDSL 831CII", "/statsadsl.html", {3, 1}, {1, 11}, {2, 11}, {1, 7}, {2, 7}},
};

class SimManualClock : public ::testing::TestWithParam<LineLayout> {};

TEST_P(SimManualClock, UptimeMovesOnlyByTheAdvancesAndResyncsShowInTheModelsCells) {
    const auto& layout = GetParam();
    SimProcess sim({"--model", layout.model, "--clock", "manual"});
    const auto line = [&] { return scraped(get(sim, layout.path)); };
    const auto at = [](const PageTable& table, CellPlace place) { return table.cell(place.cell, place.row); };

    EXPECT_EQ(at(line(), layout.uptime), "0:00:00:00");
    advance(sim, "90061");
    EXPECT_EQ(at(line(), layout.uptime), "1:01:01:01");
    advance(sim, "0.5");
    EXPECT_EQ(at(line(), layout.uptime), "1:01:01:01");
    advance(sim, "0.5");
    EXPECT_EQ(at(line(), layout.uptime), "1:01:01:02");

    ASSERT_EQ(controlStatus(sim, "/sim/line?resync=1&down=6144&up=640&snr=3.5&snr_up=4.0"), 200);
    auto table = line();
    EXPECT_EQ(at(table, layout.uptime), "0:00:00:00");
    EXPECT_EQ(at(table, layout.rateDown), "6144");
    EXPECT_EQ(at(table, layout.rateUp), "640");
    EXPECT_EQ(at(table, layout.snrDown), "3.5");
    if (layout.snrUp.cell >= 0) {
        EXPECT_EQ(at(table, layout.snrUp), "4.0");
    }
    advance(sim, "61");
    EXPECT_EQ(at(line(), layout.uptime), "0:00:01:01");
}

INSTANTIATE_TEST_SUITE_P(Models, SimManualClock, ::testing::ValuesIn(kLayouts));

TEST(SimManualClock, CountersStandStillUntilAdvancedThenGrowByExactlyThatTime) {
    SimProcess sim({"--clock", "manual", "--rate", "1000"});
    const auto first = scraped(get(sim, "/infotracount.html"));
    const auto second = scraped(get(sim, "/infotracount.html"));
    EXPECT_EQ(first.cell(1, 2), second.cell(1, 2));
    advance(sim, "10");
    const auto third = scraped(get(sim, "/infotracount.html"));
    // br0 grows at the whole rate in both directions' shares: 1000 and 250 per mille.
    EXPECT_EQ(std::stoll(third.cell(1, 2)) - std::stoll(first.cell(1, 2)), 10'000);
    EXPECT_EQ(std::stoll(third.cell(5, 2)) - std::stoll(first.cell(5, 2)), 2'500);
}

TEST(SimRealClock, AdvanceAddsToTheRealTime) {
    SimProcess sim;
    advance(sim, "7200");
    const auto uptime = scraped(get(sim, "/infodsl.html")).cell(1, 1);
    EXPECT_TRUE(std::regex_match(uptime, std::regex("0:02:00:0[0-9]"))) << uptime;
    EXPECT_EQ(jsonField(sim.fetch("/sim/clock"), "elapsed_ms").substr(0, 2), "72");
}

TEST(SimScheduledResync, RestartsTheUptimeOnTheClocksScheduleWhenEverItIsRead) {
    SimProcess sim({"--clock", "manual", "--resync-every", "3600", "--seed", "5"});
    advance(sim, "3599");
    auto state = sim.fetch("/sim/line");
    EXPECT_EQ(jsonField(state, "uptime_seconds"), "3599");
    EXPECT_EQ(jsonField(state, "resyncs"), "0");
    advance(sim, "1");
    state = sim.fetch("/sim/line");
    EXPECT_EQ(jsonField(state, "uptime_seconds"), "0");
    EXPECT_EQ(jsonField(state, "resyncs"), "1");
    // Three more fell due while nobody looked; the uptime counts from the last of them.
    advance(sim, "10830");
    state = sim.fetch("/sim/line");
    EXPECT_EQ(jsonField(state, "uptime_seconds"), "30");
    EXPECT_EQ(jsonField(state, "resyncs"), "4");
    const int rate = std::stoi(jsonField(state, "rate_down"));
    EXPECT_LE(rate, 8128);
    EXPECT_GE(rate, 8128 - 7 * 32);
}

// Margins every five minutes of a simulated day.
std::vector<std::string> marginsOverADay(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"--clock", "manual"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    SimProcess sim(arguments);
    std::vector<std::string> margins;
    for (int step = 0; step < 288; ++step) {
        const auto table = scraped(get(sim, "/infodsl.html"));
        margins.push_back(table.cell(1, 4));
        sim.fetch("/sim/clock?advance=300");
    }
    return margins;
}

TEST(SimMarginNoise, WandersWithinItsAmplitudeTheSameWayForTheSameSeed) {
    const auto first = marginsOverADay({"--snr-noise", "1.5", "--seed", "42"});
    const auto again = marginsOverADay({"--snr-noise", "1.5", "--seed", "42"});
    const auto other = marginsOverADay({"--snr-noise", "1.5", "--seed", "43"});
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    double lowest = 100, highest = -100;
    for (const auto& margin : first) {
        ASSERT_TRUE(std::regex_match(margin, std::regex("[0-9]+\\.[0-9]"))) << margin;
        lowest = std::min(lowest, std::stod(margin));
        highest = std::max(highest, std::stod(margin));
    }
    EXPECT_GE(lowest, 12.4 - 1.5);
    EXPECT_LE(highest, 12.4 + 1.5);
    EXPECT_GT(highest - lowest, 1.0) << "a day of noise should move the margin";
}

TEST(SimMarginNoise, IsOffByDefault) {
    for (const auto& margin : marginsOverADay({})) ASSERT_EQ(margin, "12.4");
}

class SimRefusesLineChange : public ::testing::TestWithParam<const char*> {};

TEST_P(SimRefusesLineChange, WithStatus400AndTheLineUnchanged) {
    SimProcess sim({"--clock", "manual"});
    advance(sim, "50");
    const auto before = sim.fetch("/sim/line");
    EXPECT_EQ(controlStatus(sim, GetParam()), 400);
    EXPECT_EQ(sim.fetch("/sim/line"), before);
    EXPECT_EQ(jsonField(sim.fetch("/sim/clock"), "elapsed_ms"), "50000");
}

INSTANTIATE_TEST_SUITE_P(Bad, SimRefusesLineChange,
                         ::testing::Values("/sim/line?snr=abc", "/sim/line?snr=3.55", "/sim/line?snr=91",
                                           "/sim/line?resync=1&snr=3.5&down=-1", "/sim/line?down=6144",
                                           "/sim/line?resync=yes", "/sim/line?resync=1&up=1e3", "/sim/clock?advance=-1",
                                           "/sim/clock?advance=1e9",
                                           "/sim/clock?advance=", "/sim/clock?advance=0.0001"));

TEST(SimControlEndpoints, AnswerThroughFaultsAndStayOutOfTheLog) {
    SimProcess sim({"--clock", "manual", "--fault", "refuse"});
    EXPECT_EQ(controlStatus(sim, "/sim/clock?advance=60"), 200);
    EXPECT_EQ(controlStatus(sim, "/sim/line?resync=1"), 200);
    EXPECT_EQ(jsonField(sim.fetch("/sim/line"), "resyncs"), "1");
    EXPECT_TRUE(sim.logLines().empty());
}

// A modem that stops answering for a while and comes back, on the simulator's own time.
TEST(SimControlEndpoints, SilenceForAWhileIsAFaultSwitchedOnAndOff) {
    SimProcess sim({"--clock", "manual"});
    ASSERT_EQ(controlStatus(sim, "/sim/fault?kind=refuse"), 200);
    httplib::Client client("127.0.0.1", sim.port());
    client.set_connection_timeout(2);
    client.set_read_timeout(3);
    EXPECT_FALSE(client.Get("/infodsl.html"));
    advance(sim, "600");
    ASSERT_EQ(controlStatus(sim, "/sim/fault?kind=none"), 200);
    EXPECT_EQ(scraped(get(sim, "/infodsl.html")).cell(1, 1), "0:00:10:00");
}

class SimRefusesClockOption : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(SimRefusesClockOption, WithExitCodeTwo) {
    std::vector<std::string> arguments = {"--listen", "127.0.0.1:0", "--lifetime", "5"};
    arguments.insert(arguments.end(), GetParam().begin(), GetParam().end());
    const auto run = runSimulator(arguments);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(run.output.find("listening"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Bad, SimRefusesClockOption,
    ::testing::Values(std::vector<std::string>{"--clock", "fast"}, std::vector<std::string>{"--snr-noise", "-1"},
                      std::vector<std::string>{"--snr-noise", "1.25"}, std::vector<std::string>{"--snr-noise", "31"},
                      std::vector<std::string>{"--snr-noise", ".5"}, std::vector<std::string>{"--resync-every", "0"},
                      std::vector<std::string>{"--resync-every", "9223372036854775807"},
                      std::vector<std::string>{"--seed", "x"}));

}  // namespace
