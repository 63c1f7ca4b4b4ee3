// SPDX-License-Identifier: GPL-3.0-or-later
// The real windows against a misbehaving simulated modem, with hostile text typed into them
// and hostile settings files behind them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <tuple>

#include "base/settings_file.h"
#include "base/text.h"
#include "fakes.h"
#include "gui/gui_support.h"
#include "modem/model_detection.h"
#include "modem/model_traits.h"
#include "modem/modem_failure.h"
#include "modem/wifi.h"
#include "adapters/curl/curl_transport.h"
#include "processes.h"
#include "gui/qt/diagnostics_window.h"
#include "gui/qt/main_window.h"
#include "gui/qt/model_selection_window.h"
#include "gui/qt/progress_window.h"

namespace qirvel {
namespace {

namespace mw = forms::main_window;
namespace diag = forms::diagnostics;
namespace expert = forms::expert_settings;

using namespace std::chrono_literals;
using namespace std::string_literals;
using testing::SimProcess;
using testing::TempDir;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The simulator's JSON form of a text, to find a stored value in its state dump.
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') out += {'\\', ch};
        else if (ch == '\t') out += "\\t";
        else if (ch == '\n') out += "\\n";
        else if (ch == '\r') out += "\\r";
        else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else out += ch;
    }
    return out + "\"";
}

// A silent modem costs about a second per request instead of half a minute. The stall limit
// is the lowest a profile can set (the HTTP library counts it in whole seconds). The connect
// limit is not: on loopback the kernel makes the connection whether or not the simulator gets
// the processor, but below a second the library starts its stall clock only when the connect
// timer fires, and 500 ms made a silent request cost 1.5 s instead of 1.0 s.
constexpr char kShortLimits[] = "http_connect_timeout_ms=1000\nhttp_stall_timeout_ms=1000\n";

// However the modem misbehaves, the window is the user's again within this.
constexpr auto kActionBound = 15s;

const std::string kLogin = "ppp123@kvt";
const std::string kPassword = "secret";
const std::string kWifiKey = "wifikey123";

// What the program can learn from the modem under a fault.
enum class Reach { Silent, Refused, Answered };

struct Fault {
    const char* kind;
    int ms;
    Reach reach;
    bool harmless;  // the modem does the work and the program can read its answer
};

const Fault kFaults[] = {
    {"refuse", 0, Reach::Silent, false},
    {"hang", 0, Reach::Silent, false},
    {"drip", 5000, Reach::Silent, false},  // a byte per 5 s never beats the stall limit
    {"truncate", 0, Reach::Answered, false},
    // Whether 10 MB beat the short limits above depends on the machine's load.
    {"huge", 0, Reach::Answered, false},
    {"garbage", 0, Reach::Answered, false},
    {"unauthorized", 0, Reach::Refused, false},
    {"unauthorized-empty", 0, Reach::Refused, false},
    {"slow", 50, Reach::Answered, true},
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.kind; }

// The profile a test run loads: every modem address is the simulator's.
ProviderProfile shortLimitsProfile(const SimProcess& sim, const TempDir& temp) {
    temp.write("profile.txt", testing::loopbackProfile(sim.address(), kShortLimits));
    ProviderProfile profile;
    EXPECT_TRUE(loadProviderProfile(temp.file("profile.txt"), profile));
    return profile;
}

// Where the user learns that the modem did not take an action.
enum class Notice { Report, Info, Box, BoxAndInfo };

// A simulator of its own, a private TEMP and a context over real HTTP; the windows it opened
// go with it.
class ModemScene {
public:
    ModemScene() = default;
    ModemScene(const ModemScene&) = delete;
    ModemScene& operator=(const ModemScene&) = delete;
    ~ModemScene() { deleteProgramWindows(); }

    // The settings a user saved earlier, read as the program reads them at start.
    void saveEarlierSettings(const std::string& model) {
        settings = "deviceip=" + sim.address() + "\r\nuname=admin\r\nupasswd=vusto\r\nppplogin=" + kLogin +
                   "\r\nppppasswd=" + kPassword + "\r\nmode=0\r\nwlanpasswd=" + kWifiKey + "\r\ndevice=" + model +
                   "\r\n";
        temp.write("qirvel.txt", settings);
        readSettings(settingsPath(), state);
    }

