// SPDX-License-Identifier: GPL-3.0-or-later
// A subscriber's way through both editions' windows, against a zxdsl-sim on loopback: the model
// picked in the selection window, "Далее", the modem frame of the main window filled in and its
// "Сохранить" pressed. The Linux edition's Qt windows run in this test, as the window tests run
// them; the Windows edition is the real qirvel.exe under wine, which click-through-helper.exe
// (built with the Windows tests) drives with the messages a mouse and a keyboard would send its
// controls. The modem must see the same requests from both, byte for byte: request lines,
// order and headers. Each edition meets a fresh simulator on the same port, as configuring
// changes the modem's connections and the Host header names the port. Boxes are answered
// "Да" (or OK) in both.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "adapters/curl/curl_transport.h"
#include "fakes.h"
#include "gui/gui_support.h"
#include "processes.h"

namespace qirvel::testing {
namespace {

namespace mw = forms::main_window;
namespace ms = forms::model_selection;

constexpr char kWine[] = "/usr/lib/wine/wine64";
constexpr auto kWineLimit = std::chrono::seconds(150);

// Z: is the root of the Linux file system in every wine prefix.
std::string windowsPath(std::string path) {
    for (auto& ch : path)
        if (ch == '/') ch = '\\';
    return "Z:" + path;
}

// What the subscriber does in the windows. The login boxes take text only in the router's mode.
struct Visit {
    const char* name;
    const char* model;
    int mode;  // the entry of the mode list: 0 the bridge, 1 the router
    std::string login;
    std::string password;
    bool iptv;
};

void PrintTo(const Visit& visit, std::ostream* out) { *out << visit.name; }

const Visit kVisits[] = {
    {"Bridge", "ZXDSL 531BII", 0, "", "", false},
    {"RouterWithIptv", "ZXDSL 531BII", 1, "ppp1234567@kvt", "Secret42", true},
};

// Every modem address is the simulator's; the folder the bridge opens does not come under
// wine, and waiting the whole default for it would only slow the run.
std::string profileFor(const SimProcess& sim) { return loopbackProfile(sim.address(), "folder_wait_limit_ms=1000\n"); }

std::vector<std::string> simArguments(const Visit& visit, int port = 0) {
    std::vector<std::string> arguments{"--model", visit.model};
    if (port != 0) {
        // A later --listen stands for the first.
        arguments.push_back("--listen");
        arguments.push_back("127.0.0.1:" + std::to_string(port));
    }
    return arguments;
}

// The Qt windows over the real HTTP transport; the computer's side (phone book, network
// manager, folder) is faked, as it sends the modem nothing.
class LinuxWindows {
public:
    explicit LinuxWindows(const SimProcess& sim) {
        temp_.write("profile.ini", profileFor(sim));
        EXPECT_TRUE(loadProviderProfile(temp_.file("profile.ini"), profile_));
        state_ = startState(profile_);
        networkManager_.answers = false;
    }
    ~LinuxWindows() { deleteProgramWindows(); }

    void walk(const Visit& visit) {
        auto* selection = new ModelSelectionWindow(context_, temp_.file("qirvel.txt"));
        selection->show();
        auto* list = control<QListWidget>(selection, ms::modelList);
        const auto rows = list->findItems(QString::fromStdString(visit.model), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        list->setCurrentItem(rows[0]);
        control<QPushButton>(selection, ms::nextButton)->click();
        MainWindow* main = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<MainWindow*>(window); found != nullptr && found->isVisible()) main = found;
        ASSERT_NE(main, nullptr);

        control<QComboBox>(main, mw::modeList)->setCurrentIndex(visit.mode);
        typeIfEnabled(control<QLineEdit>(main, mw::loginBox), visit.login);
        typeIfEnabled(control<QLineEdit>(main, mw::passwordBox), visit.password);
        control<QCheckBox>(main, mw::iptvCheck)->setChecked(visit.iptv);
        control<QPushButton>(main, mw::configureButton)->click();
    }

private:
    static void typeIfEnabled(QLineEdit* box, const std::string& text) {
        if (box->isEnabled()) box->setText(QString::fromStdString(text));
    }

    TempDir temp_;
    ProviderProfile profile_;
    AppState state_;
    PageTables tables_;
    CurlTransport http_{profile_.httpConnectTimeoutMs, profile_.httpStallTimeoutMs};
    ScriptedToolkit toolkit_;
    FakeClock clock_;
    FakeProcessStarter processes_;
    FakeConnectionsFolder folder_;
    FakeRasApi ras_;
    FakeNetworkManager networkManager_;
    AppContext context_{state_, profile_, tables_, http_, toolkit_, clock_, processes_, folder_, ras_, networkManager_};
};

// The Windows program with its own TEMP, whose settings file points at the simulator, and the
// profile above; the prefix takes TEMP from QIRVEL_WINE_TEMP (scripts/test-windows.sh).
RunResult clickThroughWindows(const SimProcess& sim, const TempDir& temp, const Visit& visit) {
    temp.write("qirvel.txt", "deviceip=" + sim.address() + "\r\n");
    temp.write("profile.ini", profileFor(sim));
    const std::vector<std::string> argv{kWine,
                                        QIRVEL_CLICK_HELPER,
                                        windowsPath(QIRVEL_WINDOWS_BIN),
                                        visit.model,
                                        std::to_string(visit.mode),
                                        visit.login.empty() ? "-" : visit.login,
                                        visit.password.empty() ? "-" : visit.password,
                                        visit.iptv ? "1" : "0"};
    return runCommand(argv,
                      {{"WINEPREFIX", QIRVEL_WINE_PREFIX},
                       {"QIRVEL_WINE_TEMP", windowsPath(temp.path())},
                       {"QIRVEL_PROFILE", windowsPath(temp.file("profile.ini"))}},
                      kWineLimit);
}

class ClickThrough : public ::testing::TestWithParam<Visit> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(QIRVEL_WINDOWS_BIN) || !std::filesystem::exists(QIRVEL_CLICK_HELPER) ||
            !std::filesystem::exists(std::string(QIRVEL_WINE_PREFIX) + "/qirvel-prefix-ready"))
            GTEST_SKIP() << "scripts/test-windows.sh builds the Windows program, its click helper and the prefix";
    }
};

TEST_P(ClickThrough, TheModemSeesTheSameRequestsFromBothEditionsWindows) {
    const Visit& visit = GetParam();
    int port = 0;
    std::vector<std::string> linuxLog;
    {
        SimProcess sim(simArguments(visit));
        port = sim.port();
        LinuxWindows linux(sim);
        linux.walk(visit);
        linuxLog = sim.logLines();
    }
    // The configure went as far as the report it ends with: the connections page was read
    // after the connection was added.
    ASSERT_GE(linuxLog.size(), 3u);
    EXPECT_NE(linuxLog.back().find("GET /wancfg.cmd?action=view HTTP/"), std::string::npos) << linuxLog.back();

    SimProcess sim(simArguments(visit, port));
    ASSERT_EQ(sim.port(), port);
    const TempDir temp;
    const RunResult windows = clickThroughWindows(sim, temp, visit);
    ASSERT_FALSE(windows.timedOut) << windows.output;
    EXPECT_EQ(windows.exitCode, 0) << windows.output;
    EXPECT_EQ(sim.logLines(), linuxLog) << windows.output;
}

INSTANTIATE_TEST_SUITE_P(Visits, ClickThrough, ::testing::ValuesIn(kVisits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qirvel::testing
