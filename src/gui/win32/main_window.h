// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: information area, modem set-up, Wi-Fi protection, reports and maintenance.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/app_context.h"
#include "base/views.h"
#include "dialup/dial_up.h"
#include "gui/win32/form_window.h"
#include "gui/win32/interface_dialog.h"
#include "gui/win32/line_history.h"
#include "gui/win32/model_selection_window.h"
#include "gui/win32/progress_window.h"
#include "modem/modem_link.h"
#include "modem/traffic_meter.h"

namespace qirvel {

struct ModelTraits;

class MainWindow : public FormWindow, public MainView, public ModemSetupView {
public:
    // Without a history opener the line history is not kept, and its window says so.
    MainWindow(AppContext& context, std::string settingsPath, HistoryStoreOpener openHistory = {});
    ~MainWindow() override;

    std::string infoText() const override { return info_; }
    void setInfoText(const std::string& text) override;
    void notice(bool show) override;
    void setModelLabel(const std::string& text) override;

    std::string pppLogin() const override;
    std::string pppPassword() const override;
    void setPppLogin(const std::string& text) override;
    void setPppPassword(const std::string& text) override;
    ConnectionMode mode() const override;
    bool iptvTicked() const override;

    // Back to the state of load for everything a preparation changes, so that the window can
    // be prepared for another model.
    void resetModelControls();
    // Shows what the model offers: Wi-Fi, the IPTV check box as the model has it, and for a
    // model that needs it, the port the computer is on and the address behind it.
    void prepareFor(const ModelTraits& model);

    // Runs one modem operation with the action controls disabled. Does nothing while one runs;
    // asked for while a meter tick reads, it runs once that tick has ended.
    void runAction(const std::function<void()>& action);

    // One tick of the arrow timer: the reboot notice's arrow moves down, then returns.
    void arrowTick();
    // One tick of the traffic meter's timer.
    void trafficTick();
    // How far the arrow stands below its described place, in twips.
    int arrowOffset() const { return arrowSteps_ * kArrowStep; }
    bool timerRunning(const forms::Timer& timer) const;

    // The line history: its recording, and its window once opened.
    LineHistory& lineHistory() { return *lineHistory_; }

    // The progress window of the run now, if one is open.
    ProgressWindow* progressWindow() const { return progressHost_.window(); }

    static constexpr int kArrowStep = 10;
    static constexpr int kArrowMoves = 10;

protected:
    void command(const forms::Control& control, int notification) override;
    // Closing cannot be refused, but it waits for a running operation, which still writes into
    // this window when its requests return; then the settings are saved.
    void closeRequested() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void load();
    void selectMode(ConnectionMode mode);
    void modeChanged();
    void setTimer(const forms::Timer& timer, bool on);
    void placeArrow();
    void speedToggled(bool on);
    void configure();
    void saveWifi();
    void openDiagnostics();
    void openLineHistory();
    void closeWhenPending();

    ModemLink link() const { return ModemLink(context_.state, context_.http); }
    DialUpSeams dialUpSeams();

    AppContext& context_;
    std::string settingsPath_;
    // The core's exact text, CR LF included.
    std::string info_;
    ProgressWindowHost progressHost_;
    Win32InterfaceChooser interfaceChooser_;
    bool closePending_ = false;
    // One main window a run: what its dial-up steps said holds for the whole run.
    DialUpNotices dialUpNotices_;
    int arrowSteps_ = 0;
    std::vector<const forms::Timer*> running_;
    std::vector<HWND> actionControls_;
    TrafficMeter meter_;
    std::unique_ptr<LineHistory> lineHistory_;
};

// What Next of the model selection window opens: one main window for the run, prepared for each
// model the selection hands over. A main window the user has closed is replaced by a new one.
class MainWindowPlace : public MainWindowHost {
public:
    MainWindowPlace(AppContext& context, std::string settingsPath, HistoryStoreOpener openHistory = {})
        : context_(context), settingsPath_(std::move(settingsPath)), openHistory_(std::move(openHistory)) {}
    void openFor(const std::string& model) override;
    MainWindow* window() const { return window_.get(); }

private:
    AppContext& context_;
    std::string settingsPath_;
    HistoryStoreOpener openHistory_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace qirvel