    std::string settingsPath() const { return temp.file("qirvel.txt"); }

    MainWindow& mainWindow(const std::string& model) {
        sim.fetch("/sim/model?name=" + percentEncode(model));
        saveEarlierSettings(model);
        main = new MainWindow(context, settingsPath());
        if (model == "ZXDSL 531BII") main->prepareFor(traitsOf("ZXDSL 531BII"));
        main->show();
        return *main;
    }

    void closeMainWindow() {
        ASSERT_TRUE(main);
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(main.isNull());
    }

    std::string simState() const { return sim.fetch("/sim/state.json"); }

    std::vector<std::string> modemRequests() const {
        std::vector<std::string> lines;
        for (const auto& line : sim.requestLines())
            if (line.rfind("GET /sim/", 0) != 0) lines.push_back(line);
        return lines;
    }

    bool boxShown(const std::string& text) const {
        for (const auto& box : toolkit.boxes)
            if (box.text == text) return true;
        return false;
    }

    SimProcess sim{{"--lifetime", "120"}};
    TempDir temp;
    // Loaded before the transport is built from its limits.
    ProviderProfile profile = shortLimitsProfile(sim, temp);
    AppState state = startState(profile);
    std::string settings;
    PageTables tables;
    CurlTransport http{profile.httpConnectTimeoutMs, profile.httpStallTimeoutMs};
    testing::ScriptedToolkit toolkit;
    testing::FakeClock clock;
    testing::FakeProcessStarter processes;
    testing::FakeConnectionsFolder folder;
    testing::FakeRasApi ras;
    testing::FakeNetworkManager networkManager;
    AppContext context{state, profile, tables, http, toolkit, clock, processes, folder, ras, networkManager};
    QPointer<MainWindow> main;
};

class WindowsTest : public ::testing::Test, public ModemScene {};

// ---- every user action under every fault ---------------------------------------------------

class ActionScene;

struct Action {
    const char* name;
    const char* model;
    Notice notice;
    void (*run)(ActionScene&);
    // Checked when the fault leaves the modem working: the action really did its work.
    void (*worked)(ActionScene&);
};

class ActionScene : public ModemScene {
public:
    void runUnder(const Fault& fault, const Action& action);

    void click(const forms::Control& button) { control<QPushButton>(main.data(), button)->click(); }

    void configure(int mode, bool iptv) {
        control<QComboBox>(main.data(), forms::main_window::modeList)->setCurrentIndex(mode);
        control<QCheckBox>(main.data(), forms::main_window::iptvCheck)->setChecked(iptv);
        click(mw::configureButton);
    }

    void trafficMeter() {
        click(mw::speedToggle);
        clock.advance(1s);
        QMetaObject::invokeMethod(control<QTimer>(main.data(), forms::main_window::trafficTimer), "timeout");
        click(mw::speedToggle);
    }

    // The way a user gets there: the logo opens the diagnostics window.
    void portForward() {
        main->setModalRunner([this](QDialog& dialog) {
            QTest::keyClicks(control<QLineEdit>(&dialog, forms::diagnostics::externalStartBox), "8080");
            QTest::keyClicks(control<QLineEdit>(&dialog, forms::diagnostics::localStartBox), "80");
            control<QPushButton>(&dialog, forms::diagnostics::saveButton)->click();
            portForwardHost = control<QLineEdit>(&dialog, forms::diagnostics::hostBox)->text().toStdString();
            portForwardPorts = control<QLineEdit>(&dialog, forms::diagnostics::externalEndBox)->text().toStdString();
        });
        QTest::mouseClick(control<QWidget>(main.data(), forms::main_window::logo), Qt::LeftButton);
    }

    void detect() {
        auto* selection = new ModelSelectionWindow(context, settingsPath());
        selection->show();
        control<QPushButton>(selection, forms::model_selection::detectButton)->click();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* opened = qobject_cast<MainWindow*>(window); opened && opened != main) main = opened;
    }

    std::string portForwardHost;
    std::string portForwardPorts;
};

