// SPDX-License-Identifier: GPL-3.0-or-later
// The real windows over real HTTP against zxdsl-sim: reports, configure and the Wi-Fi key.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <regex>
#include <thread>

#include "base/text.h"
#include "fakes.h"
#include "gui/gui_support.h"
#include "modem/model_traits.h"
#include "adapters/curl/curl_transport.h"
#include "processes.h"
#include "gui/qt/main_window.h"
#include "gui/qt/model_selection_window.h"

namespace qirvel {
namespace {

namespace mw = forms::main_window;

using namespace std::chrono_literals;
using testing::FakeClock;
using testing::FakeConnectionsFolder;
using testing::FakeNetworkManager;
using testing::FakeProcessStarter;
using testing::FakeRasApi;
using testing::ScriptedToolkit;
using testing::SimProcess;
using testing::TempDir;

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

std::vector<std::string> reportLines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (auto end = report.find("\r\n"); end != std::string::npos; end = report.find("\r\n", start)) {
        lines.push_back(report.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(report.substr(start));
    return lines;
}

// The same profile file a demo run loads: every modem address is the simulator's.
ProviderProfile simProfile(const SimProcess& sim, const TempDir& temp) {
    temp.write("profile.txt", testing::loopbackProfile(sim.address()));
    ProviderProfile profile;
    EXPECT_TRUE(loadProviderProfile(temp.file("profile.txt"), profile));
    return profile;
}

std::vector<std::string> simArguments(std::vector<std::string> extra) {
    std::vector<std::string> arguments = {"--lifetime", "120", "--rate", "1000000"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

const std::string kRemoveInternetPvc = "GET /wancfg.cmd?action=remove&rmLst=1|50|1 HTTP/1.0";
const std::string kStartInternetPvc =
    "GET /ntwkprtcl.cgi?atmVpi=1&atmVci=50&atmServiceCategory=UBR&atmPeakCellRate=0&atmSustainedCellRate=0"
    "&atmMaxBurstSize=0&quickSetup=0 HTTP/1.0";

class E2eWindowsTest : public ::testing::Test {
protected:
    E2eWindowsTest() : E2eWindowsTest(std::vector<std::string>{}) {}
    explicit E2eWindowsTest(std::vector<std::string> extraSimArguments)
        : sim(simArguments(std::move(extraSimArguments))) {
        state.modemAddress = sim.address();
    }
    ~E2eWindowsTest() override {
        main.reset();
        deleteProgramWindows();
    }

    void setModel(const std::string& model) {
        sim.fetch("/sim/model?name=" + percentEncode(model));
        state.model = model;
    }

    MainWindow& mainWindowFor(const std::string& model) {
        setModel(model);
        main = std::make_unique<MainWindow>(context, temp.file("qirvel.txt"));
        if (model == "ZXDSL 531BII") main->prepareFor(traitsOf("ZXDSL 531BII"));
        return *main;
    }

    // The way a user gets there: the selection window reads the model from the modem.
    MainWindow& detectedMainWindow(const std::string& model) {
        setModel(model);
        state.model.clear();
        auto* selection = new ModelSelectionWindow(context, temp.file("qirvel.txt"));
        selection->show();
        control<QPushButton>(selection, forms::model_selection::detectButton)->click();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<MainWindow*>(window)) main.reset(found);
        EXPECT_EQ(state.model, model);
        delete selection;
        if (!main) throw std::runtime_error("no main window opened");
        return *main;
    }

    void configure(MainWindow& form, int mode, const QString& login, const QString& password, bool iptv) {
        control<QComboBox>(&form, forms::main_window::modeList)->setCurrentIndex(mode);
        control<QLineEdit>(&form, forms::main_window::loginBox)->setText(login);
        control<QLineEdit>(&form, forms::main_window::passwordBox)->setText(password);
        control<QCheckBox>(&form, forms::main_window::iptvCheck)->setChecked(iptv);
        control<QPushButton>(&form, forms::main_window::configureButton)->click();
    }

    std::string simState() const { return sim.fetch("/sim/state.json"); }

    // The modem's request lines from the given one on (the log holds modem requests only).
    std::vector<std::string> requestsFrom(std::size_t first) const {
        const std::vector<std::string> lines = sim.requestLines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(first, lines.size())), lines.end()};
    }

    SimProcess sim;
    TempDir temp;
    ProviderProfile profile = simProfile(sim, temp);
    AppState state = startState(profile);
    PageTables tables;
    CurlTransport http{profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs};
    ScriptedToolkit toolkit;
    FakeClock clock;
    FakeProcessStarter processes;
    FakeConnectionsFolder folder;
    FakeRasApi ras;
    FakeNetworkManager networkManager;
    AppContext context{state, profile, tables, http, toolkit, clock, processes, folder, ras, networkManager};
    std::unique_ptr<MainWindow> main;
};

TEST_F(E2eWindowsTest, LineParametersForEveryModel) {
    struct Case {
        std::string model;
        std::string modulation;
    };
    const Case cases[] = {
        {"ZXDSL 531BII", "ADSL2+"}, {"ZXDSL 831AII", "ADSL2+"}, {"ZXDSL 831CII", "ADSL2+"},
        {"ZXDSL 831", "G.DMT"},     {"ZXDSL 831C", "G.DMT"},
    };
    const std::regex uptimeInWords(R"(\d+ дней \d+ часов \d+ минут \d+ секунд)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        MainWindow& form = mainWindowFor(c.model);
        control<QPushButton>(&form, forms::main_window::lineParametersButton)->click();

        const std::vector<std::string> lines = reportLines(form.infoText());
        ASSERT_EQ(lines.size(), 10u) << form.infoText();
        EXPECT_EQ(lines[0], "Параметры линии");
        EXPECT_EQ(lines[2], "Продолжительность:");
        EXPECT_TRUE(std::regex_match(lines[3], uptimeInWords)) << lines[3];
        EXPECT_EQ(lines[5], "Модуляция:\t\t" + c.modulation);
        EXPECT_NE(lines[6].find("8128"), std::string::npos) << lines[6];
        EXPECT_NE(lines[6].find("1023"), std::string::npos) << lines[6];
        EXPECT_NE(lines[7].find("12.4"), std::string::npos) << lines[7];
        EXPECT_NE(lines[8].find("31.5"), std::string::npos) << lines[8];
        EXPECT_TRUE(toolkit.boxes.empty());
    }
}

TEST_F(E2eWindowsTest, ConnectionsListTheSimulatorsConnections) {
    for (const std::string model : {"ZXDSL 531BII", "ZXDSL 831CII"}) {
        SCOPED_TRACE(model);
        MainWindow& form = mainWindowFor(model);
        control<QPushButton>(&form, forms::main_window::connectionsButton)->click();
        const std::vector<std::string> lines = reportLines(form.infoText());
        ASSERT_GE(lines.size(), 6u) << form.infoText();
        EXPECT_EQ(lines[0], "Интернет соединения");
        EXPECT_EQ(lines[4].rfind("1.  ", 0), 0u);
        EXPECT_NE(lines[4].find("br_0_35"), std::string::npos) << lines[4];
        EXPECT_NE(lines[4].find("0/35"), std::string::npos) << lines[4];
    }
}

TEST_F(E2eWindowsTest, WirelessClientsListTheSimulatorsStations) {
    MainWindow& form = mainWindowFor("ZXDSL 531BII");
    control<QPushButton>(&form, forms::main_window::wirelessClientsButton)->click();
    const std::vector<std::string> lines = reportLines(form.infoText());
    ASSERT_GE(lines.size(), 8u) << form.infoText();
    EXPECT_EQ(lines[0], "Беспроводные клиенты");
    const std::regex station(R"([123]\.  ([0-9A-Fa-f]{2}:){5}[0-9A-Fa-f]{2}\t\d\d:\d\d:\d\d)");
    for (int i = 4; i < 7; ++i) EXPECT_TRUE(std::regex_match(lines[i], station)) << lines[i];
}

TEST_F(E2eWindowsTest, TrafficMeterShowsRatesOnEachTick) {
    MainWindow& form = mainWindowFor("ZXDSL 531BII");
    control<QPushButton>(&form, forms::main_window::speedToggle)->click();
    EXPECT_EQ(form.infoText(), "Подсчет скорости...");
    auto* traff = control<QTimer>(&form, forms::main_window::trafficTimer);
    ASSERT_TRUE(traff->isActive());

    const std::regex interfaceLine(R"((br0|eth0|usb0|wlan0|nas_0_35)\t\t\d+\t\d+)");
    for (int tick = 0; tick < 2; ++tick) {
        SCOPED_TRACE(tick);
        std::this_thread::sleep_for(100ms);  // the simulator's counters grow in real time
        clock.advance(1s);
        QMetaObject::invokeMethod(traff, "timeout");
        const std::vector<std::string> lines = reportLines(form.infoText());
        ASSERT_GE(lines.size(), 9u) << form.infoText();
        EXPECT_EQ(lines[0], "Скорость передачи (кбит/с)");
        int interfaces = 0;
        bool anyMoving = false;
        for (const std::string& line : lines) {
            if (!std::regex_match(line, interfaceLine)) continue;
            ++interfaces;
            anyMoving = anyMoving || line.find_first_of("123456789", line.find('\t')) != std::string::npos;
        }
        EXPECT_EQ(interfaces, 5) << form.infoText();
        EXPECT_TRUE(anyMoving) << form.infoText();
    }
    EXPECT_TRUE(toolkit.boxes.empty());
}

// Where the text after each run of tabs starts, for every line of the information area that
// has tabs; every line must also stand on one line of the box, rulers above all.
std::vector<std::vector<qreal>> tabColumns(MainWindow& form) {
    auto* area = control<QPlainTextEdit>(&form, forms::main_window::infoArea);
    QTextDocument* document = area->document();
    std::vector<std::vector<qreal>> columns;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        document->documentLayout()->blockBoundingRect(block);  // lays the block out
        const QString text = block.text();
        EXPECT_EQ(block.layout()->lineCount(), 1) << "wrapped: " << text.toStdString();
        if (block.layout()->lineCount() < 1) continue;
        const QTextLine line = block.layout()->lineAt(0);
        std::vector<qreal> starts;
        for (qsizetype i = 1; i <= text.size(); ++i)
            if (text[i - 1] == QLatin1Char('\t') && (i == text.size() || text[i] != QLatin1Char('\t')))
                starts.push_back(line.cursorToX(static_cast<int>(i)));
        if (!starts.empty()) columns.push_back(starts);
    }
    return columns;
}

void expectColumnsLinedUp(MainWindow& form) {
    const auto columns = tabColumns(form);
    ASSERT_FALSE(columns.empty()) << form.infoText();
    for (const auto& line : columns) EXPECT_EQ(line, columns.front()) << form.infoText();
}

// With the fonts the program installs, each report's columns stand one under the other and no
// ruler breaks.
TEST_F(E2eWindowsTest, ReportsLineUpInTheInformationArea) {
    for (const std::string model : {"ZXDSL 531BII", "ZXDSL 831AII", "ZXDSL 831CII", "ZXDSL 831"}) {
        SCOPED_TRACE(model);
        MainWindow& form = mainWindowFor(model);
        form.show();
        for (const forms::Control* report : {&mw::lineParametersButton, &mw::connectionsButton}) {
            SCOPED_TRACE(report->designName);
            control<QPushButton>(&form, *report)->click();
            expectColumnsLinedUp(form);
        }
    }
    MainWindow& form = mainWindowFor("ZXDSL 531BII");
    form.show();
    control<QPushButton>(&form, forms::main_window::wirelessClientsButton)->click();
    expectColumnsLinedUp(form);
    control<QPushButton>(&form, forms::main_window::speedToggle)->click();
    std::this_thread::sleep_for(100ms);
    clock.advance(1s);
    QMetaObject::invokeMethod(control<QTimer>(&form, forms::main_window::trafficTimer), "timeout");
    ASSERT_EQ(form.infoText().rfind("Скорость передачи", 0), 0u) << form.infoText();
    expectColumnsLinedUp(form);
    EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(E2eWindowsTest, BridgeWithIptvOn531BIILeavesTheConnectionsAndTheGroupOnce) {
    MainWindow& form = detectedMainWindow("ZXDSL 531BII");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const std::size_t logged = sim.requestLines().size();
        configure(form, 0, QStringLiteral("ppp0000001@kvt"), QString(), true);

        EXPECT_TRUE(toolkit.boxes.empty());
        // The second run finds 1/50 and removes it first; the IPTV pair is left alone.
        const std::vector<std::string> requests = requestsFrom(logged);
        std::vector<std::string> removals;
        for (const std::string& line : requests)
            if (line.find("action=remove") != std::string::npos) removals.push_back(line);
        EXPECT_EQ(removals, run == 0 ? std::vector<std::string>{} : std::vector<std::string>{kRemoveInternetPvc});
        if (run == 1) {
            const auto removal = std::find(requests.begin(), requests.end(), kRemoveInternetPvc);
            EXPECT_LT(removal, std::find(requests.begin(), requests.end(), kStartInternetPvc));
        }
        const std::string json = simState();
        for (const char* name : {"br_0_35", "br_1_50", "br_1_91", "br_1_92"})
            EXPECT_EQ(occurrences(json, std::string("\"name\":\"") + name + "\""), 1u) << name << "\n" << json;
        EXPECT_NE(json.find(R"("tv_group":{"name":"TV_GRP","members":["nas_1_91","nas_1_92","eth0.3"]})"),
                  std::string::npos)
            << json;
        EXPECT_NE(json.find(R"("pending":null)"), std::string::npos) << json;

        const std::vector<std::string> lines = reportLines(form.infoText());
        ASSERT_EQ(lines.size(), 9u) << form.infoText();
        EXPECT_EQ(lines[0], "Интернет соединения");
        for (int row = 0; row < 4; ++row) {
            const std::string name = std::array{"br_0_35", "br_1_50", "br_1_91", "br_1_92"}[row];
            EXPECT_EQ(occurrences(form.infoText(), name), 1u) << name;
        }
        EXPECT_FALSE(form.findChild<QWidget*>(designText(forms::progress::form.designName)));
    }
    ASSERT_EQ(networkManager.puts.size(), 2u);
    EXPECT_EQ(networkManager.puts[1].userName, "ppp0000001@kvt");
    EXPECT_TRUE(ras.writes.empty());
    EXPECT_EQ(folder.entriesShown, (std::vector<WindowId>(2, FakeConnectionsFolder::kWindow)));
}

// The second model finds the first one's connection on 1/50 and has to remove it first.
TEST_F(E2eWindowsTest, RouterLoginArrivesIntact) {
    struct Case {
        std::string model;
        std::string login;
    };
    const Case cases[] = {{"ZXDSL 831", "ppp a&b#c%d+e@kvt"}, {"ZXDSL 831CII", "ppp a&b#c%d+f@kvt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const std::size_t logged = sim.requestLines().size();
        MainWindow& form = mainWindowFor(c.model);
        configure(form, 1, QString::fromStdString(c.login), QStringLiteral("p&ss #1"), false);

        EXPECT_TRUE(toolkit.boxes.empty());
        const std::string json = simState();
        EXPECT_NE(json.find(R"("ppp_user":")" + c.login + "\""), std::string::npos) << json;
        EXPECT_EQ(occurrences(json, R"("vpi":1,"vci":50,)"), 1u) << json;
        EXPECT_NE(json.find(R"("ppp_password_set":true)"), std::string::npos) << json;
        EXPECT_EQ(form.infoText().rfind("Интернет соединения", 0), 0u) << form.infoText();
        const std::vector<std::string> requests = requestsFrom(logged);
        EXPECT_EQ(std::count(requests.begin(), requests.end(), kRemoveInternetPvc), &c == cases ? 0 : 1);
    }
    EXPECT_TRUE(ras.writes.empty());
    EXPECT_TRUE(networkManager.puts.empty());
}

// A second configure on every model: the connection the first one left on 1/50 is removed
// before the new one is set up, and the new one is what the modem keeps. The simulator refuses
// an add on a PVC that is taken, so a missing removal shows as a refused configure.
class E2eSecondConfigure : public E2eWindowsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(E2eSecondConfigure, RemovesTheFirstConnectionBeforeAddingTheNewOne) {
    const std::string model = GetParam();
    MainWindow& form = mainWindowFor(model);
    form.setModalRunner([](QDialog&) {});  // the 831AII asks for the interface; the answer does not matter here

