// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: information area, modem set-up, Wi-Fi protection, reports and maintenance.
#include "gui/qt/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/app_context.h"
#include "base/settings_file.h"
#include "dialup/ras_entry.h"
#include "forms/main_window_form.h"
#include "modem/configure.h"
#include "modem/connections_report.h"
#include "modem/line_report.h"
#include "modem/maintenance.h"
#include "modem/model_traits.h"
#include "modem/wifi.h"
#include "modem/welcome_text.h"
#include "modem/wireless_report.h"
#include "adapters/qt/background_transport.h"
#include "adapters/qt/qt_toolkit.h"
#include "adapters/qt/widget_text.h"
#include "gui/qt/accessibility.h"
#include "gui/qt/diagnostics_window.h"
#include "gui/qt/form_controls.h"
#include "gui/qt/form_style.h"
#include "gui/qt/guarded_operation.h"
#include "gui/qt/interface_dialog.h"
#include "gui/qt/line_history.h"
#include "gui/qt/picture_button.h"
#include "gui/qt/twips.h"

namespace qirvel {

namespace {

namespace form = forms::main_window;

constexpr int kArrowStep = 10;
constexpr int kArrowMoves = 10;
// The width the core's layout rules measure with, in the area's font.
forms::TextWidth widthIn(const QFont& font) {
    return [metrics = QFontMetricsF(font)](std::string_view piece) {
        return metrics.horizontalAdvance(QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
    };
}

// Lines break only at blanks, so a ruler of "=" stays one line.
void showReportsUnbroken(QPlainTextEdit* area) {
    // No report yet: the stops the reports were laid out for.
    area->setTabStopDistance(forms::reportTabStop({}, widthIn(area->font())));
    area->setWordWrapMode(QTextOption::WordWrap);
}

}  // namespace

MainWindow::MainWindow(AppContext& context, std::string settingsPath, HistoryStoreOpener openHistory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      context_(context),
      settingsPath_(std::move(settingsPath)) {
    setAttribute(Qt::WA_DeleteOnClose);
    letCloseWhileWaiting(this);
    setupWindow(this, form::form);

    infoArea_ = makeTextArea(this, form::infoArea);
    setInfoText(welcomeText(context_.profile));

    buildSetupFrame();
    buildWifiFrame();
    buildActionColumn();
    buildLineHistory(std::move(openHistory));
    buildForKeyboardAndScreenReader();

    arrowTimer_ = makeTimer(this, form::arrowTimer);
    connect(arrowTimer_, &QTimer::timeout, this, &MainWindow::arrowTick);
    trafficTimer_ = makeTimer(this, form::trafficTimer);
    connect(trafficTimer_, &QTimer::timeout, this, &MainWindow::onTrafficTick);

    load();
    fitToBoxes(this);
    centreOnScreen(this);
}

void MainWindow::buildLineHistory(HistoryStoreOpener openHistory) {
    // The line history: its button stands in the free space between the logo and the reboot
    // notice; the recording and the tray live beside the window and send nothing while off.
    PictureButton* historyButton = makePictureButton(this, form::historyButton);
    connect(historyButton, &QPushButton::clicked, this, &MainWindow::onLineHistory);
    // What the user typed into the boxes since the start is kept out of the support report too.
    const auto typedSecrets = [this] {
        const AppState& state = context_.state;
        return Secrets{state.adminUser, state.adminPassword, pppLogin(), pppPassword(),
                       wifiKeyEdit_->text().toStdString()};
    };
    lineHistory_ = new LineHistory(context_, std::move(openHistory), this, typedSecrets, [this] {
        if (closePending_) close();
    });
}

void MainWindow::buildSetupFrame() {
    QGroupBox* frame = makeFrame(this, form::setupFrame);

    modeList_ = makeDropDownList(frame, form::modeList);
    connect(modeList_, &QComboBox::currentIndexChanged, this, &MainWindow::onModeChanged);

    makeLabel(frame, form::loginLabel);
    pppLoginEdit_ = makeTextBox(frame, form::loginBox);
    makeLabel(frame, form::passwordLabel);
    pppPasswordEdit_ = makeTextBox(frame, form::passwordBox);
    iptvCheck_ = makeCheckBox(frame, form::iptvCheck);
    makePictureBox(frame, form::setupGear);
    makePictureBox(frame, form::setupTools);

    PictureButton* configure = makePictureButton(frame, form::configureButton);
    connect(configure, &QPushButton::clicked, this, &MainWindow::onConfigure);
    actionControls_.push_back(configure);
}

void MainWindow::buildWifiFrame() {
    wifiFrame_ = makeFrame(this, form::wifiFrame);
    makeLabel(wifiFrame_, form::wifiKeyLabel);
    wifiKeyEdit_ = makeTextBox(wifiFrame_, form::wifiKeyBox);
    makeLabel(wifiFrame_, form::wifiTypeLabel);
    makeLabel(wifiFrame_, form::wifiLengthLabel);
    makeLabel(wifiFrame_, form::wifiWarning);

    PictureButton* save = makePictureButton(wifiFrame_, form::wifiSaveButton);
    connect(save, &QPushButton::clicked, this, &MainWindow::onWifiSave);
    actionControls_.push_back(save);
}

void MainWindow::buildActionColumn() {
    struct Action {
        const forms::Control& control;
        void (MainWindow::*slot)();
    };
    const Action actions[] = {
        {form::lineParametersButton, &MainWindow::onLineParameters},
        {form::connectionsButton, &MainWindow::onConnections},
        {form::reloginButton, &MainWindow::onRelogin},
        {form::wirelessClientsButton, &MainWindow::onWirelessClients},
        {form::rebootButton, &MainWindow::onReboot},
    };
    for (const Action& action : actions) {
        PictureButton* button = makePictureButton(this, action.control);
        connect(button, &QPushButton::clicked, this, action.slot);
        actionControls_.push_back(button);
        if (&action.control == &form::wirelessClientsButton) wirelessClientsButton_ = button;
    }

    speedToggle_ = makePictureButton(this, form::speedToggle);
    connect(speedToggle_, &QPushButton::toggled, this, &MainWindow::onSpeedToggled);
    actionControls_.push_back(speedToggle_);

    modelLabel_ = makeLabel(this, form::modelLabel);  // plain text: the name may come from a modem page

    PictureKey* logo = makePictureKey(this, form::logo);
    connect(logo, &QAbstractButton::clicked, this, &MainWindow::onLogo);
    actionControls_.push_back(logo);

    rebootNotice_ = makeLabel(this, form::rebootNotice);
    noticeArrow_ = makePictureBox(this, form::noticeArrow);
}

// ---- keyboard and screen reader ------------------------------------------------------------

void MainWindow::buildForKeyboardAndScreenReader() {
    presentAsWindow(this);
    // A caret lets a keyboard user move through a report and copy from it, and marks the focus.
    infoArea_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    showReportsUnbroken(infoArea_);
    // Enter presses a focused button, as Space does.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(true);
    // The left column, then the right one; each from top to bottom.
    linkControls(this, form::form);
}

// ---------------------------------------------------------------------------------------------

void MainWindow::load() {
    const AppState& state = context_.state;
    selectMode(ConnectionMode::Bridge);
    pppLoginEdit_->setText(QString::fromStdString(state.pppLogin));
    pppPasswordEdit_->setText(QString::fromStdString(state.pppPassword));
    wifiKeyEdit_->setText(QString::fromStdString(state.wifiKey));
    selectMode(state.mode);
    arrowTop_ = topTwips(noticeArrow_);
    setModelLabel(state.model);
}

// Selecting runs the mode handler even when the entry was selected already. The list's entries
// stand in the order of the modes: bridge, router.
void MainWindow::selectMode(ConnectionMode mode) {
    const int index = mode == ConnectionMode::Router ? 1 : 0;
    if (modeList_->currentIndex() == index) onModeChanged(index);
    else modeList_->setCurrentIndex(index);
}

void MainWindow::onModeChanged(int index) {
    if (index != 0 && index != 1) return;
    // Only the router dials PPPoE itself and needs the subscriber's login.
    const bool router = index == 1;
    pppLoginEdit_->setEnabled(router);
    pppPasswordEdit_->setEnabled(router);
}

std::string MainWindow::infoText() const { return info_; }

void MainWindow::setInfoText(const std::string& text) {
    info_ = text;
    const QString shown = widgetText(text);
    // Each report gets the stops that line its own columns up.
    infoArea_->setTabStopDistance(forms::reportTabStop(shown.toStdString(), widthIn(infoArea_->font())));
    infoArea_->setPlainText(shown);
}

std::string MainWindow::pppLogin() const { return pppLoginEdit_->text().toStdString(); }

std::string MainWindow::pppPassword() const { return pppPasswordEdit_->text().toStdString(); }

void MainWindow::setPppLogin(const std::string& text) { pppLoginEdit_->setText(QString::fromStdString(text)); }

void MainWindow::setPppPassword(const std::string& text) { pppPasswordEdit_->setText(QString::fromStdString(text)); }

ConnectionMode MainWindow::mode() const {
    return modeList_->currentIndex() == 1 ? ConnectionMode::Router : ConnectionMode::Bridge;
}

bool MainWindow::iptvTicked() const { return iptvCheck_->isChecked(); }

ModemPort MainWindow::chooseInterface(ModemPort current) {
    InterfaceDialog dialog(current, this);
    runModal_(dialog);
    return dialog.choice();
}

void MainWindow::notice(bool show) {
    rebootNotice_->setVisible(show);
    noticeArrow_->setVisible(show);
    if (show) arrowTimer_->start();
    else arrowTimer_->stop();
}

void MainWindow::setModelLabel(const std::string& text) {
    modelLabel_->setText(widgetText(text));
    placeDescribed(modelLabel_, form::modelLabel);
}

void MainWindow::arrowTick() {
    if (arrowSteps_ < kArrowMoves) {
        setTopTwips(noticeArrow_, topTwips(noticeArrow_) + kArrowStep);
        ++arrowSteps_;
    } else {
        setTopTwips(noticeArrow_, arrowTop_);
        arrowSteps_ = 0;
    }
}

void MainWindow::resetModelControls() {
    wifiFrame_->setEnabled(false);
    wirelessClientsButton_->hide();
    speedToggle_->setChecked(false);
    speedToggle_->hide();
    iptvCheck_->setChecked(false);
    iptvCheck_->setText(designText(form::iptvCheck.caption));
    iptvCheck_->setEnabled(true);
    iptvCheck_->show();
}

void MainWindow::prepareFor(const ModelTraits& model) {
    if (model.hasWifi) {
        wifiFrame_->setEnabled(true);
        wirelessClientsButton_->show();
        speedToggle_->show();
    }
    if (model.iptv == IptvOffer::Hidden) {
        iptvCheck_->setChecked(false);
        iptvCheck_->hide();
    } else if (model.iptv == IptvOffer::PresetOnLan1) {
        iptvCheck_->setText(QStringLiteral("ЛОРВА-ТВ настроено на LAN-1"));
        iptvCheck_->setEnabled(false);
    }
    if (model.choosesPort) settleModemPort(context_.state, context_.profile, *this, context_.toolkit);
}

void MainWindow::setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

void MainWindow::runAction(const std::function<void()>& action) {
    if (deferBehindReading(context_.guard, this, [this, action] { runAction(action); })) return;
    runGuarded(context_.guard, this, actionControls_, action);
    if (closePending_) close();
}

DialUpSeams MainWindow::dialUpSeams() { return dialUpSeamsOf(context_, dialUpNotices_); }

void MainWindow::onLineParameters() {
    runAction([this] { showLineParameters(link(), context_.toolkit, *this, context_.tables.lineTable); });
}

void MainWindow::onConnections() {
    runAction([this] { showConnections(link(), context_.toolkit, *this, context_.tables.wanTable); });
}

void MainWindow::onRelogin() {
    runAction([this] { relogin(link(), context_.toolkit, *this); });
}

void MainWindow::onWirelessClients() {
    runAction([this] { showWirelessClients(link(), context_.toolkit, *this, context_.tables.wlanTable); });
}

void MainWindow::onSpeedToggled(bool checked) {
    if (!checked) {
        trafficTimer_->stop();
        meter_.stop();
        return;
    }
    runAction([this] {
        // A start put off behind a reading finds the toggle as the user left it meanwhile.
        if (!speedToggle_->isChecked()) return;
        meter_.start();
        trafficTimer_->start();
    });
}

// A tick that falls into another operation's event pumping or wait would interleave its
// requests, so it is skipped. The tick holds the guard itself: a close that comes while it
// waits for the modem is put off until it ends, and nothing starts over it. The user does not
// wait for a tick: typing goes on, and the toggle stops the meter at the first click.
void MainWindow::onTrafficTick() {
    runReading(context_.guard, this, [this] { meter_.tick(); });
    if (closePending_) close();
}

void MainWindow::onLineHistory() { lineHistory_->openWindow(); }

void MainWindow::onConfigure() {
    runAction([this] {
        const DialUpSeams dialUp = dialUpSeams();
        ComputerSetup computer(context_.state, *this, dialUp);
        configureModem(link(), context_.toolkit, context_.profile, context_.tables.wanTable,
                       {*this, *this, progressHost_}, computer);
    });
}

void MainWindow::onWifiSave() {
    runAction(
        [this] { saveWifiKey(link(), context_.toolkit, *this, progressHost_, wifiKeyEdit_->text().toStdString()); });
}

void MainWindow::onReboot() {
    runAction([this] { reboot(link(), context_.toolkit, *this); });
}

// Not an operation of its own: the traffic meter goes on behind the modal window, and the
// window's Save holds the guard while it talks to the modem.
void MainWindow::onLogo() {
    // Opened inside a reading's wait, the modal window would hold that reading until it closed.
    if (deferBehindReading(context_.guard, this, [this] { onLogo(); })) return;
    if (busy()) return;
    DiagnosticsWindow diagnostics(context_, this);
    runModal_(diagnostics);
}

// Closing cannot be refused, but it waits for a running operation: that operation still
// writes into this window when its requests return.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (context_.guard.busy()) {
        closePending_ = true;
        event->ignore();
        return;
    }
    trafficTimer_->stop();
    const bool saved =
        saveSettings(settingsPath_, context_.state,
                     SubscriberControls{pppLoginEdit_->text().toStdString(), pppPasswordEdit_->text().toStdString(),
                                        mode(), wifiKeyEdit_->text().toStdString()});
    const BoxOwner owner(this);
    // Closing cannot be refused, but the user learns that the values were not kept.
    if (!saved)
        context_.toolkit.messageBox("Не удалось сохранить настройки в файл " + settingsPath_, "Ошибка", MsgIcon::Error,
                                    MsgButtons::Ok);
    event->accept();
}

}  // namespace qirvel