const Action kActions[] = {
    {"LineParameters", "ZXDSL 531BII", Notice::Report, [](ActionScene& f) { f.click(mw::lineParametersButton); },
     [](ActionScene& f) { EXPECT_TRUE(contains(f.main->infoText(), "8128 / 1023")) << f.main->infoText(); }},
    {"Connections", "ZXDSL 531BII", Notice::Report, [](ActionScene& f) { f.click(mw::connectionsButton); },
     [](ActionScene& f) { EXPECT_TRUE(contains(f.main->infoText(), "br_0_35")) << f.main->infoText(); }},
    {"WirelessClients", "ZXDSL 531BII", Notice::Report, [](ActionScene& f) { f.click(mw::wirelessClientsButton); },
     [](ActionScene& f) { EXPECT_TRUE(contains(f.main->infoText(), "\r\n3.  ")) << f.main->infoText(); }},
    {"TrafficMeter", "ZXDSL 531BII", Notice::Box, [](ActionScene& f) { f.trafficMeter(); },
     [](ActionScene& f) { EXPECT_TRUE(contains(f.main->infoText(), "\r\nnas_0_35\t\t")) << f.main->infoText(); }},
    {"Relogin", "ZXDSL 531BII", Notice::Info, [](ActionScene& f) { f.click(mw::reloginButton); },
     [](ActionScene& f) {
         EXPECT_EQ(f.main->infoText().rfind("Отсоединение успешно.", 0), 0u) << f.main->infoText();
         EXPECT_FALSE(contains(f.simState(), "\"relogins\":0"));
     }},
    {"Reboot", "ZXDSL 831", Notice::Info, [](ActionScene& f) { f.click(mw::rebootButton); },
     [](ActionScene& f) { EXPECT_TRUE(contains(f.simState(), "\"reboots\":1")) << f.simState(); }},
    {"ConfigureBridgeWithIptv", "ZXDSL 531BII", Notice::BoxAndInfo, [](ActionScene& f) { f.configure(0, true); },
     [](ActionScene& f) {
         const std::string json = f.simState();
         for (const char* name : {"br_1_50", "br_1_91", "br_1_92"})
             EXPECT_TRUE(contains(json, std::string("\"name\":\"") + name + "\"")) << name << "\n" << json;
         EXPECT_TRUE(contains(json, R"("tv_group":{"name":"TV_GRP")")) << json;
         EXPECT_FALSE(control<QLabel>(f.main.data(), forms::main_window::rebootNotice)->isHidden());
     }},
    {"ConfigureRouter", "ZXDSL 531BII", Notice::BoxAndInfo, [](ActionScene& f) { f.configure(1, false); },
     [](ActionScene& f) { EXPECT_TRUE(contains(f.simState(), "\"ppp_user\":\"" + kLogin + "\"")) << f.simState(); }},
    {"WifiKey", "ZXDSL 531BII", Notice::Info, [](ActionScene& f) { f.click(mw::wifiSaveButton); },
     [](ActionScene& f) {
         EXPECT_TRUE(contains(f.simState(), "\"wifi_key\":\"" + kWifiKey + "\"")) << f.simState();
         EXPECT_EQ(f.main->infoText(), "Пароль Wi-Fi сохранён.");
     }},
    {"PortForward", "ZXDSL 531BII", Notice::Box, [](ActionScene& f) { f.portForward(); },
     [](ActionScene& f) {
         EXPECT_TRUE(f.boxShown("done"));
         EXPECT_TRUE(contains(f.simState(), R"("eStart":"8080","eEnd":"8080")")) << f.simState();
     }},
    {"Detect", "ZXDSL 531BII", Notice::Box, [](ActionScene& f) { f.detect(); },
     [](ActionScene& f) {
         EXPECT_TRUE(f.main);
         EXPECT_EQ(f.state.model, "ZXDSL 531BII");
     }},
};