    configure(form, 0, QStringLiteral("ppp0000001@kvt"), QString(), false);
    ASSERT_TRUE(toolkit.boxes.empty());
    ASSERT_EQ(form.infoText().rfind("Интернет соединения", 0), 0u) << form.infoText();
    const std::vector<std::string> first = sim.requestLines();
    EXPECT_EQ(std::count(first.begin(), first.end(), kRemoveInternetPvc), 0);

    configure(form, 1, QStringLiteral("ppp0000002@kvt"), QStringLiteral("secret"), false);
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(form.infoText().rfind("Интернет соединения", 0), 0u) << form.infoText();
    const std::vector<std::string> second = requestsFrom(first.size());
    EXPECT_EQ(std::count(second.begin(), second.end(), kRemoveInternetPvc), 1);
    EXPECT_LT(std::find(second.begin(), second.end(), kRemoveInternetPvc),
              std::find(second.begin(), second.end(), kStartInternetPvc));

    const std::string json = simState();
    EXPECT_EQ(occurrences(json, R"("vpi":1,"vci":50,)"), 1u) << json;
    EXPECT_NE(json.find(R"("vpi":1,"vci":50,"mode":"pppoe","ppp_user":"ppp0000002@kvt")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("pending":null)"), std::string::npos) << json;
}

INSTANTIATE_TEST_SUITE_P(Models, E2eSecondConfigure,
                         ::testing::Values("ZXDSL 531BII", "ZXDSL 831AII", "ZXDSL 831CII", "ZXDSL 831", "ZXDSL 831C"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(name.find(' ') + 1);
                         });

// A modem listing a bridge and a PPPoE service on 1/50 gets the same removal twice; the first
// takes both, and this one answers the second with an error page. The configure went through.
class E2eStaleRemoval : public E2eWindowsTest {
protected:
    E2eStaleRemoval()
        : E2eWindowsTest({"--wan", "br_1_50@1/50", "--wan", "pppoe_1_50@1/50", "--fault", "stale-removal:/wancfg.cmd"}) {}
};

TEST_F(E2eStaleRemoval, StillEndsWithTheNoticeAndTheReport) {
    MainWindow& form = mainWindowFor("ZXDSL 531BII");
    configure(form, 0, QStringLiteral("ppp0000001@kvt"), QString(), false);

    EXPECT_TRUE(toolkit.boxes.empty());
    const std::vector<std::string> requests = sim.requestLines();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), kRemoveInternetPvc), 2);
    EXPECT_FALSE(control<QLabel>(&form, forms::main_window::rebootNotice)->isHidden());
    const std::vector<std::string> lines = reportLines(form.infoText());
    ASSERT_EQ(lines.front(), "Интернет соединения") << form.infoText();
    EXPECT_EQ(occurrences(form.infoText(), "br_1_50"), 1u) << form.infoText();
    EXPECT_EQ(occurrences(form.infoText(), "pppoe_1_50"), 0u) << form.infoText();
    EXPECT_EQ(occurrences(simState(), R"("vpi":1,"vci":50,)"), 1u) << simState();
}

