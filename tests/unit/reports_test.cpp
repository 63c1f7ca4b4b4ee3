// SPDX-License-Identifier: GPL-3.0-or-later
// The status reports: line parameters, connections, wireless clients and the traffic meter.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "fakes.h"
#include "modem/connections_report.h"
#include "modem/line_report.h"
#include "modem/model_detection.h"
#include "modem/modem_failure.h"
#include "modem/page_reader.h"
#include "modem/report_text.h"
#include "modem/traffic_meter.h"
#include "modem/wireless_report.h"

namespace qirvel {
namespace {

using namespace std::chrono_literals;
using testing::FakeMainView;
using testing::FakeModem;
using testing::kRefusedAdminInfo;
using testing::kSilentModemInfo;
using testing::ShownBox;
using testing::TestContext;
using Rows = std::vector<std::vector<std::string>>;

const std::string kPolling = "Опрос модема...";
const std::string kRuler34 = "==================================";
const std::string kRuler52 = "====================================================";
const std::string kRuler30 = "==============================";

PageTable tableOfRows(const Rows& rows) {
    PageTable table;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            table.setCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
        }
    }
    return table;
}

// ---------------------------------------------------------------------------------------------
// formatUptime

struct UptimeCase {
    const char* input;
    const char* expected;
};

class FormatUptime : public ::testing::TestWithParam<UptimeCase> {};