// Each action on a fresh modem: it ends in time, says what happened, keeps what was typed.
void ActionScene::runUnder(const Fault& fault, const Action& action) {
    const bool throughSelection = std::string(action.name) == "Detect";
    if (throughSelection) {
        sim.fetch("/sim/model?name=" + percentEncode(action.model));
        saveEarlierSettings("");
    } else {
        mainWindow(action.model);
    }
    sim.fetch(std::string("/sim/fault?kind=") + fault.kind + "&path=&ms=" + std::to_string(fault.ms));

    const auto started = std::chrono::steady_clock::now();
    action.run(*this);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_LT(elapsed, kActionBound);

    // The settings file is written only when the main window closes.
    EXPECT_EQ(temp.read("qirvel.txt"), settings);

    const std::string silentBox = fault.reach == Reach::Refused ? kWrongAdminPasswordText : kModemNotFoundText;
    // Said in the same words whichever action met the failure.
    std::string silentInfo = fault.reach == Reach::Refused ? wrongPasswordReport(state) : kModemSilentInfo;
    // A key that got no answer is said not to be saved.
    if (std::string(action.name) == "WifiKey" && fault.reach == Reach::Silent)
        silentInfo += "\r\n"s + kWifiKeyNotSavedInfo;
    if (fault.reach != Reach::Answered) {
        EXPECT_FALSE(boxShown("done"));
        if (main) {
            EXPECT_FALSE(contains(main->infoText(), "успешно")) << main->infoText();
            EXPECT_TRUE(control<QLabel>(main.data(), forms::main_window::rebootNotice)->isHidden())
                << "a reboot is asked for";
        }
        if (action.notice == Notice::Box || action.notice == Notice::BoxAndInfo) {
            EXPECT_TRUE(boxShown(silentBox)) << toolkit.boxes.size() << " boxes";
        }
        // The "refuse" fault reads the request and closes the connection without a word, as a
        // modem that goes down to reboot before answering does: a reboot counts as taken then.
        const bool rebootCutShort = std::string(action.name) == "Reboot" && std::string(fault.kind) == "refuse";
        if (rebootCutShort) {
            EXPECT_NE(main->infoText(), silentInfo);
        } else if (action.notice == Notice::Info || action.notice == Notice::BoxAndInfo) {
            EXPECT_EQ(main->infoText(), silentInfo);
        }
        if (throughSelection) {
            EXPECT_FALSE(main) << "a main window opened for a model nobody named";
        }
        // A report or a meter says why it has nothing to show, rather than blank values or zeros;
        // the meter tells its box once, not on every tick.
        if (action.notice == Notice::Report) {
            EXPECT_EQ(main->infoText(), silentInfo);
        }
        if (std::string(action.name) == "TrafficMeter") {
            EXPECT_EQ(main->infoText(), silentInfo);
            EXPECT_EQ(toolkit.boxes.size(), 1u);
        }
    } else if (fault.harmless) {
        action.worked(*this);
    } else if (std::string(fault.kind) == "garbage" && action.notice == Notice::Report &&
               std::string(action.name) == "LineParameters") {
        // Garbage is not a line without values: the report says what came instead.
        EXPECT_EQ(main->infoText(), kLinePageUnreadableInfo);
    }
    if (std::string(action.name) == "PortForward") {
        EXPECT_EQ(portForwardHost, "192.168.1.2");
        EXPECT_EQ(portForwardPorts, "8080");
    }
    if (!main) return;

    EXPECT_FALSE(main->busy());
    EXPECT_EQ(main->findChild<ProgressWindow*>(), nullptr) << "a progress window was left behind";
    for (const forms::Control* button : {&mw::lineParametersButton, &mw::rebootButton, &mw::connectionsButton,
                                         &mw::configureButton, &mw::reloginButton})
        EXPECT_TRUE(control<QWidget>(main.data(), *button)->isEnabled()) << button->designName;
    EXPECT_EQ(control<QLineEdit>(main.data(), forms::main_window::loginBox)->text().toStdString(), kLogin);
    EXPECT_EQ(control<QLineEdit>(main.data(), forms::main_window::passwordBox)->text().toStdString(), kPassword);
    EXPECT_EQ(control<QLineEdit>(main.data(), forms::main_window::wifiKeyBox)->text().toStdString(), kWifiKey);

    closeMainWindow();
    const std::string saved = temp.read("qirvel.txt");
    for (const std::string& line : {"deviceip=" + sim.address(), "uname=admin"s, "upasswd=vusto"s, "ppplogin=" + kLogin,
                                    "ppppasswd=" + kPassword, "wlanpasswd=" + kWifiKey})
        EXPECT_TRUE(contains(saved, line + "\r\n")) << line << "\n" << saved;
}

