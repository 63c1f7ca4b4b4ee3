// SPDX-License-Identifier: GPL-3.0-or-later
// zxdsl-sim seen from outside: its start line, authentication, request log, page cells per
// model, provisioning state and fault switches, all over loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "modem/page_reader.h"
#include "processes.h"

namespace {

using namespace std::chrono_literals;
using qirvel::PageTable;
using qirvel::testing::runSimulator;
using qirvel::testing::SimProcess;
using qirvel::testing::TempDir;

httplib::Client modemClient(const SimProcess& sim, const std::string& user = "admin",
                            const std::string& password = "vusto") {
    httplib::Client client("127.0.0.1", sim.port());
    client.set_connection_timeout(2);
    client.set_read_timeout(3);
    if (!user.empty()) client.set_basic_auth(user.c_str(), password.c_str());
    return client;
}

std::string get(const SimProcess& sim, const std::string& path) {
    auto client = modemClient(sim);
    const auto result = client.Get(path.c_str());
    EXPECT_TRUE(result) << path;
    return result ? result->body : std::string();
}

// The status of a GET, 0 when nothing came back.
int statusOf(const SimProcess& sim, const std::string& path) {
    auto client = modemClient(sim);
    const auto result = client.Get(path.c_str());
    return result ? result->status : 0;
}

PageTable scraped(const std::string& page) {
    PageTable table;
    qirvel::scrapePage(page, table);
    return table;
}

// Sends a request as written and collects what comes back until the server closes or the
// limit passes.
std::string rawExchange(int port, const std::string& request, std::chrono::milliseconds limit = 3s) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string received;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(socket, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left <= 0ms) break;
            pollfd descriptor{socket, POLLIN, 0};
            if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[65536];
            const auto got = ::recv(socket, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            received.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(socket);
    return received;
}

// "admin:vusto" in base64.
const std::string kGoodAuthorization = "Authorization: Basic YWRtaW46dnVzdG8=\r\n";

std::string http10Get(const std::string& target, const std::string& extraHeaders = kGoodAuthorization) {
    return "GET " + target + " HTTP/1.0\r\nUser-Agent: QIRVEL Agent\r\n" + extraHeaders + "\r\n";
}

TEST(SimStart, PrintsItsLoopbackAddressAndEndsAtItsLifetime) {
    const auto run = runSimulator({"--listen", "127.0.0.1:0", "--lifetime", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::regex_match(run.output, std::regex("listening 127\\.0\\.0\\.1:[1-9][0-9]*\n"))) << run.output;
}

class SimRefusesListenAddress : public ::testing::TestWithParam<const char*> {};

TEST_P(SimRefusesListenAddress, WithExitCodeTwoAndWithoutListening) {
    const auto run = runSimulator({"--listen", GetParam(), "--lifetime", "5"});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_EQ(run.output.find("listening"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(NotLoopback, SimRefusesListenAddress,
                         ::testing::Values("10.0.0.1:0", "0.0.0.0:0", "192.168.1.1:80", "example.com:0", "127.0.0.1",
                                           "127.0.0.1:99999"));

struct Credentials {
    const char* user;
    const char* password;
};

class SimRefusesCredentials : public ::testing::TestWithParam<Credentials> {};

TEST_P(SimRefusesCredentials, WithA401PageThatSaysUnauthorized) {
    SimProcess sim;
    auto client = modemClient(sim, GetParam().user, GetParam().password);
    const auto result = client.Get("/info.html");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 401);
    EXPECT_EQ(result->get_header_value("WWW-Authenticate"), "Basic realm=\"ZXDSL\"");
    EXPECT_NE(result->body.find("401 Unauthorized"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Wrong, SimRefusesCredentials,
                         ::testing::Values(Credentials{"", ""}, Credentials{"admin", "wrong"},
                                           Credentials{"root", "vusto"}, Credentials{"admin", "vusto "}));

TEST(SimAuth, HonoursCredentialsGivenOnTheCommandLine) {
    SimProcess sim({"--user", "boss", "--password", "p:ss w"});
    auto client = modemClient(sim, "boss", "p:ss w");
    const auto result = client.Get("/info.html");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

// Rows whose cell 0 contains "firmware" in any letter case.
std::vector<int> firmwareRows(const PageTable& table) {
    std::vector<int> rows;
    for (int r = 0; r < PageTable::kSize; ++r) {
        auto text = table.cell(0, r);
        for (auto& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (text.find("firmware") != std::string::npos) rows.push_back(r);
    }
    return rows;
}

class SimInfoPage : public ::testing::TestWithParam<const char*> {};

TEST_P(SimInfoPage, NamesTheModelInItsOneFirmwareRow) {
    SimProcess sim({"--model", GetParam()});
    const auto table = scraped(get(sim, "/info.html"));
    const auto rows = firmwareRows(table);
    ASSERT_EQ(rows.size(), 1u);
    const auto& version = table.cell(1, rows[0]);
    EXPECT_EQ(version.substr(0, version.find('V')), GetParam());
    EXPECT_GT(version.size(), std::string(GetParam()).size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Models, SimInfoPage,
                         ::testing::Values("ZXDSL 531BII", "ZXDSL 831AII", "ZXDSL 831CII", "ZXDSL 831", "ZXDSL 831C",
                                           "Some Other Box"));

TEST(SimInfoPage, SoftwareRowReplacesTheFirmwareRow) {
    SimProcess sim({"--model", "ZXDSL 831", "--software-row"});
    const auto table = scraped(get(sim, "/info.html"));
    EXPECT_TRUE(firmwareRows(table).empty());
    int softwareRows = 0;
    for (int r = 0; r < PageTable::kSize; ++r) {
        if (table.cell(0, r) != "Software Version:") continue;
        ++softwareRows;
        EXPECT_EQ(table.cell(1, r).rfind("ZXDSL 831V", 0), 0u) << table.cell(1, r);
    }
    EXPECT_EQ(softwareRows, 1);
}

TEST(SimModel, CanBeChangedAtRunTime) {
    SimProcess sim;
    sim.fetch("/sim/model?name=ZXDSL%20831AII");
    const auto table = scraped(get(sim, "/info.html"));
    EXPECT_EQ(table.cell(1, firmwareRows(table).at(0)).rfind("ZXDSL 831AIIV", 0), 0u);
    EXPECT_NE(sim.fetch("/sim/state.json").find("\"model\":\"ZXDSL 831AII\""), std::string::npos);
}

TEST(SimRequestLog, KeepsTheRequestLineVerbatimAndHidesCredentials) {
    SimProcess sim;
    const std::string target = "/wancfg.cmd?action=view&x=%41b|c";
    rawExchange(sim.port(), http10Get(target));
    rawExchange(sim.port(), http10Get("/info.html", "Authorization: Basic YWRtaW46d3Jvbmc=\r\n"));
    sim.fetch("/sim/state.json");

    const auto lines = sim.logLines();
    ASSERT_EQ(lines.size(), 2u) << "control requests are not modem requests";
    EXPECT_EQ(sim.requestLines().at(0), "GET " + target + " HTTP/1.0");
    EXPECT_NE(lines[0].find("\"auth\":true"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"User-Agent\":\"QIRVEL Agent\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"Authorization\":\"Basic ***\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"auth\":false"), std::string::npos) << lines[1];
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("YWRtaW46"), std::string::npos) << line;
        EXPECT_EQ(line.find("vusto"), std::string::npos) << line;
    }
}

struct SecretCase {
    const char* name;
    const char* sent;
    const char* logged;
};

class SimRequestLogSecrets : public ::testing::TestWithParam<SecretCase> {};

TEST_P(SimRequestLogSecrets, AreMaskedLikeTheAuthorizationHeader) {
    SimProcess sim({"--model", "ZXDSL 831CII"});
    rawExchange(sim.port(), http10Get(GetParam().sent));
    const auto lines = sim.requestLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("GET ") + GetParam().logged + " HTTP/1.0");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SimRequestLogSecrets,
    ::testing::Values(SecretCase{"PppPassword",
                                 "/ntwksum2.cgi?pppUserName=ppp1%40kvt&pppPassword=s%26cr%20t&serviceName=pppoe_1_50",
                                 "/ntwksum2.cgi?pppUserName=ppp1%40kvt&pppPassword=***&serviceName=pppoe_1_50"},
                      SecretCase{"PppPasswordLast", "/enblservice.cgi?pppUserName=u&pppPassword=pw",
                                 "/enblservice.cgi?pppUserName=u&pppPassword=***"},
                      SecretCase{"WifiKey", "/wlsecurity_11g.wl?wlAuthMode=psk&wlWpaPsk=%20k3y+x&wlWpaGtkRekey=0",
                                 "/wlsecurity_11g.wl?wlAuthMode=psk&wlWpaPsk=***&wlWpaGtkRekey=0"},
                      SecretCase{"EncodedName", "/ntwksum2.cgi?ppp%50assword=pw&wlWpa%50sk=key",
                                 "/ntwksum2.cgi?ppp%50assword=***&wlWpa%50sk=***"},
                      SecretCase{"EmptyValueStaysEmpty", "/ntwksum2.cgi?pppPassword=&enblService=1",
                                 "/ntwksum2.cgi?pppPassword=&enblService=1"},
                      SecretCase{"OtherFieldsVerbatim", "/ntwksum2.cgi?xpppPassword=a&pppPasswordx=b&wlWpa=tkip",
                                 "/ntwksum2.cgi?xpppPassword=a&pppPasswordx=b&wlWpa=tkip"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimRequestLog, IsReadableByItsOwnerOnly) {
    SimProcess sim;
    struct stat status {};
    ASSERT_EQ(::stat(sim.logPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A log that was there before, readable by all, is made private too.
    TempDir temp;
    temp.write("earlier.jsonl", "");
    ::chmod(temp.file("earlier.jsonl").c_str(), 0644);
    const auto run = runSimulator({"--listen", "127.0.0.1:0", "--lifetime", "1", "--log", temp.file("earlier.jsonl")});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(::stat(temp.file("earlier.jsonl").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(SimRequestLog, EscapesQuotesAndControlCharactersAsJson) {
    SimProcess sim;
    rawExchange(sim.port(), http10Get("/info.html", kGoodAuthorization + "X-Note: say \"hi\"\\ \x01\r\n"));
    const auto lines = sim.logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("X-Note":"say \"hi\"\\ \u0001")"), std::string::npos) << lines[0];
}

struct CellPlace {
    int cell;
    int row;
};

struct LineLayout {
    const char* model;
    const char* path;
    CellPlace modulation;
    CellPlace uptime;
    CellPlace rateDown, rateUp;
    CellPlace snr, attenuation;
};

class SimLineStatistics : public ::testing::TestWithParam<LineLayout> {};

TEST_P(SimLineStatistics, StandInTheCellsTheModelIsReadFrom) {
    const auto& layout = GetParam();
    SimProcess sim({"--model", layout.model});
    const auto table = scraped(get(sim, layout.path));
    const auto at = [&](CellPlace place) { return table.cell(place.cell, place.row); };
    EXPECT_TRUE(at(layout.modulation) == "ADSL2+" || at(layout.modulation) == "G.DMT") << at(layout.modulation);
    EXPECT_TRUE(std::regex_match(at(layout.uptime), std::regex("[0-9]+:[0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << at(layout.uptime);
    EXPECT_EQ(at(layout.rateDown), "8128");
    EXPECT_EQ(at(layout.rateUp), "1023");
    EXPECT_EQ(at(layout.snr), "12.4");
    EXPECT_EQ(at(layout.attenuation), "31.5");
}

INSTANTIATE_TEST_SUITE_P(
    Models, SimLineStatistics,
    ::testing::Values(LineLayout{"ZXDSL 531BII", "/infodsl.html", {1, 0}, {1, 1}, {1, 2}, {3, 2}, {1, 4}, {3, 4}},
                      LineLayout{"ZXDSL 831AII", "/statsadsl.html", {1, 0}, {1, 1}, {1, 2}, {3, 2}, {1, 4}, {3, 4}},
                      LineLayout{"ZXDSL 831C", "/infodsl.html", {1, 0}, {3, 1}, {1, 4}, {2, 4}, {1, 6}, {1, 7}},
                      LineLayout{"ZXDSL 831", "/infodsl.htm", {1, 0}, {3, 1}, {1, 4}, {2, 4}, {1, 6}, {1, 7}},
                      LineLayout{"ZXDSL 831", "/infodsl.html", {1, 0}, {3, 1}, {1, 4}, {2, 4}, {1, 6}, {1, 7}},
                      LineLayout{"ZXDSL 831CII", "/statsadsl.html", {1, 0}, {3, 1}, {1, 11}, {2, 11}, {1, 7}, {1, 8}}));

TEST(SimLineStatistics, UptimeRestartsWithAReboot) {
    SimProcess sim({"--clock", "manual"});
    sim.fetch("/sim/clock?advance=100");
    EXPECT_EQ(scraped(get(sim, "/infodsl.html")).cell(1, 1), "0:00:01:40");
    get(sim, "/clear.html");
    EXPECT_EQ(scraped(get(sim, "/infodsl.html")).cell(1, 1), "0:00:00:00");
}

TEST(SimWirelessClients, ListStationsFromRowThree) {
    SimProcess sim;
    const auto table = scraped(get(sim, "/wlclientview.cmd"));
    EXPECT_TRUE(table.cell(0, 2).size() > 0);
    for (int r = 3; r <= 5; ++r) {
        EXPECT_TRUE(std::regex_match(table.cell(0, r), std::regex("([0-9A-F]{2}:){5}[0-9A-F]{2}"))) << r;
        EXPECT_TRUE(std::regex_match(table.cell(1, r), std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"))) << r;
    }
    EXPECT_EQ(table.cell(0, 6), "");
}

struct CountersPage {
    const char* model;
    const char* path;
};

class SimInterfaceCounters : public ::testing::TestWithParam<CountersPage> {};

TEST_P(SimInterfaceCounters, GrowBetweenTwoReads) {
    SimProcess sim({"--model", GetParam().model, "--clock", "manual"});
    const auto first = scraped(get(sim, GetParam().path));
    sim.fetch("/sim/clock?advance=0.3");
    const auto second = scraped(get(sim, GetParam().path));
    EXPECT_EQ(first.cell(0, 2), "br0");
    int interfaces = 0;
    for (int r = 2; !second.cell(0, r).empty(); ++r, ++interfaces) {
        EXPECT_EQ(first.cell(0, r), second.cell(0, r));
        EXPECT_GT(std::stoll(second.cell(1, r)), std::stoll(first.cell(1, r))) << second.cell(0, r);
        EXPECT_GT(std::stoll(second.cell(5, r)), std::stoll(first.cell(5, r))) << second.cell(0, r);
    }
    EXPECT_EQ(interfaces, 5) << "four LAN interfaces and the starting WAN connection";
}

INSTANTIATE_TEST_SUITE_P(Pages, SimInterfaceCounters,
                         ::testing::Values(CountersPage{"ZXDSL 531BII", "/infotracount.html"},
                                           CountersPage{"ZXDSL 831AII", "/statsifc.html"}));

TEST(SimInterfaceCounters, StandStillAtRateZero) {
    SimProcess sim({"--rate", "0", "--clock", "manual"});
    const auto first = scraped(get(sim, "/infotracount.html"));
    sim.fetch("/sim/clock?advance=200");
    const auto second = scraped(get(sim, "/infotracount.html"));
    EXPECT_EQ(first.cell(1, 2), second.cell(1, 2));
    EXPECT_EQ(first.cell(5, 2), second.cell(5, 2));
}

// The row of the WAN page whose cell `nameCell` is `name`, -1 when there is none.
int wanRow(const PageTable& table, int nameCell, const std::string& name) {
    for (int r = 1; r < PageTable::kSize; ++r)
        if (table.cell(nameCell, r) == name) return r;
    return -1;
}

void addBridge(const SimProcess& sim, const std::string& vpi, const std::string& vci) {
    get(sim, "/ntwkprtcl.cgi?atmVpi=" + vpi + "&atmVci=" + vci + "&atmServiceCategory=UBR&quickSetup=0");
    get(sim, "/ntwksum2.cgi?ntwkPrtcl=3&encapMode=0&serviceName=br_" + vpi + "_" + vci);
    get(sim, "/wancfg.cmd?action=add");
}

TEST(SimWanConnections, StartWithOneConnectionUnlessAskedNotTo) {
    SimProcess sim;
    const auto table = scraped(get(sim, "/wancfg.cmd?action=view"));
    EXPECT_FALSE(table.cell(0, 0).empty());
    EXPECT_FALSE(table.cell(0, 1).empty());
    EXPECT_TRUE(table.cell(0, 2).empty());

    SimProcess empty({"--empty-wan"});
    const auto emptyTable = scraped(get(empty, "/wancfg.htm?action=view"));
    EXPECT_FALSE(emptyTable.cell(0, 0).empty());
    EXPECT_TRUE(emptyTable.cell(0, 1).empty());
}

void setUpRouter(const SimProcess& sim, const std::string& user) {
    get(sim, "/ntwkprtcl.cgi?atmVpi=1&atmVci=50");
    get(sim, "/unnumppp.cgi?ntwkPrtcl=0&encapMode=0&serviceName=pppoe_1_50");
    get(sim, "/pppoe.cgi?useStaticIpAddress=0&enblNat=1&pppmtu=1492");
    get(sim, "/ntwksum2.cgi?pppUserName=" + user + "&pppPassword=s%26cr%20t&enblService=1&serviceName=pppoe_1_50");
}

TEST(SimWanConnections, BridgeThenRouterAfterRemovalOfThePvc) {
    SimProcess sim({"--empty-wan"});
    addBridge(sim, "1", "50");
    auto table = scraped(get(sim, "/wancfg.cmd?action=view"));
    auto row = wanRow(table, 0, "br_1_50");
    ASSERT_EQ(row, 1);
    EXPECT_EQ(table.cell(1, row), "1/50");
    EXPECT_EQ(table.cell(6, row), "Up Bridged");
    EXPECT_NE(sim.fetch("/sim/state.json").find(R"({"name":"br_1_50","vpi":1,"vci":50,"mode":"bridged")"),
              std::string::npos);

    get(sim, "/wancfg.cmd?action=remove&rmLst=1|50|1");
    EXPECT_TRUE(scraped(get(sim, "/wancfg.cmd?action=view")).cell(0, 1).empty());
    EXPECT_NE(sim.fetch("/sim/state.json").find(R"("connections":[])"), std::string::npos);

    setUpRouter(sim, "ppp%2Bx%40kvt");
    EXPECT_EQ(statusOf(sim, "/wancfg.cmd?action=add"), 200);
    table = scraped(get(sim, "/wancfg.cmd?action=view"));
    row = wanRow(table, 0, "pppoe_1_50");
    ASSERT_EQ(row, 1);
    EXPECT_EQ(table.cell(6, row), "Up PPPoE");
    EXPECT_TRUE(std::regex_match(table.cell(5, row), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+")));
    const auto state = sim.fetch("/sim/state.json");
    EXPECT_NE(state.find(R"("mode":"pppoe","ppp_user":"ppp+x@kvt","ppp_password_set":true)"), std::string::npos)
        << state;
    EXPECT_EQ(state.find("s&cr t"), std::string::npos) << "the PPP password stays hidden";
}

// Adding over a PVC that is taken is an error, so a program that forgets the removal shows.
TEST(SimWanConnections, AddOnATakenPvcIsRefusedAndChangesNothing) {
    SimProcess sim({"--empty-wan"});
    addBridge(sim, "1", "50");
    const auto before = sim.fetch("/sim/state.json");

    setUpRouter(sim, "ppp2%40kvt");
    const auto pending = sim.fetch("/sim/state.json");
    auto client = modemClient(sim);
    const auto refused = client.Get("/wancfg.cmd?action=add");
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->status == 400 || refused->status == 409) << refused->status;
    EXPECT_NE(refused->body.find("1/50"), std::string::npos) << refused->body;
    const auto withoutCounters = [](const std::string& state) { return state.substr(0, state.find("\"counters\"")); };
    EXPECT_EQ(withoutCounters(sim.fetch("/sim/state.json")), withoutCounters(pending));
    EXPECT_NE(pending.find(R"("connections":[{"name":"br_1_50","vpi":1,"vci":50,"mode":"bridged")"), std::string::npos)
        << pending;
    EXPECT_NE(before.find(R"("connections":[{"name":"br_1_50","vpi":1,"vci":50,"mode":"bridged")"), std::string::npos);
    const auto table = scraped(get(sim, "/wancfg.cmd?action=view"));
    EXPECT_EQ(wanRow(table, 0, "br_1_50"), 1);
    EXPECT_EQ(wanRow(table, 0, "pppoe_1_50"), -1);
    EXPECT_TRUE(table.cell(0, 2).empty());
}

TEST(SimWanConnections, RemovalTouchesOnlyItsOwnPvc) {
    SimProcess sim({"--empty-wan"});
    addBridge(sim, "1", "91");
    addBridge(sim, "1", "92");
    get(sim, "/wancfg.cmd?action=remove&rmLst=1%7C91%7C1");
    const auto table = scraped(get(sim, "/wancfg.cmd?action=view"));
    EXPECT_EQ(wanRow(table, 0, "br_1_91"), -1);
    EXPECT_EQ(wanRow(table, 0, "br_1_92"), 1);
}

// A bridge and a PPPoE service on one PVC, as some modems list them; one removal takes both.
TEST(SimWanConnections, StartWithTheConnectionsGivenTwoOnOnePvc) {
    SimProcess sim({"--wan", "br_1_50@1/50", "--wan", "pppoe_1_50@1/50"});
    auto table = scraped(get(sim, "/wancfg.cmd?action=view"));
    EXPECT_EQ(wanRow(table, 0, "br_0_35"), 1);
    EXPECT_EQ(wanRow(table, 0, "br_1_50"), 2);
    EXPECT_EQ(wanRow(table, 0, "pppoe_1_50"), 3);
    EXPECT_EQ(table.cell(6, 2), "Up Bridged");
    EXPECT_EQ(table.cell(6, 3), "Up PPPoE");

    get(sim, "/wancfg.cmd?action=remove&rmLst=1|50|1");
    table = scraped(get(sim, "/wancfg.cmd?action=view"));
    EXPECT_EQ(wanRow(table, 0, "br_0_35"), 1);
    EXPECT_TRUE(table.cell(0, 2).empty());
}

TEST(SimWanConnections, WanOptionTakesNameAtPvcOnly) {
    for (const char* value : {"br_1_50", "@1/50", "br_1_50@1", "br_1_50@1/x", "br_1_50@-1/50", "br_1_50@1/50/2"}) {
        const auto run = runSimulator({"--listen", "127.0.0.1:0", "--lifetime", "5", "--wan", value});
        EXPECT_EQ(run.exitCode, 2) << value << "\n" << run.output;
        EXPECT_EQ(run.output.find("listening"), std::string::npos) << run.output;
    }
}

TEST(SimWanConnections, PvcFirstLayoutOf831CII) {
    SimProcess sim({"--model", "ZXDSL 831CII", "--empty-wan"});
    get(sim, "/ntwkprtcl.cgi?atmVpi=1&atmVci=50");
    get(sim, "/pppoe.cgi?ntwkPrtcl=0&encapMode=0&vlanId=-1&serviceName=br_1_50");
    get(sim, "/enblservice.cgi?pppUserName=ppp1%40kvt&pppPassword=pw&enblOnDemand=0");
    get(sim, "/ntwksum2.cgi?enblIgmp=0&enblService=1&serviceName=br_1_50");
    get(sim, "/wancfg.cmd?action=add");
    const auto table = scraped(get(sim, "/wancfg.cmd?action=view"));
    EXPECT_EQ(table.cell(0, 1), "1/50");
    EXPECT_EQ(table.cell(4, 1), "br_1_50");
    EXPECT_EQ(table.cell(9, 1), "Connected");
    EXPECT_TRUE(std::regex_match(table.cell(10, 1), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+")));
    EXPECT_NE(sim.fetch("/sim/state.json").find(R"("name":"br_1_50","vpi":1,"vci":50,"mode":"pppoe")"),
              std::string::npos);
}

TEST(SimCommands, ReachTheStateDecoded) {
    SimProcess sim;
    get(sim, "/disconnect.cgi");
    get(sim, "/disconnect.html");
    get(sim, "/clear.html");
    get(sim, "/adslcfg.cgi?adslDisable=0&adslFlag=134217855");
    get(sim, "/groupconfg.cgi?ChoiceLocalBox=nas_1_91|nas_1_92|eth0.3|&Prio=3&Igmp=1&webgroupName=TV_GRP&ChangNo=0");
    get(sim, "/wlsecurity_11g.wl?wlAuthMode=psk&wlWpaPsk=%20a%26b%23c%25d%2B%D0%AF&wlWpaGtkRekey=0&wlWpa=tkip");
    get(sim,
        "/scvrtsrv.cmd?action=add&srvName=2/80&eStart=80&eEnd=81&iStart=8080&iEnd=8081&proto=2"
        "&srvAddr=192.168.1.2&srcAddr=0.0.0.0&srcMask=0.0.0.0");
    sim.fetch("/sim/model?name=ZXDSL%20831");
    get(sim, "/rebootinfo.cgi");
    sim.fetch("/sim/model?name=ZXDSL%20831AII");
    get(sim, "/portmapcfg.cmd?action=edit&groupName=USB&choiceBox=|nas_1_50|usb0|");
    const auto state = sim.fetch("/sim/state.json");
    for (const char* expected : {
             R"("tv_group":{"name":"TV_GRP","members":["nas_1_91","nas_1_92","eth0.3"]})",
             R"("usb_portmap":{"name":"USB","members":["nas_1_50","usb0"]})",
             "\"wifi_key_set\":true,\"wifi_key\":\" a&b#c%d+\xD0\xAF\",\"wifi_key_length\":10",
             R"("port_forwards":[{"srvName":"2/80","eStart":"80","eEnd":"81","iStart":"8080","iEnd":"8081",)"
             R"("proto":"2","srvAddr":"192.168.1.2","srcAddr":"0.0.0.0","srcMask":"0.0.0.0"}])",
             R"("counters":{"relogins":2,"reboots":2,"line_resets":1,"requests":9})",
         })
        EXPECT_NE(state.find(expected), std::string::npos) << expected << "\n" << state;
}

TEST(SimCommands, UnknownPathIsAnEmpty404) {
    SimProcess sim;
    auto client = modemClient(sim);
    const auto result = client.Get("/no/such/page.html");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    EXPECT_TRUE(result->body.empty());
}

// Paths the program sends only to some models, as its description decides them: any other
// model answers 404 and the request changes nothing.
struct ModelPathCase {
    const char* model;
    const char* path;
    int status;
};

void PrintTo(const ModelPathCase& c, std::ostream* out) { *out << c.model << " " << c.path; }

class SimModelPaths : public ::testing::TestWithParam<ModelPathCase> {};

TEST_P(SimModelPaths, AnswerOnlyTheModelsTheyAreSentTo) {
    SimProcess sim({"--model", GetParam().model});
    const auto before = sim.fetch("/sim/state.json");
    auto client = modemClient(sim);
    const auto result = client.Get(GetParam().path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, GetParam().status);
    if (GetParam().status != 404) return;
    EXPECT_TRUE(result->body.empty());
    const auto after = sim.fetch("/sim/state.json");
    EXPECT_EQ(after.substr(0, after.find("\"counters\"")), before.substr(0, before.find("\"counters\"")));
    EXPECT_NE(after.find(R"("relogins":0,"reboots":0,"line_resets":0,"requests":1})"), std::string::npos) << after;
}

const char* const kWifiKeyPath = "/wlsecurity_11g.wl?wlAuthMode=psk&wlWpaPsk=12345678&wlWpa=tkip";
const char* const kTvGroupPath = "/groupconfg.cgi?ChoiceLocalBox=nas_1_91|nas_1_92|eth0.3|&webgroupName=TV_GRP";
const char* const kPortmapPath = "/portmapcfg.cmd?action=edit&groupName=USB&choiceBox=|usb0|";

INSTANTIATE_TEST_SUITE_P(
    Description, SimModelPaths,
    ::testing::Values(
        // The reboot page of one family is unknown to the other.
        ModelPathCase{"ZXDSL 831", "/rebootinfo.cgi", 200}, ModelPathCase{"ZXDSL 831CII", "/rebootinfo.cgi", 200},
        ModelPathCase{"ZXDSL 831", "/clear.html", 404}, ModelPathCase{"ZXDSL 831CII", "/clear.html", 404},
        ModelPathCase{"ZXDSL 531BII", "/rebootinfo.cgi", 404}, ModelPathCase{"ZXDSL 831C", "/rebootinfo.cgi", 404},
        ModelPathCase{"ZXDSL 831AII", "/clear.html", 200}, ModelPathCase{"Some Other Box", "/clear.html", 200},
        ModelPathCase{"Some Other Box", "/rebootinfo.cgi", 404},
        // Wi-Fi, the IPTV group and the counters page are the 531BII's alone.
        ModelPathCase{"ZXDSL 531BII", kWifiKeyPath, 200}, ModelPathCase{"ZXDSL 831", kWifiKeyPath, 404},
        ModelPathCase{"ZXDSL 831AII", "/wlclientview.cmd", 404}, ModelPathCase{"ZXDSL 531BII", kTvGroupPath, 200},
        ModelPathCase{"ZXDSL 831C", kTvGroupPath, 404}, ModelPathCase{"ZXDSL 831CII", "/infotracount.html", 404},
        // The USB port map and its counters page are the 831AII's.
        ModelPathCase{"ZXDSL 831AII", kPortmapPath, 200}, ModelPathCase{"ZXDSL 531BII", kPortmapPath, 404},
        ModelPathCase{"ZXDSL 531BII", "/statsifc.html", 404},
        // The 831CII sets a connection up with pages of its own.
        ModelPathCase{"ZXDSL 831CII", "/enblbridge.cgi?ntwkPrtcl=3&serviceName=br_1_50", 200},
        ModelPathCase{"ZXDSL 831", "/enblbridge.cgi?ntwkPrtcl=3&serviceName=br_1_50", 404},
        ModelPathCase{"ZXDSL 531BII", "/enblservice.cgi?pppUserName=u&pppPassword=p", 404},
        ModelPathCase{"ZXDSL 831CII", "/unnumppp.cgi?ntwkPrtcl=0&serviceName=pppoe_1_50", 404},
        ModelPathCase{"Some Other Box", "/unnumppp.cgi?ntwkPrtcl=0&serviceName=pppoe_1_50", 200},
        // Line pages as the line report reads them; the 831 falls back to "/infodsl.html".
        ModelPathCase{"ZXDSL 831", "/infodsl.html", 200}, ModelPathCase{"ZXDSL 831C", "/infodsl.htm", 404},
        ModelPathCase{"ZXDSL 531BII", "/statsadsl.html", 404}, ModelPathCase{"ZXDSL 831AII", "/infodsl.html", 404},
        ModelPathCase{"ZXDSL 831CII", "/infodsl.html", 404}, ModelPathCase{"Some Other Box", "/infodsl.html", 404},
        // What every model is sent.
        ModelPathCase{"Some Other Box", "/wancfg.htm?action=view", 200},
        ModelPathCase{"ZXDSL 831CII", "/pppoe.cgi?ntwkPrtcl=0&serviceName=br_1_50", 200},
        ModelPathCase{"ZXDSL 831", "/adslcfg.cgi?adslDisable=0&adslFlag=134217855", 200}));

TEST(SimModelPaths, FollowTheModelChangedAtRunTime) {
    SimProcess sim;
    EXPECT_EQ(statusOf(sim, "/clear.html"), 200);
    sim.fetch("/sim/model?name=ZXDSL%20831");
    EXPECT_EQ(statusOf(sim, "/clear.html"), 404);
    EXPECT_EQ(statusOf(sim, "/rebootinfo.cgi"), 200);
}

class SimDisconnectPage : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(SimDisconnectPage, OptionLeavesTheModemOneOfTheTwo) {
    const auto& [known, unknown] = GetParam();
    SimProcess sim({"--model", "ZXDSL 831", "--disconnect-page", known});
    auto client = modemClient(sim);
    const auto missing = client.Get(unknown);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_TRUE(missing->body.empty());
    EXPECT_NE(sim.fetch("/sim/state.json").find("\"relogins\":0"), std::string::npos);
    EXPECT_EQ(statusOf(sim, known), 200);
    EXPECT_NE(sim.fetch("/sim/state.json").find("\"relogins\":1"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Pages, SimDisconnectPage,
                         ::testing::Values(std::pair{"/disconnect.cgi", "/disconnect.html"},
                                           std::pair{"/disconnect.html", "/disconnect.cgi"}));

TEST(SimDisconnectPage, OptionTakesOnlyTheTwoPages) {
    for (const char* page : {"/disconnect.htm", "disconnect.cgi", "", "/clear.html"}) {
        const auto run = runSimulator({"--listen", "127.0.0.1:0", "--lifetime", "5", "--disconnect-page", page});
        EXPECT_EQ(run.exitCode, 2) << page << "\n" << run.output;
        EXPECT_EQ(run.output.find("listening"), std::string::npos) << run.output;
    }
}

// Switches a fault on for every modem path and returns how a plain page read went.
httplib::Result readWithFault(const SimProcess& sim, const std::string& fault) {
    EXPECT_EQ(sim.fetch("/sim/fault?" + fault), "OK\n");
    auto client = modemClient(sim);
    return client.Get("/info.html");
}

TEST(SimFaults, RefuseClosesWithoutAnAnswerAndChangesNothing) {
    SimProcess sim;
    sim.fetch("/sim/fault?kind=refuse");
    EXPECT_EQ(rawExchange(sim.port(), http10Get("/disconnect.cgi")), "");
    EXPECT_NE(sim.fetch("/sim/state.json").find("\"relogins\":0"), std::string::npos);
}

TEST(SimFaults, HangNeverAnswers) {
    SimProcess sim;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(readWithFault(sim, "kind=hang"));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 2500ms);
}

TEST(SimFaults, HangEndsWithTheLifetime) {
    SimProcess sim({"--lifetime", "2", "--fault", "hang"});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(rawExchange(sim.port(), http10Get("/info.html"), 8s), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST(SimFaults, DripSendsOneByteAPause) {
    SimProcess sim;
    sim.fetch("/sim/fault?kind=drip&ms=500");
    const auto received = rawExchange(sim.port(), http10Get("/info.html"), 1700ms);
    EXPECT_GE(received.size(), 2u);
    EXPECT_LE(received.size(), 5u);
    EXPECT_EQ(received.substr(0, 2), "HT");
}

TEST(SimFaults, FastDripDeliversTheWholePage) {
    SimProcess sim;
    const auto result = readWithFault(sim, "kind=drip&ms=1");
    ASSERT_TRUE(result);
    EXPECT_FALSE(firmwareRows(scraped(result->body)).empty());
}

TEST(SimFaults, TruncateSendsHalfOfTheDeclaredBody) {
    SimProcess sim;
    sim.fetch("/sim/fault?kind=truncate");
    const auto received = rawExchange(sim.port(), http10Get("/info.html"));
    const auto headEnd = received.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    std::smatch length;
    ASSERT_TRUE(std::regex_search(received, length, std::regex("Content-Length: ([0-9]+)")));
    EXPECT_EQ(received.size() - headEnd - 4, std::stoul(length[1]) / 2);
}

TEST(SimFaults, HugeIsTenMegabytesThatStartWithThePage) {
    SimProcess sim;
    auto client = modemClient(sim);
    client.set_read_timeout(10);
    sim.fetch("/sim/fault?kind=huge");
    const auto result = client.Get("/info.html");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body.size(), 10u * 1024 * 1024);
    EXPECT_FALSE(firmwareRows(scraped(result->body.substr(0, 5000))).empty());
}

TEST(SimFaults, GarbageHasNoTags) {
    SimProcess sim;
    const auto result = readWithFault(sim, "kind=garbage");
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->body.empty());
    EXPECT_EQ(result->body.find('<'), std::string::npos);
}

TEST(SimFaults, UnauthorizedWhateverTheCredentials) {
    SimProcess sim;
    const auto result = readWithFault(sim, "kind=unauthorized");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 401);
    EXPECT_NE(result->body.find("Unauthorized"), std::string::npos);
}

TEST(SimFaults, UnauthorizedEmptyIsTheChallengeWithoutAPage) {
    SimProcess sim;
    sim.fetch("/sim/fault?kind=unauthorized-empty&path=/disconnect.cgi");
    auto client = modemClient(sim);
    const auto result = client.Get("/disconnect.cgi");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 401);
    EXPECT_EQ(result->get_header_value("WWW-Authenticate"), "Basic realm=\"ZXDSL\"");
    EXPECT_EQ(result->get_header_value("Content-Length"), "0");
    EXPECT_TRUE(result->body.empty());
    EXPECT_NE(sim.fetch("/sim/state.json").find("\"relogins\":0"), std::string::npos);
    EXPECT_EQ(statusOf(sim, "/disconnect.html"), 200) << "the fault holds for its own path only";

    SimProcess everywhere({"--fault", "unauthorized-empty"});
    const auto info = modemClient(everywhere).Get("/info.html");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->status, 401);
    EXPECT_TRUE(info->body.empty());
}

TEST(SimFaults, SlowAnswersAfterTheDelay) {
    SimProcess sim;
    const auto started = std::chrono::steady_clock::now();
    const auto result = readWithFault(sim, "kind=slow&ms=1200");
    ASSERT_TRUE(result);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 1200ms);
    EXPECT_EQ(result->status, 200);
}

TEST(SimFaults, MissingOnOnePathLeavesTheOthers) {
    SimProcess sim({"--model", "ZXDSL 831", "--fault", "missing:/infodsl.htm"});
    auto client = modemClient(sim);
    const auto missing = client.Get("/infodsl.htm");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_TRUE(missing->body.empty());
    EXPECT_EQ(scraped(get(sim, "/infodsl.html")).cell(0, 0), "Modulation");
}

TEST(SimFaults, PathWithQueryMatchesThatRequestOnly) {
    SimProcess sim({"--fault", "missing:/wancfg.cmd?action=view"});
    EXPECT_TRUE(scraped(get(sim, "/wancfg.cmd?action=view")).cell(0, 0).empty());
    EXPECT_FALSE(scraped(get(sim, "/wancfg.htm?action=view")).cell(0, 0).empty());
}

// The second of two removals of the same connection finds nothing: OK as a rule, an error page
// with the fault.
TEST(SimFaults, StaleRemovalAnswersARemovalThatFindsNothingWithAnError) {
    const std::string removal = "/wancfg.cmd?action=remove&rmLst=1|50|1";
    for (const bool faulted : {false, true}) {
        SCOPED_TRACE(faulted);
        std::vector<std::string> arguments = {"--wan", "br_1_50@1/50", "--wan", "pppoe_1_50@1/50"};
        if (faulted) arguments.insert(arguments.end(), {"--fault", "stale-removal:/wancfg.cmd"});
        SimProcess sim(arguments);
        EXPECT_EQ(statusOf(sim, removal), 200);
        EXPECT_EQ(statusOf(sim, removal), faulted ? 500 : 200);
        EXPECT_EQ(statusOf(sim, "/wancfg.cmd?action=remove&rmLst=0|35|1"), 200);
        EXPECT_EQ(statusOf(sim, "/wancfg.cmd?action=view"), 200);
        EXPECT_NE(sim.fetch("/sim/state.json").find(R"("connections":[])"), std::string::npos);
    }
}

TEST(SimFaults, NoneClearsThemAndUnknownKindsAreRefused) {
    SimProcess sim({"--fault", "missing"});
    EXPECT_EQ(sim.fetch("/sim/fault?kind=none"), "OK\n");
    EXPECT_FALSE(scraped(get(sim, "/info.html")).cell(0, 0).empty());
    EXPECT_NE(sim.fetch("/sim/fault?kind=explode"), "OK\n");
}

}  // namespace
