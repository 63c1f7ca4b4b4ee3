// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 main window, progress window and diagnostics window on wine's desktop, driven by the
// messages a user's clicks send, over a fake modem: what each action asks of the core, what the
// window shows of it, and what it keeps for the next run.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/settings_file.h"
#include "fakes.h"
#include "forms/diagnostics_form.h"
#include "forms/main_window_form.h"
#include "forms/progress_form.h"
#include "gui/win32/diagnostics_window.h"
#include "gui/win32/history_window.h"
#include "gui/win32/main_window.h"
#include "gui/win32/progress_window.h"
#include "gui/win32/tray_icon.h"
#include "modem/model_traits.h"
#include "modem/welcome_text.h"
#include "temp_dir.h"
#include "win32_windows.h"

namespace qirvel::testing {
namespace {

namespace main_form = forms::main_window;
namespace diagnostics_form = forms::diagnostics;

bool shown(HWND control) { return (::GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0; }
bool enabled(HWND control) { return ::IsWindowEnabled(control) != FALSE; }

void click(HWND button) { ::SendMessageW(button, BM_CLICK, 0, 0); }

// What a user's pick in a drop-down list sends its window.
void pick(HWND list, int entry) {
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    ::SendMessageW(::GetParent(list), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
}

// The edit control's text as the core would have written it: lines joined by CR LF.
std::string shownInfo(const MainWindow& window) { return windowText(window.control(main_form::infoArea)); }

class MainWindowTest : public ::testing::Test {
protected:
    // The model chosen in the selection window, whose traits each action reads.
    MainWindowTest() {
        test.state.model = "ZXDSL 531BII";
        window.show();
    }
    ~MainWindowTest() override { window.close(); }

    HWND control(const forms::Control& control) const { return window.control(control); }

    TestContext test;
    TempDir temp;
    MainWindow window{test.context, temp.file("qirvel.txt")};
};

TEST_F(MainWindowTest, OpensWithTheWelcomeTextAndTheSettingsOfTheLastRun) {
    EXPECT_EQ(window.infoText(), welcomeText(test.profile));
    EXPECT_EQ(shownInfo(window), welcomeText(test.profile));
    EXPECT_EQ(::GetFocus(), control(main_form::infoArea));
}

// Each report or command of the button column says in the information area what came of it;
// a silent modem gives every one the same line.
TEST_F(MainWindowTest, EveryActionOfTheButtonColumnWritesItsOutcomeIntoTheInformationArea) {
    window.prepareFor(traitsOf("ZXDSL 531BII"));
    for (const forms::Control* button : {&main_form::lineParametersButton, &main_form::connectionsButton,
                                         &main_form::reloginButton, &main_form::wirelessClientsButton}) {
        SCOPED_TRACE(button->designName);
        window.setInfoText("");
        test.http.calls.clear();
        click(control(*button));
        EXPECT_FALSE(test.http.calls.empty());
        EXPECT_EQ(window.infoText(), kSilentModemInfo);
        EXPECT_EQ(shownInfo(window), kSilentModemInfo);
    }
}

// The action controls are off while a request waits, so that a click meanwhile starts nothing;
// each comes back as it was, and one disabled before stays so.
TEST_F(MainWindowTest, AnOperationDisablesTheActionControlsUntilItEnds) {
    std::vector<HWND> duringRequest;
    const std::vector<const forms::Control*> actions = {
        &main_form::configureButton, &main_form::lineParametersButton, &main_form::connectionsButton,
        &main_form::reloginButton,   &main_form::logo,                 &main_form::rebootButton};
    int requests = 0;
    test.http.onSend = [&](const HttpCall&) {
        ++requests;
        for (const forms::Control* action : actions)
            if (enabled(control(*action))) duringRequest.push_back(control(*action));
        // A second click now finds its button off.
        click(control(main_form::lineParametersButton));
    };
    click(control(main_form::lineParametersButton));
    EXPECT_GT(requests, 0);
    EXPECT_TRUE(duringRequest.empty());
    for (const forms::Control* action : actions) EXPECT_TRUE(enabled(control(*action))) << action->designName;
    // The Wi-Fi frame of a model without Wi-Fi was off before and stays off.
    EXPECT_FALSE(enabled(control(main_form::wifiSaveButton)));
}

TEST_F(MainWindowTest, OnlyTheRouterTakesALoginAndPassword) {
    const HWND modes = control(main_form::modeList);
    for (const auto& [entry, mode] : {std::pair{1, ConnectionMode::Router}, std::pair{0, ConnectionMode::Bridge}}) {
        pick(modes, entry);
        EXPECT_EQ(window.mode(), mode);
        const bool router = mode == ConnectionMode::Router;
        EXPECT_EQ(enabled(control(main_form::loginBox)), router);
        EXPECT_EQ(enabled(control(main_form::passwordBox)), router);
        EXPECT_EQ(enabled(window.revealSwitch(main_form::passwordBox)), router);
    }
}

TEST_F(MainWindowTest, EachModelShowsWhatItOffersAndASecondModelStartsFromTheStateOfLoad) {
    struct Case {
        const char* model;
        bool wifi;
        bool iptvShown;
        bool iptvEnabled;
        const char* iptvCaption;
    };
    const Case cases[] = {
        {"ZXDSL 531BII", true, true, true, "Настроить ЛОРВА-ТВ"},
        {"ZXDSL 831CII", false, true, false, "ЛОРВА-ТВ настроено на LAN-1"},
        {"ZXDSL 831", false, true, true, "Настроить ЛОРВА-ТВ"},
        // Chooses its port: the one remembered from the last run is taken without asking.
        {"ZXDSL 831AII", false, false, true, "Настроить ЛОРВА-ТВ"},
    };
    test.state.rememberedPort = ModemPort::Usb;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        window.setChecked(main_form::iptvCheck, true);
        window.resetModelControls();
        window.prepareFor(traitsOf(c.model));
        EXPECT_EQ(enabled(control(main_form::wifiFrame)), c.wifi);
        EXPECT_EQ(enabled(control(main_form::wifiKeyBox)), c.wifi);
        EXPECT_EQ(enabled(control(main_form::wifiSaveButton)), c.wifi);
        EXPECT_EQ(shown(control(main_form::wirelessClientsButton)), c.wifi);
        EXPECT_EQ(shown(control(main_form::speedToggle)), c.wifi);
        EXPECT_EQ(shown(control(main_form::iptvCheck)), c.iptvShown);
        EXPECT_EQ(enabled(control(main_form::iptvCheck)), c.iptvEnabled);
        EXPECT_EQ(window.text(main_form::iptvCheck), c.iptvCaption);
        EXPECT_FALSE(window.iptvTicked());
    }
    EXPECT_EQ(test.state.modemAddress, test.profile.usbModemAddress);
}

// The arrow steps down ten twips a tick for ten ticks, then starts again from its place.
TEST_F(MainWindowTest, TheRebootNoticeShowsWithItsArrowMovingUntilItIsTakenAway) {
    const HWND arrow = control(main_form::noticeArrow);
    const RECT start = clientRectOf(arrow);
    window.notice(true);
    EXPECT_TRUE(shown(control(main_form::rebootNotice)));
    EXPECT_TRUE(shown(arrow));
    EXPECT_TRUE(window.timerRunning(main_form::arrowTimer));
    for (int tick = 1; tick <= MainWindow::kArrowMoves; ++tick) {
        window.arrowTick();
        forms::TwipRect twips = main_form::noticeArrow.rect;
        twips.top += tick * MainWindow::kArrowStep;
        EXPECT_EQ(clientRectOf(arrow).top, forms::toPixels(twips).y) << tick;
    }
    window.arrowTick();
    EXPECT_EQ(clientRectOf(arrow).top, start.top);
    window.notice(false);
    EXPECT_FALSE(shown(control(main_form::rebootNotice)));
    EXPECT_FALSE(shown(arrow));
    EXPECT_FALSE(window.timerRunning(main_form::arrowTimer));
}

TEST_F(MainWindowTest, TheMeterToggleStaysPressedAndTicksUntilPressedAgain) {
    window.prepareFor(traitsOf("ZXDSL 531BII"));
    const HWND toggle = control(main_form::speedToggle);
    click(toggle);
    EXPECT_TRUE(window.checked(main_form::speedToggle));
    EXPECT_TRUE(window.timerRunning(main_form::trafficTimer));
    const std::size_t before = test.http.calls.size();
    window.trafficTick();
    EXPECT_GT(test.http.calls.size(), before);
    click(toggle);
    EXPECT_FALSE(window.checked(main_form::speedToggle));
    EXPECT_FALSE(window.timerRunning(main_form::trafficTimer));
    // A second model puts the meter away.
    click(toggle);
    window.resetModelControls();
    EXPECT_FALSE(window.timerRunning(main_form::trafficTimer));
    EXPECT_FALSE(shown(toggle));
}

// A click that comes while a meter tick waits for the modem runs once the tick has ended.
TEST_F(MainWindowTest, AnActionAskedForDuringAMeterTickRunsAfterIt) {
    window.prepareFor(traitsOf("ZXDSL 531BII"));
    click(control(main_form::speedToggle));
    // What the meter's start said of the silent modem is not the reboot's.
    test.toolkit.boxes.clear();
    std::vector<std::string> order;
    bool clicked = false;
    test.http.onSend = [&](const HttpCall& call) {
        order.push_back(call.path);
        if (clicked) return;
        clicked = true;
        click(control(main_form::rebootButton));
        order.push_back("clicked");
        EXPECT_TRUE(test.toolkit.boxes.empty());
    };
    window.trafficTick();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[1], "clicked");
    // The reboot's question came once the tick was over.
    ASSERT_EQ(test.toolkit.boxes.size(), 1u);
    EXPECT_EQ(test.toolkit.boxes.front().title, "Перезагрузка модема");
    click(control(main_form::speedToggle));
}

TEST_F(MainWindowTest, TheHistoryButtonOpensTheLineHistoryWindow) {
    click(control(main_form::historyButton));
    ASSERT_NE(window.lineHistory().window(), nullptr);
    EXPECT_TRUE(window.lineHistory().window()->isOpen());
    EXPECT_TRUE(test.toolkit.boxes.empty());
}

// The icon's menu speaks for the main window: its history, itself and its closing.
TEST_F(MainWindowTest, TheTrayIconsMenuOpensTheHistoryAndQuitsByClosingTheMainWindow) {
    TrayIcon* tray = window.lineHistory().trayIcon();
    ASSERT_NE(tray, nullptr);
    ::SendMessageW(tray->window(), WM_COMMAND, TrayIcon::OpenHistory, 0);
    ASSERT_NE(window.lineHistory().window(), nullptr);
    EXPECT_TRUE(window.lineHistory().window()->isOpen());

    ::SendMessageW(tray->window(), WM_COMMAND, TrayIcon::Quit, 0);
    FormWindow::runMessages([this] { return !window.isOpen(); });
    EXPECT_FALSE(window.isOpen());
    EXPECT_FALSE(window.lineHistory().window()->isOpen());
}

TEST_F(MainWindowTest, TheLogoOpensTheDiagnosticsWindowOverTheMainWindow) {
    HWND owner = nullptr;
    const WhenShown diagnostics(std::string(diagnostics_form::form.title), [&](HWND shownWindow) {
        owner = ::GetWindow(shownWindow, GW_OWNER);
        EXPECT_FALSE(enabled(window.handle()));
        ::PostMessageW(shownWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    click(control(main_form::logo));
    EXPECT_TRUE(diagnostics.acted());
    EXPECT_EQ(owner, window.handle());
    EXPECT_TRUE(enabled(window.handle()));
}

// Closing keeps what the user typed for the next run; while an operation runs it waits for it.
TEST_F(MainWindowTest, ClosingSavesTheSettingsOnceNoOperationRuns) {
    pick(control(main_form::modeList), 1);
    window.setPppLogin("ppp0000001@kvt");
    window.setPppPassword("секрет");
    bool openDuringRequest = false;
    test.http.onSend = [&](const HttpCall&) {
        if (openDuringRequest) return;
        ::SendMessageW(window.handle(), WM_CLOSE, 0, 0);
        openDuringRequest = window.isOpen() && !std::ifstream(temp.file("qirvel.txt")).good();
    };
    click(control(main_form::lineParametersButton));
    EXPECT_TRUE(openDuringRequest);
    EXPECT_FALSE(window.isOpen());
    ASSERT_TRUE(std::ifstream(temp.file("qirvel.txt")).good());
    std::stringstream file;
    file << std::ifstream(temp.file("qirvel.txt")).rdbuf();
    EXPECT_NE(file.str().find("ppp0000001@kvt"), std::string::npos) << file.str();
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenIsSaidAtClosing) {
    // A folder cannot be made where a file stands.
    std::ofstream(temp.file("taken")) << "a file";
    MainWindow unwritable(test.context, temp.file("taken\\qirvel.txt"));
    unwritable.show();
    ::SendMessageW(unwritable.handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(unwritable.isOpen());
    ASSERT_EQ(test.toolkit.boxes.size(), 1u);
    EXPECT_EQ(test.toolkit.boxes.front().title, "Ошибка");
}

// A later model (a second "dev" on the command line) prepares the window that is open.
TEST(MainWindowPlaceTest, ASecondModelPreparesTheOpenWindowAndAClosedOneIsReplaced) {
    TestContext test;
    TempDir temp;
    MainWindowPlace place(test.context, temp.file("qirvel.txt"));
    place.openFor("ZXDSL 531BII");
    MainWindow* first = place.window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isOpen());
    EXPECT_TRUE(enabled(first->control(main_form::wifiKeyBox)));

    place.openFor("ZXDSL 831");
    EXPECT_EQ(place.window(), first);
    EXPECT_EQ(first->text(main_form::modelLabel), "ZXDSL 831");
    EXPECT_FALSE(enabled(first->control(main_form::wifiKeyBox)));
    EXPECT_FALSE(shown(first->control(main_form::wirelessClientsButton)));

    ::SendMessageW(first->handle(), WM_CLOSE, 0, 0);
    place.openFor("ZXDSL 531BII");
    ASSERT_NE(place.window(), nullptr);
    EXPECT_TRUE(place.window()->isOpen());
    place.window()->close();
}

// ---- the progress window ------------------------------------------------------------------

TEST(ProgressWindowTest, EachRunGetsAFreshWindowThatTakesNoFocus) {
    FormWindow owner(forms::diagnostics::form, nullptr, WindowFrame::Dialog);
    owner.show();
    const HWND focus = ::GetFocus();
    ProgressWindowHost host(owner.handle());
    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        ProgressView& view = host.open(visible);
        ProgressWindow* progress = host.window();
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->text(forms::progress::statusLabel), ".....");
        EXPECT_EQ(::IsWindowVisible(progress->handle()) != FALSE, visible);
        EXPECT_EQ(::GetWindow(progress->handle(), GW_OWNER), owner.handle());
        EXPECT_EQ(::GetFocus(), focus);
        view.setStatus("Порт 1\r\nПорт 2");
        EXPECT_EQ(progress->text(forms::progress::statusLabel), "Порт 1\r\nПорт 2");
        host.close();
        EXPECT_EQ(host.window(), nullptr);
    }
}

// ---- the diagnostics window ----------------------------------------------------------------

class DiagnosticsWindowTest : public ::testing::Test {
protected:
    DiagnosticsWindowTest() { window.show(); }
    ~DiagnosticsWindowTest() override { window.close(); }
    HWND control(const forms::Control& control) const { return window.control(control); }

    TestContext test;
    DiagnosticsWindow window{test.context, nullptr};
};

TEST_F(DiagnosticsWindowTest, EachProbeButtonStartsItsConsole) {
    struct Case {
        const forms::Control* button;
        CommandKind kind;
    };
    const Case cases[] = {{&diagnostics_form::ipConfigButton, CommandKind::IpConfig},
                          {&diagnostics_form::pingButton, CommandKind::Ping},
                          {&diagnostics_form::smtpButton, CommandKind::Telnet},
                          {&diagnostics_form::popButton, CommandKind::Telnet}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->designName);
        test.processes.started.clear();
        click(control(*c.button));
        ASSERT_EQ(test.processes.started.size(), 1u);
        EXPECT_EQ(test.processes.started.front().kind, c.kind);
    }
    test.processes.result = false;
    click(control(diagnostics_form::ipConfigButton));
    ASSERT_EQ(test.toolkit.boxes.size(), 1u);
    EXPECT_EQ(test.toolkit.boxes.front().text, "Не удалось открыть окно терминала для диагностики.");
}

TEST_F(DiagnosticsWindowTest, TraceRouteAsksForOneSiteAndRefusesAnythingElse) {
    struct Case {
        const char* typed;
        std::size_t consoles;
        std::size_t boxes;
    };
    const Case cases[] = {{"  example.org ", 1, 0}, {"", 0, 0}, {"example.org & del", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        test.processes.started.clear();
        test.toolkit.boxes.clear();
        test.toolkit.setNextInput(c.typed);
        click(control(diagnostics_form::traceRouteButton));
        EXPECT_EQ(test.processes.started.size(), c.consoles);
        EXPECT_EQ(test.toolkit.boxes.size(), c.boxes);
    }
    EXPECT_EQ(test.toolkit.inputsShown.front().title, "Trace Route");
}

TEST_F(DiagnosticsWindowTest, AStartPortGoesOnIntoItsEndBoxAsTyped) {
    ::SetWindowTextW(control(diagnostics_form::externalStartBox), L"8080");
    ::SetWindowTextW(control(diagnostics_form::localStartBox), L"80");
    EXPECT_EQ(window.text(diagnostics_form::externalEndBox), "8080");
    EXPECT_EQ(window.text(diagnostics_form::localEndBox), "80");
    // The end box may differ afterwards.
    ::SetWindowTextW(control(diagnostics_form::externalEndBox), L"8090");
    EXPECT_EQ(window.text(diagnostics_form::externalStartBox), "8080");
    EXPECT_EQ(::SendMessageW(control(diagnostics_form::protocolList), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(windowText(control(diagnostics_form::hostBox)), "192.168.1.2");
}

TEST_F(DiagnosticsWindowTest, SaveSendsTheRuleAsTypedWithTheProtocolPicked) {
    ::SetWindowTextW(control(diagnostics_form::externalStartBox), L"8080");
    ::SetWindowTextW(control(diagnostics_form::localStartBox), L"80");
    pick(control(diagnostics_form::protocolList), 2);
    bool saveOffDuringRequest = true;
    test.http.onSend = [&](const HttpCall&) { saveOffDuringRequest &= !enabled(control(diagnostics_form::saveButton)); };
    click(control(diagnostics_form::saveButton));
    ASSERT_FALSE(test.http.calls.empty());
    EXPECT_TRUE(saveOffDuringRequest);
    EXPECT_TRUE(enabled(control(diagnostics_form::saveButton)));
    const auto rule = std::find_if(test.http.calls.begin(), test.http.calls.end(), [](const HttpCall& call) {
        return call.path.find("8080") != std::string::npos;
    });
    ASSERT_NE(rule, test.http.calls.end());
    EXPECT_NE(rule->path.find("192.168.1.2"), std::string::npos) << rule->path;
}

TEST_F(DiagnosticsWindowTest, CloseAndEscapeCloseTheWindowAndEnterInABoxPressesNothing) {
    ::SetFocus(control(diagnostics_form::externalStartBox));
    ::SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    EXPECT_TRUE(window.isOpen());
    EXPECT_TRUE(test.http.calls.empty());
    EXPECT_TRUE(test.processes.started.empty());
    click(control(diagnostics_form::closeButton));
    EXPECT_FALSE(window.isOpen());
    window.show();
    ::SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    EXPECT_FALSE(window.isOpen());
}

}  // namespace
}  // namespace qirvel::testing
