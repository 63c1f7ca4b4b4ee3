// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: information area, modem set-up, Wi-Fi protection, reports and maintenance.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "base/app_context.h"
#include "base/views.h"
#include "dialup/dial_up.h"
#include "modem/modem_choice.h"
#include "modem/modem_link.h"
#include "modem/traffic_meter.h"
#include "gui/qt/line_history.h"
#include "gui/qt/modal_runner.h"
#include "gui/qt/progress_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace qirvel {

struct ModelTraits;
class PictureBox;
class PictureButton;

class MainWindow : public QWidget, public MainView, public ModemSetupView, public InterfaceChooser {
    Q_OBJECT
public:
    // Without a history store opener the line history has nowhere to live and is not recorded.
    MainWindow(AppContext& context, std::string settingsPath, HistoryStoreOpener openHistory = {},
               QWidget* parent = nullptr);

    std::string infoText() const override;
    void setInfoText(const std::string& text) override;
    void notice(bool show) override;
    void setModelLabel(const std::string& text) override;

    std::string pppLogin() const override;
    std::string pppPassword() const override;
    void setPppLogin(const std::string& text) override;
    void setPppPassword(const std::string& text) override;
    ConnectionMode mode() const override;
    bool iptvTicked() const override;

    // The interface dialog through the modal runner.
    ModemPort chooseInterface(ModemPort current) override;

    // Back to the state of load for everything a preparation changes, so that the window can
    // be prepared for another model.
    void resetModelControls();

    // Shows what the model offers: Wi-Fi, the IPTV check box as the model has it, and for a
    // model that needs it, the port the computer is on and the address behind it.
    void prepareFor(const ModelTraits& model);

    void setModalRunner(ModalRunner runner);

    // Runs one modem operation with the action controls disabled, so that a click while it
    // lets events run cannot start a second one over it. Does nothing while one runs; asked
    // for while a reading (a meter tick, a history sample) runs, it runs once that has ended.
    void runAction(const std::function<void()>& action);
    bool busy() const { return context_.guard.busy(); }

    // The line history: its recording, its window and the tray icon.
    LineHistory* lineHistory() const { return lineHistory_; }

public Q_SLOTS:
    // One tick of the arrow timer: the reboot notice arrow moves down, then returns.
    void arrowTick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildSetupFrame();
    void buildWifiFrame();
    void buildActionColumn();
    void buildLineHistory(HistoryStoreOpener openHistory);
    void buildForKeyboardAndScreenReader();
    void load();
    void selectMode(ConnectionMode mode);
    void onModeChanged(int index);
    void onLineParameters();
    void onConnections();
    void onRelogin();
    void onWirelessClients();
    void onSpeedToggled(bool checked);
    void onConfigure();
    void onWifiSave();
    void onReboot();
    void onLogo();
    void onTrafficTick();
    void onLineHistory();

    ModemLink link() const { return ModemLink(context_.state, context_.http); }
    DialUpSeams dialUpSeams();

    AppContext& context_;
    std::string settingsPath_;
    ModalRunner runModal_ = execModal;
    // The core's exact text, CR LF included; the box shows it with plain line breaks.
    std::string info_;
    ProgressWindowHost progressHost_{this};
    bool closePending_ = false;
    // One main window a run: what its dial-up steps said holds for the whole run.
    DialUpNotices dialUpNotices_;
    int arrowSteps_ = 0;
    int arrowTop_ = 0;

    QPlainTextEdit* infoArea_;
    QComboBox* modeList_;
    QLineEdit* pppLoginEdit_;
    QLineEdit* pppPasswordEdit_;
    QCheckBox* iptvCheck_;
    QGroupBox* wifiFrame_;
    QLineEdit* wifiKeyEdit_;
    PictureButton* wirelessClientsButton_;
    PictureButton* speedToggle_;
    QLabel* modelLabel_;
    QLabel* rebootNotice_;
    PictureBox* noticeArrow_;
    QTimer* arrowTimer_;
    QTimer* trafficTimer_;
    TrafficMeter meter_{context_.state, context_.http, context_.toolkit, context_.clock, context_.tables, *this};
    std::vector<QWidget*> actionControls_;
    LineHistory* lineHistory_ = nullptr;
};

}  // namespace qirvel