void PrintTo(const Action& action, std::ostream* out) { *out << action.name; }

// One case per fault and action, so that a failure names both and the cases spread over the
// test runner's jobs.
class FaultInjection : public ::testing::TestWithParam<std::tuple<Fault, Action>> {};

TEST_P(FaultInjection, ActionEndsInTimeSaysWhatHappenedAndKeepsWhatWasTyped) {
    const auto& [fault, action] = GetParam();
    ActionScene scene;
    scene.runUnder(fault, action);
}

INSTANTIATE_TEST_SUITE_P(Matrix, FaultInjection,
                         ::testing::Combine(::testing::ValuesIn(kFaults), ::testing::ValuesIn(kActions)),
                         [](const auto& info) {
                             std::string fault = std::get<0>(info.param).kind;
                             std::replace(fault.begin(), fault.end(), '-', '_');
                             return fault + "_" + std::get<1>(info.param).name;
                         });

// A fault on one page only: the requests before it worked, so the failure is that page's.
TEST_F(WindowsTest, ConfigureWhoseConnectionRequestsAreRefusedIsNotReportedAsDone) {
    MainWindow& form = mainWindow("ZXDSL 531BII");
    sim.fetch("/sim/fault?kind=refuse&path=/ntwkprtcl.cgi");
    control<QComboBox>(&form, forms::main_window::modeList)->setCurrentIndex(1);
    control<QPushButton>(&form, forms::main_window::configureButton)->click();

    EXPECT_EQ(form.infoText(), kModemSilentInfo);
    EXPECT_TRUE(control<QLabel>(&form, forms::main_window::rebootNotice)->isHidden());
    EXPECT_EQ(form.findChild<ProgressWindow*>(), nullptr);
    EXPECT_FALSE(contains(simState(), "pppoe_1_50")) << simState();
}

TEST_F(WindowsTest, WifiKeyRefusedByTheModemIsNotReportedAsSaved) {
    MainWindow& form = mainWindow("ZXDSL 531BII");
    sim.fetch("/sim/fault?kind=unauthorized&path=/wlsecurity_11g.wl");
    control<QPushButton>(&form, forms::main_window::wifiSaveButton)->click();

    EXPECT_EQ(form.infoText(), wrongPasswordReport(state));
    EXPECT_TRUE(contains(simState(), "\"wifi_key_set\":false")) << simState();
    EXPECT_EQ(control<QLineEdit>(&form, forms::main_window::wifiKeyBox)->text().toStdString(), kWifiKey);
}

// The status line comes at once and the page too slowly to be whole within the time limit: what
// came of it is no answer, not a report of blank values.
TEST_F(WindowsTest, ALinePageCutAtTheTimeLimitIsNoAnswer) {
    MainWindow& form = mainWindow("ZXDSL 531BII");
    sim.fetch("/sim/fault?kind=drip-body&path=&ms=200");
    control<QPushButton>(&form, "Command1")->click();
    EXPECT_EQ(form.infoText(), kModemSilentInfo);
}

// The user closes the window while a configure waits on a silent page: the window closes once
// the configure has ended, and what was typed in the meantime is saved.
TEST_F(WindowsTest, ClosingDuringAStalledConfigureSavesWhatWasTyped) {
    MainWindow& form = mainWindow("ZXDSL 531BII");
    sim.fetch("/sim/fault?kind=hang&path=/ntwkprtcl.cgi");
    control<QComboBox>(&form, forms::main_window::modeList)->setCurrentIndex(1);
    control<QLineEdit>(&form, forms::main_window::loginBox)->setText(QStringLiteral("ppp777@kvt"));
    control<QLineEdit>(&form, forms::main_window::wifiKeyBox)->setText(QStringLiteral("newwifikey"));
    bool closeAsked = false;
    toolkit.onProcessEvents = [this, &closeAsked] {
        if (closeAsked || !main) return;
        closeAsked = true;
        main->close();
        EXPECT_TRUE(main->isVisible()) << "closed under a running configure";
    };
    control<QPushButton>(&form, forms::main_window::configureButton)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(closeAsked);
    EXPECT_TRUE(main.isNull());
    const std::string saved = temp.read("qirvel.txt");
    for (const char* line :
         {"ppplogin=ppp777@kvt\r\n", "ppppasswd=secret\r\n", "mode=1\r\n", "wlanpasswd=newwifikey\r\n"})
        EXPECT_TRUE(contains(saved, line)) << line << "\n" << saved;
}

