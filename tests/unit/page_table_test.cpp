// SPDX-License-Identifier: GPL-3.0-or-later
// Tests for the table reader: cell rules, grid limits, the 401 mark, and agreement with a naive reader.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "fakes.h"
#include "modem/page_reader.h"

namespace qirvel {
namespace {

struct Cell {
    int c;
    int r;
    std::string text;
};

struct ScrapeCase {
    const char* name;
    std::string page;
    std::vector<Cell> expected;  // every cell not listed must be empty
};

void PrintTo(const ScrapeCase& scrapeCase, std::ostream* out) { *out << scrapeCase.name; }

// Appending avoids "literal + temporary", on which GCC 12 warns falsely (-Wrestrict).
std::string numbered(const std::string& prefix, int n) { return std::string(prefix).append(std::to_string(n)); }

std::string rowOf(int cells, const std::string& prefix) {
    std::string row = "<tr>";
    for (int c = 0; c < cells; ++c) row += "<td>" + numbered(prefix, c) + "</td>";
    return row + "</tr>\n";
}

std::string tableOf(int rows) {
    std::string page = "<table>";
    for (int r = 0; r < rows; ++r) page += "<tr><td>" + numbered("row", r) + "</td></tr>\n";
    return page + "</table>";
}

std::vector<Cell> firstCellsOfRows(int rows) {
    std::vector<Cell> cells;
    for (int r = 0; r < rows; ++r) cells.push_back({0, r, numbered("row", r)});
    return cells;
}

std::vector<Cell> cellsOfRow(int cells) {
    std::vector<Cell> result;
    for (int c = 0; c < cells; ++c) result.push_back({c, 0, numbered("v", c)});
    return result;
}

void expectOnly(const PageTable& table, const std::vector<Cell>& expected) {
    for (int r = 0; r < PageTable::kSize; ++r) {
        for (int c = 0; c < PageTable::kSize; ++c) {
            std::string want;
            for (const auto& cell : expected)
                if (cell.c == c && cell.r == r) want = cell.text;
            EXPECT_EQ(table.cell(c, r), want) << "cell (" << c << ", " << r << ")";
        }
    }
}

// A cell of its text inside one row, with a second cell after it.
std::string rowWithCell(const std::string& text) { return "<tr><td>" + text + "</td><td>next</td></tr>"; }

class ScrapeTest : public ::testing::TestWithParam<ScrapeCase> {};

TEST_P(ScrapeTest, FillsExactlyTheExpectedCells) {
    PageTable table;
    scrapePage(GetParam().page, table);
    expectOnly(table, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ScrapeTest,
    ::testing::Values(
        ScrapeCase{"OnlySpacesTrimmed",
                   "<tr><td> Uptime </td><td>\t1 2\t</td><td> \r\n</td></tr>",
                   {{0, 0, "Uptime"}, {1, 0, "\t1 2\t"}, {2, 0, "\r\r\n"}}},
        ScrapeCase{"NestedTagEmptiesCellButNotNumbering",
                   "<tr><td><b>Bold</b></td><td>next</td></tr>",
                   {{0, 0, ""}, {1, 0, "next"}}},
        ScrapeCase{"BreakBecomesOneSpace", "<tr><td>two<br>words</td></tr>", {{0, 0, "two words"}}},
        ScrapeCase{
            "NbspVanishes", "<tr><td>&nbsp;word&nbsp;</td><td>a&nbspb</td></tr>", {{0, 0, "word"}, {1, 0, "ab"}}},
        ScrapeCase{"BreakReplacedBeforeNbsp", "<tr><td>&nb<br>sp;x</td></tr>", {{0, 0, "&nb sp;x"}}},
        ScrapeCase{"OtherEntitiesStay", "<tr><td>a&amp;b</td></tr>", {{0, 0, "a&amp;b"}}},
        ScrapeCase{"LeadingLineBreakKeptAsCrLf", "<tr><td>\nvalue</td></tr>", {{0, 0, "\r\nvalue"}}},
        ScrapeCase{"TwentyFiveRowsKeepTwentyOne", tableOf(25), firstCellsOfRows(21)},
        ScrapeCase{"ThirtyCellsKeepTwentyOne", rowOf(30, "v"), cellsOfRow(21)},
        ScrapeCase{"UnclosedRowDroppedLaterRowsMoveUp",
                   "<tr><td>a</td></tr><tr><td>open</td><tr><td>b</td></tr>",
                   {{0, 0, "a"}, {0, 1, "b"}}},
        ScrapeCase{"TextBeforeFirstRowCountsWhenClosed",
                   "<td>lead</td></tr><tr><td>a</td></tr>",
                   {{0, 0, "lead"}, {0, 1, "a"}}},
        ScrapeCase{"HeaderOnlyRowCountsAsEmptyRow", "<tr><th>Name</th></tr><tr><td>value</td></tr>", {{0, 1, "value"}}},
        ScrapeCase{"UpperCaseTdNotSeen", "<tr><TD>x</TD><td>y</td></tr>", {{0, 0, "y"}}},
        ScrapeCase{"UpperCaseTrNotARow", "<TR><td>x</td></TR><tr><td>y</td></tr>", {{0, 0, "y"}}},
        ScrapeCase{"CellWithoutClosingBracketEndsRow", "<tr><td>a</td><td class=\"x</tr>", {{0, 0, "a"}}},
        ScrapeCase{"CellWithoutFollowingTagEndsRow", "<tr></tr><td>a</td><td>tail", {{0, 0, "a"}}},
        ScrapeCase{"UnauthorizedInsideCellMarks401",
                   "<tr><td>first</td><td>you are unauthorized</td></tr>",
                   {{0, 0, "401"}, {1, 0, "you are unauthorized"}}},
        ScrapeCase{"UnauthorizedOutsideTablesMarks401", "<h1>401 UnAuThOrIzEd</h1>", {{0, 0, "401"}}},
        ScrapeCase{"PageWithoutTables", "<html><body>Hello\n</body></html>", {}},
        ScrapeCase{"CellAtTheLimitKeptWhole",
                   rowWithCell(std::string(kCellLimit, 'x')),
                   {{0, 0, std::string(kCellLimit, 'x')}, {1, 0, "next"}}},
        ScrapeCase{"LongerCellCutWithTheMark",
                   rowWithCell(std::string(5 * 1024 * 1024, 'x')),
                   {{0, 0, std::string(kCellLimit - kCellCutMark.size(), 'x') + std::string(kCellCutMark)},
                    {1, 0, "next"}}},
        ScrapeCase{"CutBetweenCharacters",
                   rowWithCell(std::string(kCellLimit - kCellCutMark.size() - 1, 'x') + "€€"),
                   {{0, 0, std::string(kCellLimit - kCellCutMark.size() - 1, 'x') + std::string(kCellCutMark)},
                    {1, 0, "next"}}},
        ScrapeCase{"SpacesTrimmedBeforeTheCut",
                   rowWithCell(std::string(100, ' ') + std::string(kCellLimit, 'x') + std::string(100, ' ')),
                   {{0, 0, std::string(kCellLimit, 'x')}, {1, 0, "next"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScrapePage, ResultIsLengthWithLfAsCrLf) {
    PageTable table;
    EXPECT_EQ(scrapePage("", table), 0u);
    EXPECT_EQ(scrapePage("<html>\r\n</html>\n", table), 18u);
}

TEST(ScrapePage, SecondReadLeavesNothingOfTheFirst) {
    PageTable table;
    scrapePage(rowOf(21, "first") + rowOf(21, "first") + rowOf(5, "first"), table);
    scrapePage("<tr><td>only</td></tr>", table);
    expectOnly(table, {{0, 0, "only"}});
}

TEST(ScrapePage, EmptyAnswerEmptiesTheTable) {
    PageTable table;
    scrapePage("<tr><td>old</td></tr>", table);
    scrapePage("", table);
    expectOnly(table, {});
}

TEST(GetTable, SendsThePathForTheWholeAnswer) {
    testing::FakeModem test;
    test.http.answer("/wancfg.cmd?action=view", "<tr><td>pppoe_1_50</td></tr>\n");
    const PageRead read = readPageTable(test.link(), "/wancfg.cmd?action=view", test.tables.wanTable);
    EXPECT_EQ(read.length, 30u);
    EXPECT_EQ(read.reply, PageReply::Answered);
    ASSERT_EQ(test.http.calls.size(), 1u);
    EXPECT_EQ(test.http.calls[0].path, "/wancfg.cmd?action=view");
    EXPECT_EQ(test.http.calls[0].verb, "GET");
    EXPECT_EQ(test.http.calls[0].readLimit, 0);
    EXPECT_EQ(test.tables.wanTable.cell(0, 0), "pppoe_1_50");
}

TEST(GetTable, NoAnswerGivesZeroAndEmptyTable) {
    testing::FakeModem test;
    test.tables.infoTable.setCell(3, 4, "stale");
    const PageRead read = readPageTable(test.link(), "/info.html", test.tables.infoTable);
    EXPECT_EQ(read.length, 0u);
    EXPECT_EQ(read.reply, PageReply::NoAnswer);
    expectOnly(test.tables.infoTable, {});
}

// However short the refusal, it is never taken for silence, nor a page that says so for an answer.
TEST(GetTable, RefusalMarks401WhetherOrNotThePageSaysSo) {
    struct Refusal {
        std::string page;
        int status;
    };
    for (const Refusal& refusal :
         {Refusal{"<html><head><title>401 Unauthorized</title></head></html>", 401},
          Refusal{"<tr><td>Access denied</td></tr>", 401}, Refusal{"", 401}, Refusal{"<p>unauthorized</p>", 200}}) {
        testing::FakeModem test;
        test.http.answer("/info.html", refusal.page, refusal.status);
        EXPECT_EQ(readPageTable(test.link(), "/info.html", test.tables.infoTable).reply, PageReply::Refused)
            << refusal.page;
        EXPECT_EQ(test.tables.infoTable.cell(0, 0), "401") << refusal.page;
    }
}

// The reader exactly as the rules read, one whole-text step after another, with no care for
// speed: the fast reader must agree with it on every input.
std::string replaceEvery(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> splitAt(const std::string& text, const std::string& marker) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + marker.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::size_t naiveScrape(const std::string& answer, PageTable& table) {
    table.clear();
    const std::string text = replaceEvery(answer, "\n", "\r\n");
    int r = 0;
    for (std::string piece : splitAt(text, "<tr")) {
        if (piece.find("</tr>") == std::string::npos) continue;
        if (r > 20) break;
        piece = replaceEvery(piece, "<br>", " ");
        piece = replaceEvery(piece, "&nbsp;", "");
        piece = replaceEvery(piece, "&nbsp", "");
        std::size_t search = 0;
        for (int c = 0; c <= 20; ++c) {
            const std::size_t open = piece.find("<td", search);
            if (open == std::string::npos) break;
            const std::size_t gt = piece.find(">", open);
            if (gt == std::string::npos) break;
            const std::size_t lt = piece.find("<", gt + 1);
            if (lt == std::string::npos) break;
            std::string cell = piece.substr(gt + 1, lt - gt - 1);
            while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
            while (!cell.empty() && cell.back() == ' ') cell.pop_back();
            table.setCell(c, r, cell);
            search = lt;
        }
        ++r;
    }
    std::string lower = text;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.find("unauthorized") != std::string::npos) table.setCell(0, 0, "401");
    return text.size();
}

std::string randomPage(std::mt19937& random) {
    static const std::vector<std::string> kParts = {"<tr",   "</tr>", "<td", ">",  "<", "<br>",         "&nbsp;",
                                                    "&nbsp", " ",     "\n",  "\r", "x", "Unauthorized", "&nb",
                                                    "sp;",   "<b",    "r>",  "t",  "d"};
    std::uniform_int_distribution<std::size_t> length(0, 400);
    std::uniform_int_distribution<std::size_t> pick(0, kParts.size() - 1);
    std::string page;
    for (std::size_t n = length(random); n > 0; --n) page += kParts[pick(random)];
    return page;
}

TEST(ScrapePage, AgreesWithTheNaiveReader) {
    std::mt19937 random(20240517);
    PageTable fast;
    PageTable naive;
    for (int round = 0; round < 4000; ++round) {
        const std::string page = randomPage(random);
        ASSERT_EQ(scrapePage(page, fast), naiveScrape(page, naive)) << ::testing::PrintToString(page);
        for (int r = 0; r < PageTable::kSize; ++r)
            for (int c = 0; c < PageTable::kSize; ++c)
                ASSERT_EQ(fast.cell(c, r), naive.cell(c, r))
                    << "cell (" << c << ", " << r << ") of " << ::testing::PrintToString(page);
    }
}

}  // namespace
}  // namespace qirvel
