// The main window: information area, modem set-up, Wi-Fi protection, reports and maintenance.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "base/views.h"
#include "modem/configure.h"
#include "base/app_context.h"
#include "modem/pvc.h"
#include "modem/traffic_meter.h"
#include "ui/progress_window.h"
#include "ui/modal_runner.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace qirvel {

struct AppContext;
class PictureBox;
class PictureButton;

class MainWindow : public QWidget, public MainView, public ModemSetupView, public InterfaceChooser {
    Q_OBJECT
public:
    MainWindow(AppContext& context, std::string settingsPath, QWidget* parent = nullptr);

    std::string infoText() const override;
    void setInfoText(const std::string& text) override;
    void notice(bool show) override;
    void setModelLabel(const std::string& text) override;

    std::string pppLogin() const override;
    std::string pppPassword() const override;
    void setPppLogin(const std::string& text) override;
    void setPppPassword(const std::string& text) override;
    int modeIndex() const override;
    bool iptvTicked() const override;

    // InterfaceDialog through the modal runner; the choice lands in AppState::ifcfg.
    void chooseInterface() override;

    // Back to the state of load for everything a preparation changes, so that the window can
    // be prepared for another model.
    void resetModelControls();

    // Preparation by model, run after load or after resetModelControls.
    void prepareFor531BII();
    void prepareFor831AII();
    void prepareFor831CII();
    void prepareFor831();

    void setModalRunner(ModalRunner runner);

    // Runs one modem operation with the action controls disabled, so that a click while it
    // lets events run cannot start a second one over it. Does nothing while one runs.
    void runAction(const std::function<void()>& action);
    bool busy() const { return context_.guard.busy(); }

public Q_SLOTS:
    // One tick of Timer1: the reboot notice arrow moves down, then returns.
    void arrowTick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void runOperation(const std::function<void()>& action, bool disableControls);
    void buildSetupFrame();
    void buildWifiFrame();
    void buildActionColumn();
    void load();
    void selectMode(int index);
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

    AppContext& context_;
    std::string settingsPath_;
    ModalRunner runModal_ = execModal;
    // The core's exact text, CR LF included; the box shows it with plain line breaks.
    std::string info_;
    ProgressWindowHost progressHost_{this};
    bool closePending_ = false;
    int arrowSteps_ = 0;
    int arrowTop_ = 0;

    QPlainTextEdit* a1_;
    QComboBox* cMODE_;
    QLineEdit* fppplogin_;
    QLineEdit* fppppasswd_;
    QCheckBox* setTV_;
    QGroupBox* frame2_;
    QLineEdit* wifipass_;
    PictureButton* command4_;
    PictureButton* check1_;
    QLabel* label8_;
    QLabel* label7_;
    PictureBox* picture4_;
    QTimer* timer1_;
    QTimer* traff_;
    TrafficMeter meter_;
    std::vector<QWidget*> actionControls_;
};

}  // namespace qirvel
