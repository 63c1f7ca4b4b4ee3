// SPDX-License-Identifier: GPL-3.0-or-later
// The line page's cell texts as numbers: what each model's page gives, and texts a modem (or
// something pretending to be one) should never be able to turn into a wrong figure.
#include <gtest/gtest.h>

#include <string>

#include "history/line_sample.h"

namespace qirvel {
namespace {

using std::nullopt;

struct CellsCase {
    const char* name;
    LineCells cells;
    LineValues expected;
};

void PrintTo(const CellsCase& c, std::ostream* out) { *out << c.name; }

class ParseLineCells : public ::testing::TestWithParam<CellsCase> {};

TEST_P(ParseLineCells, GivesTheFiguresOrLeavesThemMissing) {
    const LineValues values = parseLineCells(GetParam().cells);
    const LineValues& expected = GetParam().expected;
    EXPECT_EQ(values.rateDownKbps, expected.rateDownKbps);
    EXPECT_EQ(values.rateUpKbps, expected.rateUpKbps);
    EXPECT_EQ(values.marginDownTenths, expected.marginDownTenths);
    EXPECT_EQ(values.marginUpTenths, expected.marginUpTenths);
    EXPECT_EQ(values.attenuationDownTenths, expected.attenuationDownTenths);
    EXPECT_EQ(values.attenuationUpTenths, expected.attenuationUpTenths);
    EXPECT_EQ(values.uptimeSeconds, expected.uptimeSeconds);
    EXPECT_EQ(values.modulation, expected.modulation);
}

// The texts the line report takes from zxdsl-sim's pages: the 531BII and 831AII give one
// margin and one attenuation, the others a down/up pair of each.
INSTANTIATE_TEST_SUITE_P(
    SimulatorPages, ParseLineCells,
    ::testing::Values(CellsCase{"compact_531BII_831AII",
                                {"0:05:10:33", "ADSL2+", "8128 / 1023", "12.4", "31.5"},
                                {8128, 1023, 124, nullopt, 315, nullopt, 5 * 3600 + 10 * 60 + 33, "ADSL2+"}},
                      CellsCase{"column_831_831C",
                                {"2:00:00:07", "G.DMT", "8128 / 1023", "12.4 / 15.0", "31.5 / 18.2"},
                                {8128, 1023, 124, 150, 315, 182, 2 * 86400 + 7, "G.DMT"}},
                      CellsCase{"long_column_831CII_after_a_resync",
                                {"0:00:00:00", "ADSL2+", "6144 / 640", "3.5 / 4.0", "31.5 / 18.2"},
                                {6144, 640, 35, 40, 315, 182, 0, "ADSL2+"}},
                      CellsCase{"unknown_model_every_cell_empty", {"", "", "", "", ""}, {}},
                      CellsCase{"empty_pair_cells", {"", "", " / ", " / ", " / "}, {}},
                      CellsCase{"upstream_cell_empty",
                                {"", "", "8128 / ", "12.4 / ", ""},
                                {8128, nullopt, 124, nullopt, nullopt, nullopt, nullopt, ""}}));

INSTANTIATE_TEST_SUITE_P(
    HostileCells, ParseLineCells,
    ::testing::Values(CellsCase{"not_available",
                                {"N/A", "N/A", "N/A / N/A", "N/A", "N/A"},
                                {nullopt, nullopt, nullopt, nullopt, nullopt, nullopt, nullopt, "N/A"}},
                      // A cell that holds " / " itself cannot be told from the separator: nothing is guessed.
                      CellsCase{"three_halves", {"", "", "8128 / 1023 / 5", "1 / 2 / 3", ""}, {}},
                      CellsCase{"units_and_blanks",
                                {" 0:00:01:00 ", "  ADSL2+ ", "8128 kbps / 1023Kbps", "12.4 dB / 15 dB",
                                 "\xC2\xA0"
                                 "31.5dB"},
                                {8128, 1023, 124, 150, 315, nullopt, 60, "ADSL2+"}},
                      CellsCase{"decimal_comma_in_db",
                                {"", "", "", "12,4", ""},
                                {nullopt, nullopt, 124, nullopt, nullopt, nullopt, nullopt, ""}},
                      CellsCase{"negative_margin",
                                {"", "", "", "-0.5 / -12.35", ""},
                                {nullopt, nullopt, -5, -124, nullopt, nullopt, nullopt, ""}},
                      CellsCase{"control_bytes_in_modulation",
                                {"", "G.DMT\r\n=cmd\x01\xD0\x9F", "", "", ""},
                                {nullopt, nullopt, nullopt, nullopt, nullopt, nullopt, nullopt, "G.DMT?=cmd?"}}));

struct NumberCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

class ParseTenthsOfDb : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseTenthsOfDb, RoundsHalfAwayFromZeroOrGivesNothing) {
    EXPECT_EQ(parseTenthsOfDb(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTenthsOfDb,
    ::testing::Values(NumberCase{"12.4", 124}, NumberCase{"12", 120}, NumberCase{"0", 0}, NumberCase{"0.0", 0},
                      NumberCase{"-0.0", 0}, NumberCase{"12.45", 125}, NumberCase{"12.449", 124},
                      NumberCase{"-12.45", -125}, NumberCase{"+3.5", 35}, NumberCase{"1000", 10000},
                      NumberCase{"1000.1", nullopt}, NumberCase{"", nullopt}, NumberCase{" ", nullopt},
                      NumberCase{"-", nullopt}, NumberCase{".5", nullopt}, NumberCase{"5.", nullopt},
                      NumberCase{"1e3", nullopt}, NumberCase{"nan", nullopt}, NumberCase{"inf", nullopt},
                      NumberCase{"0x1A", nullopt}, NumberCase{"12.4.1", nullopt}, NumberCase{"12 4", nullopt},
                      NumberCase{"dB", nullopt}, NumberCase{"99999999999999999999", nullopt}, NumberCase{"١٢", nullopt},
                      NumberCase{"12.4 dBm", nullopt}, NumberCase{"--1", nullopt}));

class ParseRateKbps : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseRateKbps, TakesKilobitsFromZeroToTheNearestWhole) {
    EXPECT_EQ(parseRateKbps(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseRateKbps,
                         ::testing::Values(NumberCase{"8128", 8128}, NumberCase{"0", 0},
                                           NumberCase{"8128 kbit/s", 8128}, NumberCase{"10000000", 10000000},
                                           NumberCase{"10000001", nullopt}, NumberCase{"-1", nullopt},
                                           NumberCase{"8,128", nullopt}, NumberCase{"8128.4", 8128},
                                           NumberCase{"8128.5", 8129}, NumberCase{"kbps", nullopt},
                                           NumberCase{"8128 Mbps", nullopt}, NumberCase{"", nullopt}));

struct UptimeCase {
    const char* text;
    std::optional<std::int64_t> expected;
};

class ParseUptime : public ::testing::TestWithParam<UptimeCase> {};

TEST_P(ParseUptime, CountsSecondsOfFourParts) {
    EXPECT_EQ(parseUptimeSeconds(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseUptime,
                         ::testing::Values(UptimeCase{"0:00:00:00", 0}, UptimeCase{"0:05:10:33", 18633},
                                           UptimeCase{"1:2:3:4", 93784},
                                           UptimeCase{"365:23:59:59", 365LL * 86400 + 86399},
                                           UptimeCase{"N/A", nullopt}, UptimeCase{"", nullopt},
                                           UptimeCase{"1:2:3", nullopt}, UptimeCase{"1:2:3:4:5", nullopt},
                                           UptimeCase{"1::3:4", nullopt}, UptimeCase{"-1:00:00:00", nullopt},
                                           UptimeCase{"1:00:00:0x", nullopt}, UptimeCase{"1 day 02:03:04", nullopt},
                                           UptimeCase{"9999999999:00:00:00", nullopt}));

TEST(SplitPair, KeepsTheHalvesAsTheyStand) {
    const SplitPair pair = splitPair("a / b");
    EXPECT_EQ(pair.down, "a");
    EXPECT_EQ(pair.up, "b");
    EXPECT_EQ(splitPair("a/b").up, nullopt);
    EXPECT_EQ(splitPair("a/b").down, "a/b");
}

TEST(CleanModulation, CapsTheLength) { EXPECT_EQ(cleanModulation(std::string(1000, 'A')), std::string(32, 'A')); }

}  // namespace
}  // namespace qirvel
