// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: information area, modem set-up, Wi-Fi protection, reports and maintenance.
#include "gui/win32/main_window.h"

#include <algorithm>

#include "base/settings_file.h"
#include "base/text.h"
#include "forms/main_window_form.h"
#include "gui/win32/diagnostics_window.h"
#include "gui/win32/guarded_operation.h"
#include "gui/win32/win32_toolkit.h"
#include "modem/configure.h"
#include "modem/connections_report.h"
#include "modem/line_report.h"
#include "modem/maintenance.h"
#include "modem/modem_choice.h"
#include "modem/model_traits.h"
#include "modem/welcome_text.h"
#include "modem/wifi.h"
#include "modem/wireless_report.h"
#include "platform/windows_system.h"

namespace qirvel {

namespace form = forms::main_window;

namespace {

constexpr char kIptvCaption[] = "Настроить ЛОРВА-ТВ";
constexpr char kIptvPresetCaption[] = "ЛОРВА-ТВ настроено на LAN-1";

UINT_PTR timerId(const forms::Timer& timer) { return &timer == &form::trafficTimer ? 1 : 2; }

}  // namespace

MainWindow::MainWindow(AppContext& context, std::string settingsPath, HistoryStoreOpener openHistory)
    : FormWindow(form::form, nullptr, WindowFrame::Dialog),
      context_(context),
      settingsPath_(std::move(settingsPath)),
      progressHost_(handle()),
      meter_(context.state, context.http, context.toolkit, context.clock, context.tables, *this) {
    // A window of its own on the taskbar, with a minimize box as the designs have it.
    ::SetWindowLongPtrW(handle(), GWL_EXSTYLE, ::GetWindowLongPtrW(handle(), GWL_EXSTYLE) | WS_EX_APPWINDOW);
    ::SetWindowLongPtrW(handle(), GWL_STYLE, ::GetWindowLongPtrW(handle(), GWL_STYLE) | WS_MINIMIZEBOX);
    placeAt(dpi());
    for (const forms::Control* control : {&form::configureButton, &form::wifiSaveButton, &form::lineParametersButton,
                                          &form::connectionsButton, &form::reloginButton, &form::wirelessClientsButton,
                                          &form::speedToggle, &form::logo, &form::rebootButton})
        actionControls_.push_back(this->control(*control));
    setInfoText(welcomeText(context_.profile));
    load();
    // The recording lives beside the window and sends nothing while off. What the user typed
    // into the boxes since the start is kept out of the support report too.
    const auto typedSecrets = [this] {
        const AppState& state = context_.state;
        return Secrets{state.adminUser, state.adminPassword, pppLogin(), pppPassword(), text(form::wifiKeyBox)};
    };
    lineHistory_ = std::make_unique<LineHistory>(context_, std::move(openHistory), handle(), typedSecrets,
                                                 [this] { closeWhenPending(); });
}

MainWindow::~MainWindow() {
    for (const forms::Timer* timer : form::kTimers) ::KillTimer(handle(), timerId(*timer));
}

void MainWindow::load() {
    const AppState& state = context_.state;
    selectMode(ConnectionMode::Bridge);
    setPppLogin(state.pppLogin);
    setPppPassword(state.pppPassword);
    setText(form::wifiKeyBox, state.wifiKey);
    selectMode(state.mode);
    setModelLabel(state.model);
}

// Selecting runs the mode handler even when the entry was selected already. The list's entries
// stand in the order of the modes: bridge, router.
void MainWindow::selectMode(ConnectionMode mode) {
    ::SendMessageW(control(form::modeList), CB_SETCURSEL, mode == ConnectionMode::Router ? 1 : 0, 0);
    modeChanged();
}

// Only the router dials PPPoE itself and needs the subscriber's login.
void MainWindow::modeChanged() {
    const BOOL router = mode() == ConnectionMode::Router ? TRUE : FALSE;
    ::EnableWindow(control(form::loginBox), router);
    ::EnableWindow(control(form::passwordBox), router);
    ::EnableWindow(revealSwitch(form::passwordBox), router);
}

// The area breaks lines at CR LF only; its tab stops are fitted to each report.
void MainWindow::setInfoText(const std::string& text) {
    info_ = text;
    const std::string report = withLineBreaks(readableText(text), "\n");
    setText(form::infoArea, withLineBreaks(report, "\r\n"));
    fitTabStops(form::infoArea, report);
}

std::string MainWindow::pppLogin() const { return text(form::loginBox); }
std::string MainWindow::pppPassword() const { return text(form::passwordBox); }
void MainWindow::setPppLogin(const std::string& text) { setText(form::loginBox, text); }
void MainWindow::setPppPassword(const std::string& text) { setText(form::passwordBox, text); }

ConnectionMode MainWindow::mode() const {
    return ::SendMessageW(control(form::modeList), CB_GETCURSEL, 0, 0) == 1 ? ConnectionMode::Router
                                                                               : ConnectionMode::Bridge;
}

bool MainWindow::iptvTicked() const { return checked(form::iptvCheck); }

void MainWindow::notice(bool show) {
    ::ShowWindow(control(form::rebootNotice), show ? SW_SHOW : SW_HIDE);
    ::ShowWindow(control(form::noticeArrow), show ? SW_SHOW : SW_HIDE);
    setTimer(form::arrowTimer, show);
}

void MainWindow::setModelLabel(const std::string& text) { setText(form::modelLabel, text); }

void MainWindow::setTimer(const forms::Timer& timer, bool on) {
    const auto found = std::find(running_.begin(), running_.end(), &timer);
    if (on) {
        ::SetTimer(handle(), timerId(timer), static_cast<UINT>(timer.intervalMs), nullptr);
        if (found == running_.end()) running_.push_back(&timer);
    } else {
        ::KillTimer(handle(), timerId(timer));
        if (found != running_.end()) running_.erase(found);
    }
}

bool MainWindow::timerRunning(const forms::Timer& timer) const {
    return std::find(running_.begin(), running_.end(), &timer) != running_.end();
}

void MainWindow::arrowTick() {
    arrowSteps_ = arrowSteps_ < kArrowMoves ? arrowSteps_ + 1 : 0;
    placeArrow();
}

// The arrow's steps are twips, so it moves as far at any DPI.
void MainWindow::placeArrow() {
    forms::TwipRect twips = form::noticeArrow.rect;
    twips.top += arrowOffset();
    const forms::PixelRect pixels = forms::toPixels(twips, dpi());
    ::MoveWindow(control(form::noticeArrow), pixels.x, pixels.y, pixels.width, pixels.height, TRUE);
}

void MainWindow::resetModelControls() {
    setFrameEnabled(form::wifiFrame, false);
    ::ShowWindow(control(form::wirelessClientsButton), SW_HIDE);
    setChecked(form::speedToggle, false);
    speedToggled(false);
    ::ShowWindow(control(form::speedToggle), SW_HIDE);
    setChecked(form::iptvCheck, false);
    setText(form::iptvCheck, kIptvCaption);
    ::EnableWindow(control(form::iptvCheck), TRUE);
    ::ShowWindow(control(form::iptvCheck), SW_SHOW);
}

void MainWindow::prepareFor(const ModelTraits& model) {
    if (model.hasWifi) {
        setFrameEnabled(form::wifiFrame, true);
        ::ShowWindow(control(form::wirelessClientsButton), SW_SHOW);
        ::ShowWindow(control(form::speedToggle), SW_SHOW);
    }
    if (model.iptv == IptvOffer::Hidden) {
        setChecked(form::iptvCheck, false);
        ::ShowWindow(control(form::iptvCheck), SW_HIDE);
    } else if (model.iptv == IptvOffer::PresetOnLan1) {
        setText(form::iptvCheck, kIptvPresetCaption);
        ::EnableWindow(control(form::iptvCheck), FALSE);
    }
    if (model.choosesPort) {
        const BoxOwner owner(handle());
        settleModemPort(context_.state, context_.profile, interfaceChooser_, context_.toolkit);
    }
}

void MainWindow::runAction(const std::function<void()>& action) {
    if (deferBehindReading(context_.guard, handle(), [this, action] { runAction(action); })) return;
    runGuarded(context_.guard, handle(), actionControls_, action);
    closeWhenPending();
}

void MainWindow::closeWhenPending() {
    if (!closePending_ || context_.guard.busy()) return;
    closePending_ = false;
    closeRequested();
}

DialUpSeams MainWindow::dialUpSeams() { return dialUpSeamsOf(context_, dialUpNotices_); }

void MainWindow::command(const forms::Control& control, int notification) {
    if (&control == &form::modeList) {
        if (notification == CBN_SELCHANGE) modeChanged();
        return;
    }
    if (notification != BN_CLICKED) return;
    if (&control == &form::lineParametersButton) {
        runAction([this] { showLineParameters(link(), context_.toolkit, *this, context_.tables.lineTable); });
    } else if (&control == &form::connectionsButton) {
        runAction([this] { showConnections(link(), context_.toolkit, *this, context_.tables.wanTable); });
    } else if (&control == &form::reloginButton) {
        runAction([this] { relogin(link(), context_.toolkit, *this); });
    } else if (&control == &form::wirelessClientsButton) {
        runAction([this] { showWirelessClients(link(), context_.toolkit, *this, context_.tables.wlanTable); });
    } else if (&control == &form::speedToggle) {
        speedToggled(checked(form::speedToggle));
    } else if (&control == &form::configureButton) {
        configure();
    } else if (&control == &form::wifiSaveButton) {
        saveWifi();
    } else if (&control == &form::rebootButton) {
        runAction([this] { reboot(link(), context_.toolkit, *this); });
    } else if (&control == &form::logo) {
        openDiagnostics();
    } else if (&control == &form::historyButton) {
        openLineHistory();
    }
}

void MainWindow::speedToggled(bool on) {
    if (!on) {
        setTimer(form::trafficTimer, false);
        meter_.stop();
        return;
    }
    runAction([this] {
        // A start put off behind a reading finds the toggle as the user left it meanwhile.
        if (!checked(form::speedToggle)) return;
        meter_.start();
        setTimer(form::trafficTimer, true);
    });
}

// A tick that falls into another operation's wait would interleave its requests, so it is
// skipped. The tick holds the guard itself: a close that comes while it waits for the modem is
// put off until it ends, and nothing starts over it. The user does not wait for a tick.
void MainWindow::trafficTick() {
    runReading(context_.guard, handle(), [this] { meter_.tick(); });
    closeWhenPending();
}

void MainWindow::configure() {
    runAction([this] {
        const DialUpSeams dialUp = dialUpSeams();
        ComputerSetup computer(context_.state, interfaceChooser_, dialUp);
        configureModem(link(), context_.toolkit, context_.profile, context_.tables.wanTable,
                       {*this, *this, progressHost_}, computer);
    });
}

void MainWindow::saveWifi() {
    runAction([this] { saveWifiKey(link(), context_.toolkit, *this, progressHost_, text(form::wifiKeyBox)); });
}

// Not an operation of its own: the traffic meter goes on behind the modal window, and the
// window's Save holds the guard while it talks to the modem.
void MainWindow::openDiagnostics() {
    // Opened inside a reading's wait, the modal window would hold that reading until it closed.
    if (deferBehindReading(context_.guard, handle(), [this] { openDiagnostics(); })) return;
    if (context_.guard.busy()) return;
    DiagnosticsWindow diagnostics(context_, handle());
    diagnostics.runModal();
}

void MainWindow::openLineHistory() { lineHistory_->openWindow(); }

void MainWindow::closeRequested() {
    if (context_.guard.busy()) {
        closePending_ = true;
        return;
    }
    setTimer(form::trafficTimer, false);
    setTimer(form::arrowTimer, false);
    // No sample starts once the window is gone; its history window goes with it.
    lineHistory_->end();
    const bool saved = saveSettings(settingsPath_, context_.state,
                                    SubscriberControls{pppLogin(), pppPassword(), mode(), text(form::wifiKeyBox)});
    if (!saved) {
        // Closing cannot be refused, but the user learns that the values were not kept.
        const BoxOwner owner(handle());
        context_.toolkit.messageBox("Не удалось сохранить настройки в файл " + settingsPath_, "Ошибка", MsgIcon::Error,
                                    MsgButtons::Ok);
    }
    close();
}

bool MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_TIMER) return false;
    if (wParam == timerId(form::arrowTimer)) arrowTick();
    else if (wParam == timerId(form::trafficTimer)) trafficTick();
    else return false;
    result = 0;
    return true;
}

// A second model (the command line may name several) prepares the main window already open:
// two main windows would share the state and both save it at closing.
void MainWindowPlace::openFor(const std::string& model) {
    const bool reopening = window_ != nullptr && window_->isOpen();
    if (reopening) {
        window_->resetModelControls();
        window_->setModelLabel(model);
    } else {
        window_.reset();
        window_ = std::make_unique<MainWindow>(context_, settingsPath_, openHistory_);
    }
    window_->prepareFor(traitsOf(model));
    window_->show();
}

}  // namespace qirvel