// ---- hostile typed input -------------------------------------------------------------------

const char* const kPortText = "Порт должен быть целым числом от 1 до 65535";

class TypedInput : public WindowsTest {
protected:
    // Typed as the user would leave it in the box; QTest cannot type control characters.
    static void put(const QWidget* form, const forms::Control& box, const std::string& text) {
        control<QLineEdit>(form, box)->setText(QString::fromStdString(text));
    }
};

TEST_F(TypedInput, RouterLoginsArriveIntact) {
    const std::string logins[] = {
        "ppp a&b=c#d%25?e@kvt",  "ppp\"q\"'s'\\x@kvt", "pppЛогин Ёж@kvt",
        "ppp\x01\x1f\x7f\t@kvt", "ppp%00%zz@kvt",      "ppp;<script>@kvt",
    };
    for (const std::string& login : logins) {
        SCOPED_TRACE(login);
        MainWindow& form = mainWindow("ZXDSL 831");
        toolkit.boxes.clear();
        control<QComboBox>(&form, forms::main_window::modeList)->setCurrentIndex(1);
        put(&form, mw::loginBox, login);
        put(&form, mw::passwordBox, "p&ss #%?\"'пароль\x02");
        control<QPushButton>(&form, forms::main_window::configureButton)->click();

        EXPECT_TRUE(toolkit.boxes.empty()) << toolkit.boxes.front().text;
        const std::string json = simState();
        EXPECT_TRUE(contains(json, "\"ppp_user\":" + jsonText(login))) << json;
        EXPECT_TRUE(contains(json, "\"ppp_password_set\":true")) << json;
        EXPECT_EQ(control<QLineEdit>(&form, forms::main_window::loginBox)->text().toStdString(), login);
        delete main;
    }
}

TEST_F(TypedInput, WifiKeysArriveIntact) {
    const std::string keys[] = {
        "k&y=1#2%3?4+5",
        "ключ с пробелами",
        "q\"u'o\\te`s",
        "ctl\x01\x02\x7f\t!!",
        std::string(63, '%'),
        [] {
            std::string key;
            for (int i = 0; i < 63; ++i) key += "ж";
            return key;
        }(),
    };
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        MainWindow& form = mainWindow("ZXDSL 531BII");
        put(&form, mw::wifiKeyBox, key);
        control<QPushButton>(&form, forms::main_window::wifiSaveButton)->click();

        EXPECT_TRUE(toolkit.boxes.empty()) << toolkit.boxes.front().text;
        const std::string json = simState();
        EXPECT_TRUE(contains(json, "\"wifi_key\":" + jsonText(key))) << json;
        EXPECT_TRUE(contains(json, "\"wifi_key_length\":" + std::to_string(utf8Length(key)))) << json;
        delete main;
    }
}

// The key's limit counts characters; a box limit in UTF-16 units cuts the 32nd character
// outside the basic plane in half and the modem gets a different key than the one typed.
// Enabled once the Wi-Fi box limits characters instead.
TEST_F(TypedInput, WifiKeyOutsideTheBasicPlaneIsSentWhole) {
    std::string key;
    for (int i = 0; i < 40; ++i) key += "\U0001F511";
    MainWindow& form = mainWindow("ZXDSL 531BII");
    put(&form, mw::wifiKeyBox, key);
    control<QPushButton>(&form, forms::main_window::wifiSaveButton)->click();

    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_TRUE(contains(simState(), "\"wifi_key\":" + jsonText(key))) << simState();
}