TEST_P(FormatUptime, TurnsColonPartsIntoWords) { EXPECT_EQ(formatUptime(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Reports, FormatUptime,
                         ::testing::Values(UptimeCase{"0:05:10:33", "0 дней 05 часов 10 минут 33 секунд"},
                                           UptimeCase{"N/A", ""}, UptimeCase{"", ""}, UptimeCase{"1:2:3", ""},
                                           UptimeCase{"1:2:3:4:5", "1 дней 2 часов 3 минут 4 секунд"},
                                           UptimeCase{" 1:2:3:", " 1 дней 2 часов 3 минут  секунд"}));

// ---------------------------------------------------------------------------------------------
// Line parameters

std::string lineReport(const std::string& duration, const std::string& modulation, const std::string& speed,
                       const std::string& signalNoise, const std::string& attenuation) {
    return "Параметры линии\r\n" + kRuler34 + "\r\nПродолжительность:\r\n" + duration + "\r\n\r\nМодуляция:\t\t" +
           modulation + "\r\nСкорость:\t\t" + speed + "\r\nСигнал/Шум:\t\t" + signalNoise + "\r\nЗатухание сигнала:\t" +
           attenuation + "\r\n" + kRuler34;
}

// Every cell names its own position, so a report shows which cells it took.
PageTable positionGrid() {
    PageTable table;
    for (int r = 0; r < PageTable::kSize; ++r) {
        for (int c = 0; c < PageTable::kSize; ++c) {
            table.setCell(c, r, "c" + std::to_string(c) + "r" + std::to_string(r));
        }
    }
    table.setCell(1, 1, "1:02:03:04");
    table.setCell(3, 1, "5:06:07:08");
    return table;
}

TEST(LineReport, WholeTextForThe531BII) {
    const PageTable table = tableOfRows({{"Modulation:", "G.DMT"},
                                         {"Uptime:", "0:05:10:33"},
                                         {"Rate:", "8000", "Kbps", "800"},
                                         {},
                                         {"SNR:", "21.5", "Attn:", "30.0"}});
    EXPECT_EQ(buildLineReport("ZXDSL 531BII", table),
              "Параметры линии\r\n==================================\r\nПродолжительность:\r\n"
              "0 дней 05 часов 10 минут 33 секунд\r\n\r\nМодуляция:\t\tG.DMT\r\n"
              "Скорость:\t\t8000 / 800\r\nСигнал/Шум:\t\t21.5\r\nЗатухание сигнала:\t30.0\r\n"
              "==================================");
}

struct LineModelCase {
    const char* model;
    const char* duration;
    const char* modulation;
    const char* speed;
    const char* signalNoise;
    const char* attenuation;
};

class LineReportCells : public ::testing::TestWithParam<LineModelCase> {};

TEST_P(LineReportCells, TakesTheModelsCells) {
    const LineModelCase& p = GetParam();
    EXPECT_EQ(buildLineReport(p.model, positionGrid()),
              lineReport(p.duration, p.modulation, p.speed, p.signalNoise, p.attenuation));
}

const char* const kFirstUptime = "1 дней 02 часов 03 минут 04 секунд";
const char* const kThirdUptime = "5 дней 06 часов 07 минут 08 секунд";

INSTANTIATE_TEST_SUITE_P(
    Reports, LineReportCells,
    ::testing::Values(LineModelCase{"ZXDSL 531BII", kFirstUptime, "c1r0", "c1r2 / c3r2", "c1r4", "c3r4"},
                      LineModelCase{"ZXDSL 831AII", kFirstUptime, "c1r0", "c1r2 / c3r2", "c1r4", "c3r4"},
                      LineModelCase{"ZXDSL 831C", kThirdUptime, "c1r0", "c1r4 / c2r4", "c1r6 / c2r6", "c1r7 / c2r7"},
                      LineModelCase{"ZXDSL 831", kThirdUptime, "c1r0", "c1r4 / c2r4", "c1r6 / c2r6", "c1r7 / c2r7"},
                      LineModelCase{"ZXDSL 831CII", kThirdUptime, "c1r0", "c1r11 / c2r11", "c1r7 / c2r7",
                                    "c1r8 / c2r8"},
                      LineModelCase{"", "", "", "", "", ""}, LineModelCase{"zxdsl 831", "", "", "", "", ""},
                      LineModelCase{"ZXDSL 831CIII", "", "", "", "", ""}));

TEST(LineReport, EmptyPairShowsTheSlashAlone) {
    EXPECT_EQ(buildLineReport("ZXDSL 831C", PageTable{}), lineReport("", "", " / ", " / ", " / "));
}

struct LinePagesCase {
    const char* model;
    std::vector<std::string> pathsWhenSilent;
};

class LineParametersPages : public ::testing::TestWithParam<LinePagesCase> {};

// A silent modem leaves cell (0, 0) empty, so the fallback page shows up here as well. A model
// without a statistics page asks nothing and gets the report of empty values.
TEST_P(LineParametersPages, RequestsTheModelsPages) {
    FakeModem t;
    FakeMainView view;
    t.state.model = GetParam().model;
    showLineParameters(t.link(), t.toolkit, view, t.tables.lineTable);
    EXPECT_EQ(t.http.paths(), GetParam().pathsWhenSilent);
    EXPECT_EQ(view.info,
              GetParam().pathsWhenSilent.empty() ? buildLineReport(GetParam().model, PageTable{}) : kSilentModemInfo);
}

INSTANTIATE_TEST_SUITE_P(Reports, LineParametersPages,
                         ::testing::Values(LinePagesCase{"ZXDSL 531BII", {"/infodsl.html"}},
                                           LinePagesCase{"ZXDSL 831AII", {"/statsadsl.html"}},
                                           LinePagesCase{"ZXDSL 831C", {"/infodsl.html"}},
                                           LinePagesCase{"ZXDSL 831", {"/infodsl.htm", "/infodsl.html"}},
                                           LinePagesCase{"ZXDSL 831CII", {"/statsadsl.html"}},
                                           LinePagesCase{"ZXDSL 531", {}}));

const Rows k831Page = {{"ADSL", "ADSL2+"},
                       {"Uptime", "x", "y", "1:02:03:04"},
                       {},
                       {},
                       {"Rate", "16000", "1024"},
                       {},
                       {"SNR", "12.0", "15.0"},
                       {"Attn", "20.5", "10.5"}};

TEST(LineParameters, The831FallsBackToTheHtmlPage) {
    FakeModem t;
    FakeMainView view;
    t.state.model = "ZXDSL 831";
    t.http.answer("/infodsl.htm", "");
    t.http.answer("/infodsl.html", testing::tablePage(k831Page));
    showLineParameters(t.link(), t.toolkit, view, t.tables.lineTable);
    EXPECT_EQ(t.http.paths(), (std::vector<std::string>{"/infodsl.htm", "/infodsl.html"}));
    EXPECT_EQ(view.info,
              lineReport("1 дней 02 часов 03 минут 04 секунд", "ADSL2+", "16000 / 1024", "12.0 / 15.0", "20.5 / 10.5"));
}

TEST(LineParameters, The831ReadsOnePageWhenItAnswers) {
    FakeModem t;
    FakeMainView view;
    t.state.model = "ZXDSL 831";
    t.http.answer("/infodsl.htm", testing::tablePage(k831Page));
    showLineParameters(t.link(), t.toolkit, view, t.tables.lineTable);
    EXPECT_EQ(t.http.paths(), std::vector<std::string>{"/infodsl.htm"});
    EXPECT_EQ(view.info,
              lineReport("1 дней 02 часов 03 минут 04 секунд", "ADSL2+", "16000 / 1024", "12.0 / 15.0", "20.5 / 10.5"));
}

TEST(LineParameters, RefusedPasswordOnThe831CausesNoSecondRead) {
    FakeModem t;
    FakeMainView view;
    t.state.model = "ZXDSL 831";
    t.http.answer("/infodsl.htm", "<html>401 Unauthorized</html>", 401);
    showLineParameters(t.link(), t.toolkit, view, t.tables.lineTable);
    EXPECT_EQ(t.http.paths(), std::vector<std::string>{"/infodsl.htm"});
    EXPECT_EQ(view.info, kRefusedAdminInfo);
}

// ---------------------------------------------------------------------------------------------
// The polling notice comes before the first request of every report.

using ShowReport = void (*)(testing::FakeModem&, MainView&);

void lineParameters(testing::FakeModem& t, MainView& view) {
    showLineParameters(t.link(), t.toolkit, view, t.tables.lineTable);
}
void connections(testing::FakeModem& t, MainView& view) {
    showConnections(t.link(), t.toolkit, view, t.tables.wanTable);
}
void wirelessClients(testing::FakeModem& t, MainView& view) {
    showWirelessClients(t.link(), t.toolkit, view, t.tables.wlanTable);
}

class PollingNotice : public ::testing::TestWithParam<ShowReport> {};

TEST_P(PollingNotice, IsShownAndPaintedBeforeTheRequest) {
    FakeModem t;
    FakeMainView view;
    t.state.model = "ZXDSL 531BII";
    std::vector<std::string> shownAtRequest;
    int eventsAtRequest = -1;
    t.http.onSend = [&](const HttpCall&) {
        if (eventsAtRequest >= 0) return;
        shownAtRequest = view.infoHistory;
        eventsAtRequest = t.toolkit.processEventsCount;
    };
    GetParam()(t, view);
    EXPECT_EQ(shownAtRequest, std::vector<std::string>{kPolling});
    EXPECT_EQ(eventsAtRequest, 1);
    EXPECT_EQ(view.infoHistory.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Reports, PollingNotice, ::testing::Values(&lineParameters, &connections, &wirelessClients));

// ---------------------------------------------------------------------------------------------
// A report whose page did not come says so instead of showing blank values as the modem's.

struct ReportKind {
    const char* name;
    ShowReport show;
    std::vector<std::string> paths;  // every page the report may read
    Rows page;
    std::string (*build)(const PageTable&);
};

const ReportKind kReportKinds[] = {
    {"Line",
     &lineParameters,
     {"/infodsl.html"},
     {{"Modulation:", "G.DMT"}, {"Uptime:", "0:05:10:33"}, {"Rate:", "8000", "Kbps", "800"}},
     [](const PageTable& table) { return buildLineReport("ZXDSL 531BII", table); }},
    {"Connections",
     &connections,
     {"/wancfg.cmd?action=view", "/wancfg.htm?action=view"},
     {{"Service"}, {"br_0_35", "0/35", "", "", "", "", "Up Bridged"}},
     [](const PageTable& table) { return buildConnectionsReport("ZXDSL 531BII", table); }},
    {"Wireless",
     &wirelessClients,
     {"/wlclientview.cmd"},
     {{"h"}, {"h"}, {"h"}, {"00:11:22:33:44:55", "7"}},
     &buildWirelessReport},
};

enum class Reply { None, Refused, RefusedEmpty, EmptyPage, Page };

struct ReplyCase {
    const char* name;
    Reply reply;
};

const ReplyCase kReplies[] = {{"NoAnswer", Reply::None},
                              {"Refused", Reply::Refused},
                              {"RefusedWithEmptyBody", Reply::RefusedEmpty},
                              {"EmptyPage", Reply::EmptyPage},
                              {"Page", Reply::Page}};

class UnreadReport : public ::testing::TestWithParam<std::tuple<ReportKind, ReplyCase>> {};

TEST_P(UnreadReport, SaysWhyInsteadOfABlankReport) {
    const auto& [kind, reply] = GetParam();
    FakeModem t;
    FakeMainView view;
    t.state.model = "ZXDSL 531BII";
    for (const std::string& path : kind.paths) {
        switch (reply.reply) {
            case Reply::None: break;
            case Reply::Refused: t.http.answer(path, "<html>401 Unauthorized</html>", 401); break;
            case Reply::RefusedEmpty: t.http.answer(path, "", 401); break;
            case Reply::EmptyPage: t.http.answer(path, ""); break;
            case Reply::Page: t.http.answer(path, testing::tablePage(kind.page)); break;
        }
    }
    kind.show(t, view);
    switch (reply.reply) {
        case Reply::None: EXPECT_EQ(view.info, kSilentModemInfo); break;
        case Reply::Refused:
        case Reply::RefusedEmpty: EXPECT_EQ(view.info, kRefusedAdminInfo); break;
        case Reply::EmptyPage: EXPECT_EQ(view.info, kind.build(PageTable{})); break;
        case Reply::Page:
            EXPECT_EQ(view.info, kind.build(tableOfRows(kind.page)));
            EXPECT_NE(view.info, kind.build(PageTable{}));
            break;
    }
    EXPECT_TRUE(t.toolkit.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Reports, UnreadReport,
                         ::testing::Combine(::testing::ValuesIn(kReportKinds), ::testing::ValuesIn(kReplies)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A line page that came but holds nothing of the line (garbage, another page) is said to be so;
// one with a figure of the line in it stands as the report, however little it holds.
struct LinePageCase {
    const char* name;
    std::string page;
    bool unreadable;
};

class LinePageContent : public ::testing::TestWithParam<LinePageCase> {};

TEST_P(LinePageContent, GarbageIsSaidNotShownBlank) {
    FakeModem t;
    FakeMainView view;
    t.state.model = "ZXDSL 531BII";
    t.http.answer("/infodsl.html", GetParam().page);
    showLineParameters(t.link(), t.toolkit, view, t.tables.lineTable);
    if (GetParam().unreadable) {
        EXPECT_EQ(view.info, kLinePageUnreadableInfo);
    } else {
        EXPECT_EQ(view.info, buildLineReport("ZXDSL 531BII", t.tables.lineTable));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LinePageContent,
    ::testing::Values(LinePageCase{"RandomBytes", "\x01\xff\xfe garbage \x7f\x80 no tags at all", true},
                      LinePageCase{"AnotherPageWithoutCells", "<html><body>Please wait</body></html>", true},
                      LinePageCase{"OneFigureOnly",
                                   testing::tablePage({{"Modulation", "ADSL2+"}, {"Uptime", "0:01:00:00"}}), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The fallback's reply is what counts: its cells are the ones the report would show.
TEST(UnreadReport, ConnectionsSilentOnTheFallbackPageSaySo) {
    FakeModem t;
    FakeMainView view;
    t.state.model = "ZXDSL 531BII";
    t.http.answer("/wancfg.cmd?action=view", "");
    showConnections(t.link(), t.toolkit, view, t.tables.wanTable);
    EXPECT_EQ(t.http.paths(), (std::vector<std::string>{"/wancfg.cmd?action=view", "/wancfg.htm?action=view"}));
    EXPECT_EQ(view.info, kSilentModemInfo);
}

// ---------------------------------------------------------------------------------------------
// Internet connections

struct StateCase {
    const char* cell;
    const char* word;
};

class ConnectionState : public ::testing::TestWithParam<StateCase> {};

TEST_P(ConnectionState, TakesTheWordAfterUp) { EXPECT_EQ(connectionStateWord(GetParam().cell), GetParam().word); }

INSTANTIATE_TEST_SUITE_P(Reports, ConnectionState,
                         ::testing::Values(StateCase{"Up PPPoE", "PPPoE"}, StateCase{"Up Bridged x", "Bridged"},
                                           StateCase{"Up", ""}, StateCase{"Up  PPPoE", ""},
                                           StateCase{"UP PPPoE", "не установлено"}, StateCase{"up", "не установлено"},
                                           StateCase{"Down PPPoE", "не установлено"},
                                           StateCase{"Upstream", "не установлено"}, StateCase{"", "не установлено"}));

const std::string kConnectionsHead =
    "Интернет соединения\r\n" + kRuler52 + "\r\n     Название\tPVC\tСостояние \tWAN IP\r\n" + kRuler52 + "\r\n";

// Cells 0 to 10; the 831CII's columns come from cells 4, 0, 9 and 10.
const Rows kWanPage = {
    {"Service", "VPI/VCI"},
    {"pppoe_1_50", "1/50", "c2", "c3", "ppp0", "10.0.0.7", "Up PPPoE", "c7", "c8", "Connected", "10.0.0.8"},
    {"br_1_91", "1/91", "c2", "c3", "nas_1_91", "", "Down", "c7", "c8", "Disabled", "0.0.0.0"},
    {"br_1_92", "1/92", "c2", "c3", "nas_1_92", "", "Up", "c7", "c8", "Up", ""},
    {""},
    {"ghost_1_93", "1/93", "c2", "c3", "nas_1_93", "", "Up Bridged", "c7", "c8", "Up", ""},
};

struct ConnectionsCase {
    const char* model;
    const char* lines;
};

class ConnectionsReport : public ::testing::TestWithParam<ConnectionsCase> {};

TEST_P(ConnectionsReport, ListsRowsUpToTheFirstEmptyName) {
    EXPECT_EQ(buildConnectionsReport(GetParam().model, tableOfRows(kWanPage)),
              kConnectionsHead + GetParam().lines + kRuler52);
}

INSTANTIATE_TEST_SUITE_P(Reports, ConnectionsReport,
                         ::testing::Values(ConnectionsCase{"ZXDSL 531BII",
                                                           "1.  pppoe_1_50\t1/50\tPPPoE\t10.0.0.7\r\n"
                                                           "2.  br_1_91\t1/91\tне установлено\t\r\n"
                                                           "3.  br_1_92\t1/92\t\t\r\n"},
                                           ConnectionsCase{"ZXDSL 831CII",
                                                           "1.  ppp0\tpppoe_1_50\tConnected\t10.0.0.8\r\n"
                                                           "2.  nas_1_91\tbr_1_91\tDisabled\t0.0.0.0\r\n"
                                                           "3.  nas_1_92\tbr_1_92\tUp\t\r\n"}));

TEST(ConnectionsReport, EmptyTableGivesTheFrameAlone) {
    EXPECT_EQ(buildConnectionsReport("ZXDSL 831", PageTable{}),
              "Интернет соединения\r\n====================================================\r\n"
              "     Название\tPVC\tСостояние \tWAN IP\r\n"
              "====================================================\r\n"
              "====================================================");
}

TEST(ConnectionsReport, StopsAfterRowTwenty) {
    PageTable table;
    for (int r = 0; r < PageTable::kSize; ++r) table.setCell(0, r, "c" + std::to_string(r));
    const std::string report = buildConnectionsReport("ZXDSL 831", table);
    EXPECT_NE(report.find("\r\n20.  c20\t"), std::string::npos);
    EXPECT_EQ(report.find("21.  "), std::string::npos);
    EXPECT_EQ(report.find("c0\t"), std::string::npos);
}

// Twenty connections whose four shown cells are all as long as a cell can be: a report nobody
// reads, cut.
TEST(ConnectionsReport, EndsInTheMarkWhenItWouldBeTooLong) {
    PageTable table;
    for (int r = 0; r < PageTable::kSize; ++r)
        for (int c = 0; c < PageTable::kSize; ++c) table.setCell(c, r, std::string(kCellLimit, static_cast<char>('a' + c)));
    const std::string report = buildConnectionsReport("ZXDSL 831CII", table);
    EXPECT_LE(report.size(), kReportLimit);
    EXPECT_EQ(report.rfind(kReportCutMark), report.size() - kReportCutMark.size());
    EXPECT_EQ(report.rfind("Интернет соединения\r\n", 0), 0u);
}

TEST(ShowConnections, FallsBackToTheHtmPage) {
    FakeModem t;
    FakeMainView view;
    t.state.model = "ZXDSL 531BII";
    t.http.answer("/wancfg.cmd?action=view", "");
    t.http.answer("/wancfg.htm?action=view", testing::tablePage(kWanPage));
    showConnections(t.link(), t.toolkit, view, t.tables.wanTable);
    EXPECT_EQ(t.http.paths(), (std::vector<std::string>{"/wancfg.cmd?action=view", "/wancfg.htm?action=view"}));
    EXPECT_EQ(view.info, buildConnectionsReport("ZXDSL 531BII", tableOfRows(kWanPage)));
    EXPECT_EQ(t.tables.wanTable.cell(0, 1), "pppoe_1_50");
}

TEST(ShowConnections, ReadsOnePageWhenItAnswers) {
    FakeModem t;
    FakeMainView view;
    t.state.model = "ZXDSL 831CII";
    t.http.answer("/wancfg.cmd?action=view", testing::tablePage(kWanPage));
    showConnections(t.link(), t.toolkit, view, t.tables.wanTable);
    EXPECT_EQ(t.http.paths(), std::vector<std::string>{"/wancfg.cmd?action=view"});
    EXPECT_EQ(view.info, buildConnectionsReport("ZXDSL 831CII", tableOfRows(kWanPage)));
}

// ---------------------------------------------------------------------------------------------
// Wireless clients

const std::string kWirelessFrame = "Беспроводные клиенты\r\n" + kRuler34 + "\r\n     MAC-адрес\t\tВремя\r\n" + kRuler34;

TEST(WirelessReport, NumbersStationsFromOne) {
    const PageTable table = tableOfRows({{"Wireless"},
                                         {"Authenticated Stations"},
                                         {"MAC", "Time"},
                                         {"00:11:22:33:44:55", "120"},
                                         {"66:77:88:99:AA:BB", ""},
                                         {""},
                                         {"CC:DD:EE:FF:00:11", "5"}});
    EXPECT_EQ(buildWirelessReport(table),
              "Беспроводные клиенты\r\n==================================\r\n"
              "     MAC-адрес\t\tВремя\r\n==================================\r\n"
              "1.  00:11:22:33:44:55\t120\r\n"
              "2.  66:77:88:99:AA:BB\t\r\n"
              "==================================");
}

TEST(WirelessReport, NoStationsGiveTheFrameAlone) {
    EXPECT_EQ(buildWirelessReport(tableOfRows({{"Wireless"}, {"a"}, {"b"}, {""}, {"x"}})),
              kWirelessFrame + "\r\n" + kRuler34);
}

TEST(ShowWirelessClients, ReadsTheClientsPageOfThe531BII) {
    FakeModem t;
    FakeMainView view;
    t.state.model = "ZXDSL 531BII";
    t.http.answer("/wlclientview.cmd", testing::tablePage({{"h"}, {"h"}, {"h"}, {"00:11:22:33:44:55", "7"}}));
    showWirelessClients(t.link(), t.toolkit, view, t.tables.wlanTable);
    EXPECT_EQ(t.http.paths(), std::vector<std::string>{"/wlclientview.cmd"});
    EXPECT_EQ(view.info, kWirelessFrame + "\r\n1.  00:11:22:33:44:55\t7\r\n" + kRuler34);
}

TEST(ShowWirelessClients, OtherModelsGetTheMessageWithoutARequest) {
    FakeModem t;
    FakeMainView view;
    t.state.model = "ZXDSL 831AII";
    showWirelessClients(t.link(), t.toolkit, view, t.tables.wlanTable);
    EXPECT_TRUE(t.http.calls.empty());
    EXPECT_EQ(view.infoHistory,
              (std::vector<std::string>{kPolling,
                                        "!!! Ваш модем не поддерижвает функции БЕСПРОВОДНОГО СОЕДИНЕНИЯ\r\n"
                                        "\r\nТребуется ZXDSL 531 B II"}));
}

// ---------------------------------------------------------------------------------------------
// Traffic meter

struct Counters {
    std::string name;
    std::string to;
    std::string from;
};

std::string countersPage(const std::vector<Counters>& interfaces) {
    Rows rows{{"Interface", "Received"}, {"", "Bytes", "Pkts", "Errs", "Drops", "Bytes"}};
    for (const auto& i : interfaces) rows.push_back({i.name, i.to, "0", "0", "0", i.from});
    return testing::tablePage(rows);
}

std::string infoPage(const std::string& model) {
    return testing::tablePage({{"Board ID:", "96338"}, {"Firmware Version:", model + "V2.1.0"}});
}

std::string trafficReport(const std::vector<std::string>& lines) {
    std::string text = "Скорость передачи (кбит/с)\r\n" + kRuler30 + "\r\nИнтерфейс\tк\tот\r\n" + kRuler30 + "\r\n";
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

class TrafficMeterTest : public ::testing::Test {
protected:
    void SetUp() override { t.http.answer("/info.html", infoPage("ZXDSL 531BII")); }

    void serve(const std::vector<Counters>& interfaces) {
        t.http.answer("/infotracount.html", countersPage(interfaces));
    }
    void tickAfter(std::chrono::milliseconds elapsed) {
        t.clock.advance(elapsed);
        meter.tick();
    }
    void start(const std::vector<Counters>& interfaces) {
        serve(interfaces);
        meter.start();
    }

    TestContext t;
    FakeMainView view;
    TrafficMeter meter{t.state, t.http, t.toolkit, t.clock, t.tables, view};
};

TEST_F(TrafficMeterTest, BaselineThenFirstTick) {
    start({{"ppp0", "1000", "5000"}});
    EXPECT_EQ(t.http.paths(), (std::vector<std::string>{"/info.html", "/infotracount.html"}));
    EXPECT_EQ(view.infoHistory, std::vector<std::string>{"Подсчет скорости..."});

    serve({{"ppp0", "1128", "5064"}});
    tickAfter(1000ms);
    EXPECT_EQ(view.info,
              "Скорость передачи (кбит/с)\r\n==============================\r\n"
              "Интерфейс\tк\tот\r\n==============================\r\n"
              "ppp0\t\t1\t1\r\n");
}

// The first tick comes late: its rate covers the whole time since the baseline was read.
TEST_F(TrafficMeterTest, FirstTickDividesByTheTimeSinceTheBaseline) {
    start({{"ppp0", "0", "0"}});
    serve({{"ppp0", "3072", "0"}});
    tickAfter(3000ms);
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t8\t0"}));
}

struct RateCase {
    const char* bytes;
    std::chrono::milliseconds elapsed;
    const char* shown;
};

class TrafficRate : public TrafficMeterTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(TrafficRate, IsKbitPerSecondRoundedHalfAwayFromZero) {
    start({{"eth0", "0", "1000"}});
    serve({{"eth0", GetParam().bytes, "1000"}});
    tickAfter(GetParam().elapsed);
    EXPECT_EQ(view.info, trafficReport({std::string("eth0\t\t") + GetParam().shown + "\t0"}));
}

INSTANTIATE_TEST_SUITE_P(Reports, TrafficRate,
                         ::testing::Values(RateCase{"64", 1000ms, "1"}, RateCase{"63", 1000ms, "0"},
                                           RateCase{"128", 1000ms, "1"}, RateCase{"192", 1000ms, "2"},
                                           RateCase{"0", 1000ms, "0"}, RateCase{"32", 500ms, "1"},
                                           RateCase{"256", 2000ms, "1"}, RateCase{"1280000000", 1000ms, "10000000"}));

TEST_F(TrafficMeterTest, ReorderedRowsArePairedByName) {
    start({{"eth0", "1000", "1000"}, {"ppp0", "5000", "9000"}});
    serve({{"ppp0", "5128", "9256"}, {"eth0", "1000", "1000"}});
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t1\t2", "eth0\t\t0\t0"}));
}

struct RepeatedNameCase {
    const char* name;
    std::vector<Counters> before;
    std::vector<Counters> after;
    std::vector<std::string> lines;
};

class TrafficRepeatedName : public TrafficMeterTest, public ::testing::WithParamInterface<RepeatedNameCase> {};

// Two rows with one name are two interfaces: each keeps its own previous reading.
TEST_P(TrafficRepeatedName, PairedByNameAndOccurrence) {
    start(GetParam().before);
    serve(GetParam().after);
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(Reports, TrafficRepeatedName,
                         ::testing::Values(RepeatedNameCase{"TwoRows",
                                                            {{"br0", "1000", "1000"}, {"br0", "9000", "9000"}},
                                                            {{"br0", "1128", "1256"}, {"br0", "9384", "9512"}},
                                                            {"br0\t\t1\t2", "br0\t\t3\t4"}},
                                           RepeatedNameCase{
                                               "AroundAnotherInterface",
                                               {{"br0", "0", "0"}, {"eth0", "0", "0"}, {"br0", "5000", "5000"}},
                                               {{"eth0", "128", "0"}, {"br0", "128", "0"}, {"br0", "5256", "5000"}},
                                               {"eth0\t\t1\t0", "br0\t\t1\t0", "br0\t\t2\t0"}},
                                           RepeatedNameCase{"SecondOccurrenceAppears",
                                                            {{"br0", "1000", "0"}},
                                                            {{"br0", "1128", "0"}, {"br0", "7000", "0"}},
                                                            {"br0\t\t1\t0", "br0\t\t0\t0"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficMeterTest, CounterThatWentDownStartsANewBaseline) {
    start({{"ppp0", "10000", "10000"}});
    serve({{"ppp0", "100", "10128"}});
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t0\t1"}));
    serve({{"ppp0", "228", "10128"}});
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t1\t0"}));
}

TEST_F(TrafficMeterTest, NewInterfaceStartsItsBaseline) {
    start({{"eth0", "0", "0"}});
    serve({{"eth0", "0", "0"}, {"ppp0", "5000", "5000"}});
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport({"eth0\t\t0\t0", "ppp0\t\t0\t0"}));
    serve({{"eth0", "0", "0"}, {"ppp0", "5128", "5000"}});
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport({"eth0\t\t0\t0", "ppp0\t\t1\t0"}));
}

TEST_F(TrafficMeterTest, CounterThatIsNoNumberShowsADashAndRestartsItsBaseline) {
    start({{"ppp0", "1000", "1000"}});
    serve({{"ppp0", "n/a", "1128"}});
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t—\t1"}));
    serve({{"ppp0", "2000", ""}});
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t0\t—"}));
    serve({{"ppp0", "2128", "1256"}});
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t1\t0"}));
}

TEST_F(TrafficMeterTest, EveryInterfaceRowIsMeasured) {
    std::vector<Counters> before, after;
    std::vector<std::string> lines;
    for (int i = 0; i < 7; ++i) {
        const std::string name = "if" + std::to_string(i);
        before.push_back({name, "0", "0"});
        after.push_back({name, std::to_string(128 * i), "0"});
        lines.push_back(name + "\t\t" + std::to_string(i) + "\t0");
    }
    start(before);
    serve(after);
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport(lines));
}

// Readings at one instant cannot be divided; the bytes are counted at the next reading.
TEST_F(TrafficMeterTest, NoTimeElapsedShowsZeroAndKeepsTheBytes) {
    start({{"ppp0", "0", "0"}});
    serve({{"ppp0", "128", "0"}});
    tickAfter(0ms);
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t0\t0"}));
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t1\t0"}));
}

TEST_F(TrafficMeterTest, TickArrivingDuringATickIsSkipped) {
    start({{"ppp0", "0", "0"}});
    t.http.calls.clear();
    int nestedTicks = 0;
    t.http.onSend = [&](const HttpCall&) {
        if (nestedTicks++ == 0) meter.tick();
    };
    serve({{"ppp0", "128", "0"}});
    tickAfter(1000ms);
    EXPECT_EQ(t.http.paths(), (std::vector<std::string>{"/info.html", "/infotracount.html"}));
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t1\t0"}));

    tickAfter(1000ms);
    EXPECT_EQ(t.http.calls.size(), 4u);
}

struct OutageCase {
    const char* name;
    const char* path;  // the page that fails
    int status;        // 0: no answer at all; otherwise an empty page with this status
    bool refused;
};

class TrafficOutage : public TrafficMeterTest, public ::testing::WithParamInterface<OutageCase> {
protected:
    void fail() {
        if (GetParam().status == 0) t.http.noAnswer(GetParam().path);
        else t.http.answer(GetParam().path, "", GetParam().status);
    }
    std::string failureText() const { return GetParam().refused ? kRefusedAdminInfo : kSilentModemInfo; }
    ShownBox failureBox() const {
        if (GetParam().refused)
            return {kWrongAdminPasswordText, "Ошибка доступа", MsgIcon::Exclamation, MsgButtons::Ok};
        return {kModemNotFoundText, "Ошибка", MsgIcon::Error, MsgButtons::Ok};
    }
};

// Zeros would read as an idle line, and a box on every tick would bury the window. The meter says
// the failure once, keeps asking, and once the modem answers takes a new baseline: the counters
// moved on meanwhile, and their difference over the outage is no rate.
TEST_P(TrafficOutage, IsSaidOnceThenTheRatesResumeWithoutASpike) {
    start({{"ppp0", "1000", "1000"}});
    fail();
    t.http.calls.clear();
    for (int tick = 0; tick < 3; ++tick) {
        tickAfter(1000ms);
        EXPECT_EQ(view.info, failureText()) << "tick " << tick;
    }
    EXPECT_EQ(t.toolkit.boxes, std::vector<ShownBox>{failureBox()});
    const auto paths = t.http.paths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/info.html"), 3);

    t.http.answer("/info.html", infoPage("ZXDSL 531BII"));
    serve({{"ppp0", "900000000", "1000"}});
    tickAfter(1000ms);
    EXPECT_EQ(view.info, "Подсчет скорости...");
    serve({{"ppp0", "900000128", "1256"}});
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t1\t2"}));

    // A later outage is told again.
    fail();
    tickAfter(1000ms);
    EXPECT_EQ(t.toolkit.boxes.size(), 2u);
    EXPECT_EQ(view.info, failureText());
}

INSTANTIATE_TEST_SUITE_P(Reports, TrafficOutage,
                         ::testing::Values(OutageCase{"ModelPageUnanswered", "/info.html", 0, false},
                                           OutageCase{"ModelPageEmpty", "/info.html", 200, false},
                                           OutageCase{"ModelPageRefused", "/info.html", 401, true},
                                           OutageCase{"CountersUnanswered", "/infotracount.html", 0, false},
                                           OutageCase{"CountersRefused", "/infotracount.html", 401, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficMeterTest, FailedModelReadSkipsTheCountersPage) {
    start({{"ppp0", "1000", "1000"}});
    t.http.calls.clear();
    t.http.noAnswer("/info.html");
    tickAfter(1000ms);
    EXPECT_EQ(t.http.paths(), std::vector<std::string>{"/info.html"});
}

// A meter switched on against a silent modem says so rather than that it is measuring, and starts
// measuring by itself once the modem answers.
TEST_F(TrafficMeterTest, StartedAgainstASilentModem) {
    t.http.noAnswer("/info.html");
    start({{"ppp0", "0", "0"}});
    EXPECT_EQ(view.infoHistory, std::vector<std::string>{kSilentModemInfo});
    tickAfter(1000ms);
    EXPECT_EQ(t.toolkit.boxes.size(), 1u);

    t.http.answer("/info.html", infoPage("ZXDSL 531BII"));
    tickAfter(1000ms);
    EXPECT_EQ(view.info, "Подсчет скорости...");
    serve({{"ppp0", "128", "0"}});
    tickAfter(1000ms);
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t1\t0"}));

    // Switched off and on again during an outage: the user asked anew and is told anew.
    t.http.noAnswer("/info.html");
    tickAfter(1000ms);
    meter.stop();
    start({{"ppp0", "128", "0"}});
    EXPECT_EQ(t.toolkit.boxes.size(), 3u);
}

// A silent modem that then refuses the password has a new thing to say.
TEST_F(TrafficMeterTest, OutageThatChangesItsKindIsToldAgain) {
    start({{"ppp0", "0", "0"}});
    t.http.noAnswer("/info.html");
    tickAfter(1000ms);
    tickAfter(1000ms);
    t.http.answer("/info.html", "", 401);
    tickAfter(1000ms);
    tickAfter(1000ms);
    ASSERT_EQ(t.toolkit.boxes.size(), 2u);
    EXPECT_EQ(t.toolkit.boxes[0].text, kModemNotFoundText);
    EXPECT_EQ(t.toolkit.boxes[1].text, kWrongAdminPasswordText);
    EXPECT_EQ(view.info, kRefusedAdminInfo);
}

struct CountersPageCase {
    const char* model;
    std::vector<std::string> paths;
};

class TrafficCountersPage : public TrafficMeterTest, public ::testing::WithParamInterface<CountersPageCase> {};

TEST_P(TrafficCountersPage, FollowsTheModelReadFromTheModem) {
    t.http.answer("/info.html", infoPage(GetParam().model));
    meter.updateTraffic(true);
    EXPECT_EQ(t.http.paths(), GetParam().paths);
    EXPECT_EQ(t.state.model, GetParam().model);
}

INSTANTIATE_TEST_SUITE_P(Reports, TrafficCountersPage,
                         ::testing::Values(CountersPageCase{"ZXDSL 831AII", {"/info.html", "/statsifc.html"}},
                                           CountersPageCase{"ZXDSL 531BII", {"/info.html", "/infotracount.html"}},
                                           CountersPageCase{"ZXDSL 831CII", {"/info.html"}},
                                           CountersPageCase{"ZXDSL 831", {"/info.html"}}));

TEST_F(TrafficMeterTest, StoppedMeterIgnoresTicksAndKeepsTheLastReport) {
    meter.tick();
    EXPECT_TRUE(t.http.calls.empty());

    start({{"ppp0", "0", "0"}});
    serve({{"ppp0", "128", "0"}});
    tickAfter(1000ms);
    meter.stop();
    const auto calls = t.http.calls.size();
    tickAfter(1000ms);
    EXPECT_EQ(t.http.calls.size(), calls);
    EXPECT_EQ(view.info, trafficReport({"ppp0\t\t1\t0"}));
}

}  // namespace
}  // namespace qirvel