// Which disconnect page a modem knows is not known; a relogin that one of them took is done.
class E2eOneDisconnectPage : public E2eWindowsTest, public ::testing::WithParamInterface<const char*> {
protected:
    E2eOneDisconnectPage() : E2eWindowsTest({"--disconnect-page", GetParam()}) {}
};

TEST_P(E2eOneDisconnectPage, IsEnoughForARelogin) {
    for (const std::string model : {"ZXDSL 531BII", "ZXDSL 831"}) {
        SCOPED_TRACE(model);
        toolkit.boxes.clear();
        const std::size_t logged = sim.requestLines().size();
        MainWindow& form = mainWindowFor(model);
        control<QPushButton>(&form, forms::main_window::reloginButton)->click();

        ASSERT_EQ(toolkit.boxes.size(), 1u) << "only the question";
        EXPECT_EQ(toolkit.boxes[0].title, "Релогин");
        EXPECT_EQ(form.infoText(),
                  "Отсоединение успешно.\r\nНажмите кнопку 'СОСТОЯНИЕ ПОДКЛЮЧЕНИЯ' чтобы узнать ваш новый IP адрес.");
        EXPECT_EQ(requestsFrom(logged),
                  (std::vector<std::string>{"GET /disconnect.cgi HTTP/1.0", "GET /disconnect.html HTTP/1.0"}));
    }
    EXPECT_NE(simState().find(R"("relogins":2)"), std::string::npos) << simState();
}

INSTANTIATE_TEST_SUITE_P(Pages, E2eOneDisconnectPage, ::testing::Values("/disconnect.cgi", "/disconnect.html"),
                         [](const auto& info) {
                             return std::string(info.param) == "/disconnect.cgi" ? "CgiOnly" : "HtmlOnly";
                         });

TEST_F(E2eWindowsTest, WifiKeyArrivesIntactOn531BII) {
    const std::string key = " a&b#c%d+ключ ";
    MainWindow& form = detectedMainWindow("ZXDSL 531BII");
    control<QLineEdit>(&form, forms::main_window::wifiKeyBox)->setText(QString::fromStdString(key));
    control<QPushButton>(&form, forms::main_window::wifiSaveButton)->click();

    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(form.infoText(), "Пароль Wi-Fi сохранён.");
    const std::string json = simState();
    EXPECT_NE(json.find(R"("wifi_key":")" + key + "\""), std::string::npos) << json;
    EXPECT_NE(json.find(R"("wifi_key_length":14)"), std::string::npos) << json;
}

}  // namespace
}  // namespace qirvel