TEST_F(TypedInput, PortForwardHostsArriveIntact) {
    struct Case {
        std::string host;
        std::string sname;
    };
    const Case cases[] = {
        {"a&b=c#d%e?f", "a&b=c#d%e?f/8080"},
        {"x y\"z'", "x y\"z'/8080"},
        {"хост.лан", "лан/8080"},
        {"h\x01st.\x7f", "\x7f/8080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        toolkit.boxes.clear();
        DiagnosticsWindow form(context, nullptr);
        put(&form, diag::externalStartBox, "8080");
        put(&form, diag::localStartBox, "80");
        put(&form, diag::hostBox, c.host);
        control<QPushButton>(&form, forms::diagnostics::saveButton)->click();

        ASSERT_EQ(toolkit.boxes.size(), 1u);
        EXPECT_EQ(toolkit.boxes[0].text, "done");
        const std::string json = simState();
        EXPECT_TRUE(contains(json, "{\"srvName\":" + jsonText(c.sname) + ",")) << json;
        EXPECT_TRUE(contains(json, "\"srvAddr\":" + jsonText(c.host) + ",")) << json;
    }
}

TEST_F(TypedInput, PortsThatAreNotWholeNumbersInRangeSendNothing) {
    const char* const ports[] = {"0",   "00000", "65536", "99999", "-1",   "+80",
                                 " 80", "8 0",   "1e3",   "0x50",  "８０", "abc"};
    state.modemAddress = sim.address();
    int position = 0;
    for (const char* port : ports) {
        SCOPED_TRACE(port);
        toolkit.boxes.clear();
        DiagnosticsWindow form(context, nullptr);
        const forms::Control* boxes[] = {&diag::externalStartBox, &diag::externalEndBox, &diag::localStartBox,
                                         &diag::localEndBox};
        for (const forms::Control* box : boxes) put(&form, *box, "80");
        put(&form, *boxes[position++ % 4], port);
        control<QPushButton>(&form, forms::diagnostics::saveButton)->click();

        ASSERT_EQ(toolkit.boxes.size(), 1u);
        EXPECT_EQ(toolkit.boxes[0].text, kPortText);
    }
    EXPECT_TRUE(modemRequests().empty());
}

// The expert host goes into every URL; one that is not a plain address must reach nobody.
TEST_F(TypedInput, ExpertHostThatIsNotAnAddressSendsNothing) {
    const std::string port = std::to_string(sim.port());
    const std::string hosts[] = {
        "127.0.0.1:" + port + "/evil?x",
        "a b",
        "127.0.0.1:" + port + "#x",
        "admin@127.0.0.1:" + port,
        "127.0.0.1:" + port + "\r\nX: y",
        "127.0.0.1:99999",
        "",
    };
    for (const std::string& host : hosts) {
        SCOPED_TRACE(host);
        toolkit.boxes.clear();
        saveEarlierSettings("");
        auto* selection = new ModelSelectionWindow(context, settingsPath());
        selection->setModalRunner([&host](QDialog& dialog) {
            put(&dialog, expert::hostBox, host);
            control<QPushButton>(&dialog, forms::expert_settings::closeButton)->click();
        });
        control<QPushButton>(selection, forms::model_selection::expertButton)->click();
        // The box keeps the host on one line; what is left is still no address.
        std::string typed = host;
        std::erase_if(typed, [](char c) { return c == '\r' || c == '\n'; });
        EXPECT_EQ(state.modemAddress, typed);
        control<QPushButton>(selection, forms::model_selection::detectButton)->click();
        ASSERT_EQ(toolkit.boxes.size(), 1u);
        EXPECT_EQ(toolkit.boxes[0].text, kModemNotFoundText);

        // The main window's actions meet the same refusal.
        control<QListWidget>(selection, forms::model_selection::modelList)->setCurrentRow(0);
        control<QPushButton>(selection, forms::model_selection::nextButton)->click();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* opened = qobject_cast<MainWindow*>(window)) main = opened;
        ASSERT_TRUE(main);
        control<QPushButton>(main.data(), forms::main_window::reloginButton)->click();
        EXPECT_EQ(main->infoText(), kModemSilentInfo);
        delete main;
    }
    EXPECT_TRUE(modemRequests().empty());
}

// ---- hostile settings files ----------------------------------------------------------------

std::string binaryBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

struct HostileFile {
    const char* name;
    std::string (*content)(const std::string& address);
};

const HostileFile kHostileFiles[] = {
    {"BinaryBytes",
     [](const std::string& address) {
         return binaryBytes(4096, 1) + "\r\ndeviceip=" + address + "\r\nuname=ad\x00min\xff"s +
                "\r\nppplogin=\xfe\xff" + binaryBytes(300, 2) +
                "\r\nwlanpasswd=\x80\x81\x82\x83\x84\x85\x86\x87\r\nmode=\x01\r\n" + binaryBytes(4096, 3);
     }},
    {"TenMegabytes",
     [](const std::string& address) {
         std::string text;
         while (text.size() < 10u << 20)
             text += "junk" + std::to_string(text.size()) + "=" + std::string(1000, 'j') + "\r\n";
         return text + "deviceip=" + address + "\r\nppppasswd=" + std::string(1 << 20, 'p') + "\r\n";
     }},
    {"LongLines",
     [](const std::string& address) {
         return std::string(100000, 'k') + "=v\r\ndeviceip=" + address + "\r\nupasswd=" + std::string(100000, 'u') +
                "\r\nppplogin=" + std::string(100000, 'l') + "\r\ndevice=" + std::string(100000, 'd') +
                "\r\nmode=" + std::string(100000, '1') + "\r\n" + std::string(100000, '=') + "\r\n";
     }},
};

void PrintTo(const HostileFile& file, std::ostream* out) { *out << file.name; }

class HostileSettings : public WindowsTest, public ::testing::WithParamInterface<HostileFile> {};

// The main window opens from what such a file holds and closing it writes a sound file again;
// a file too large to be ours is not read and, at closing, not written over.
TEST_P(HostileSettings, WindowsOpenAndCloseRewritesASoundFile) {
    const std::string content = GetParam().content(sim.address());
    temp.write("qirvel.txt", content);
    const bool refused = !readSettings(settingsPath(), state).empty();
    const AppState read = state;

    auto* selection = new ModelSelectionWindow(context, settingsPath());
    selection->selectByText("ZXDSL 531BII");
    selection->next();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* opened = qobject_cast<MainWindow*>(window)) main = opened;
    ASSERT_TRUE(main);
    control<QPushButton>(main.data(), forms::main_window::reloginButton)->click();
    const SubscriberControls shown{
        control<QLineEdit>(main.data(), forms::main_window::loginBox)->text().toStdString(),
        control<QLineEdit>(main.data(), forms::main_window::passwordBox)->text().toStdString(),
        control<QComboBox>(main.data(), forms::main_window::modeList)->currentIndex() == 1 ? ConnectionMode::Router
                                                                                           : ConnectionMode::Bridge,
        control<QLineEdit>(main.data(), forms::main_window::wifiKeyBox)->text().toStdString()};
    toolkit.boxes.clear();
    closeMainWindow();

    EXPECT_EQ(content.size() > 64 * 1024, refused);
    if (refused) {
        EXPECT_EQ(temp.read("qirvel.txt"), content);
        EXPECT_TRUE(boxShown("Не удалось сохранить настройки в файл " + settingsPath()));
        return;
    }
    // Values that never passed through a box come back up to their first line break or NUL;
    // box values as shown.
    const auto firstLine = [](const std::string& value) {
        return value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
    };
    EXPECT_EQ(temp.read("qirvel.txt"), settingsText(state, shown));
    AppState again = startState(profile);
    readSettings(settingsPath(), again);
    EXPECT_EQ(again.modemAddress, firstLine(read.modemAddress));
    EXPECT_EQ(again.adminUser, firstLine(read.adminUser));
    EXPECT_EQ(again.adminPassword, firstLine(read.adminPassword));
    EXPECT_EQ(again.model, "ZXDSL 531BII");
    EXPECT_EQ(again.pppLogin, firstLine(shown.pppLogin));
    EXPECT_EQ(again.wifiKey, firstLine(shown.wifiKey));
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSettings, ::testing::ValuesIn(kHostileFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qirvel
