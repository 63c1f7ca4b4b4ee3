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
#include "modem/configure.h"
#include "modem/connections_report.h"
#include "modem/line_report.h"
#include "modem/maintenance.h"
#include "modem/model_traits.h"
#include "modem/wifi.h"
#include "modem/wireless_report.h"
#include "adapters/qt/background_transport.h"
#include "adapters/qt/qt_toolkit.h"
#include "adapters/qt/widget_text.h"
#include "gui/qt/accessibility.h"
#include "gui/qt/diagnostics_window.h"
#include "gui/qt/form_style.h"
#include "gui/qt/guarded_operation.h"
#include "gui/qt/interface_dialog.h"
#include "gui/qt/line_history.h"
#include "gui/qt/picture_button.h"
#include "gui/qt/secret_box.h"
#include "gui/qt/twips.h"

namespace qirvel {

namespace {

// The model label grows to both sides of the button column's centre line.
constexpr int kModelLabelCentre = 6000 + 1845 / 2;
constexpr int kModelLabelTop = 3780;
constexpr int kArrowStep = 10;
constexpr int kArrowMoves = 10;
constexpr int kWifiKeyCharacters = 63;
// The design's pure green and red read at 2.2:1 and 3.5:1 on the window grey; these darker
// shades of the same hues pass 4.5:1.
const QColor kModelGreen(0x00, 0x70, 0x00);
const QColor kWarningRed(0xC0, 0x00, 0x00);
// The reports were laid out for tab stops every eight average characters of a fixed face;
// in ours the words run wider or narrower than the stops they were counted for.
constexpr qreal kTabStopCharacters = 8;
constexpr qreal kFewestTabCharacters = 5;
constexpr qreal kMostTabCharacters = 16;
constexpr qreal kTabStopStep = 0.25;
// A text ending this close before a stop could fall either side of it once laid out.
constexpr qreal kTabClearance = 2;

qreal averageCharacter(const QFontMetricsF& metrics) {
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return metrics.horizontalAdvance(alphabet) / static_cast<qreal>(alphabet.size());
}

// Where each column begins on a line of text pieces between tabs, with stops every `stop`;
// empty when some piece ends too close to its stop to say.
std::vector<qreal> columnStarts(const std::vector<qreal>& pieceWidths, qreal stop) {
    std::vector<qreal> starts;
    qreal x = pieceWidths.front();
    for (std::size_t piece = 1; piece < pieceWidths.size(); ++piece) {
        const qreal next = (std::floor(x / stop) + 1) * stop;
        if (next - x < kTabClearance) return {};
        x = next;
        // Several tabs in a row make one gap; the column starts after the last of them.
        if (pieceWidths[piece] > 0 || piece + 1 == pieceWidths.size()) starts.push_back(x);
        x += pieceWidths[piece];
    }
    return starts;
}

// The tab stop nearest to the one the reports were laid out for at which every line with tabs
// starts its columns at the same places; the laid-out one when none does.
qreal tabStopFor(const QString& text, const QFontMetricsF& metrics) {
    std::vector<std::vector<qreal>> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1Char('\t'))) continue;
        std::vector<qreal> widths;
        for (const QString& piece : line.split(QLatin1Char('\t'))) widths.push_back(metrics.horizontalAdvance(piece));
        lines.push_back(std::move(widths));
    }
    const qreal character = averageCharacter(metrics);
    const qreal preferred = kTabStopCharacters * character;
    if (lines.size() < 2) return preferred;
    const auto linesUp = [&lines](qreal stop) {
        const std::vector<qreal> first = columnStarts(lines.front(), stop);
        if (first.empty()) return false;
        return std::all_of(lines.begin() + 1, lines.end(),
                           [&](const std::vector<qreal>& line) { return columnStarts(line, stop) == first; });
    };
    const qreal fewest = kFewestTabCharacters * character;
    const qreal most = kMostTabCharacters * character;
    for (qreal offset = 0; preferred - offset >= fewest || preferred + offset <= most; offset += kTabStopStep) {
        if (preferred - offset >= fewest && linesUp(preferred - offset)) return preferred - offset;
        if (preferred + offset <= most && linesUp(preferred + offset)) return preferred + offset;
    }
    return preferred;
}

// Lines break only at blanks, so a ruler of "=" stays one line.
void showReportsUnbroken(QPlainTextEdit* area) {
    area->setTabStopDistance(kTabStopCharacters * averageCharacter(QFontMetricsF(area->font())));
    area->setWordWrapMode(QTextOption::WordWrap);
}

std::string welcomeText(const ProviderProfile& profile) {
    return "Вас привествует мастер настройки оборудования ZTE. Если Вы настраиваете модем в первый раз Вам "
           "необходимо сначала проверить настройки TCP/IP (см. Инструкцию по подключению)\r\n"
           "\r\n"
           "IP Адрес: 192.168.1.2\r\n"
           "Маска: 255.255.255.0\r\n"
           "Шлюз: 192.168.1.1\r\n"
           "DNS Сервер: " +
           profile.dnsServer +
           "\r\n"
           "\r\n"
           "Настройка модема в режим 'БРИДЖ' предполагает подключение только 1 компьютера. В этом режиме вводить "
           "логин/пароль через QIRVEL не требуется. После настройки откроется папка \"СЕТЕВЫЕ ПОДКЛЮЧЕНИЯ\", для "
           "подключения к Интернету используйте соединение \"" +
           kRasEntryName +
           "\".\r\n"
           "\r\n"
           "Настройка модема в режим 'РОУТЕР' допускает подключение нескольких компьютеров. В этом случае модем "
           "авторизуется самостоятельно. Для работы в Интернет достаточно открыть обозреватель и пользоваться.\r\n"
           "\r\n"
           "Свой логин и пароль 'для доступа к интернет' вы можете найти на карточке, выданной при заключении "
           "договора. Стандартный " +
           profile.guestLogin + " дает вохможность только к сайту " + profile.homeSite +
           "\r\n"
           "\r\n"
           "В разделе 'БЕЗОПАСНОСТЬ Wi-Fi' Вы можете задать пароль для доступа к вашей сети по Wi-Fi (!!! требуется "
           "переподключение к сети с новым паролем).  При этом используется режим WPA-PSK и шифрование TKIP\r\n";
}

}  // namespace

MainWindow::MainWindow(AppContext& context, std::string settingsPath, HistoryStoreOpener openHistory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      context_(context),
      settingsPath_(std::move(settingsPath)) {
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    letCloseWhileWaiting(this);
    setupWindow(this, QStringLiteral("QIRVEL"), 7980, 7470, Background::Grey);

    infoArea_ = new QPlainTextEdit(this);
    infoArea_->setObjectName(QStringLiteral("a1"));
    infoArea_->setReadOnly(true);
    infoArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(infoArea_, 120, 120, 5535, 2655);
    setInfoText(welcomeText(context_.profile));

    buildSetupFrame();
    buildWifiFrame();
    buildActionColumn();
    buildLineHistory(std::move(openHistory));
    buildForKeyboardAndScreenReader();

    arrowTimer_ = new QTimer(this);
    arrowTimer_->setObjectName(QStringLiteral("Timer1"));
    arrowTimer_->setInterval(20);
    connect(arrowTimer_, &QTimer::timeout, this, &MainWindow::arrowTick);
    trafficTimer_ = new QTimer(this);
    trafficTimer_->setObjectName(QStringLiteral("traff"));
    trafficTimer_->setInterval(500);
    connect(trafficTimer_, &QTimer::timeout, this, &MainWindow::onTrafficTick);

    load();
    fitToBoxes(this);
    centreOnScreen(this);
}

void MainWindow::buildLineHistory(HistoryStoreOpener openHistory) {
    // The line history: its button stands in the free space between the logo and the reboot
    // notice; the recording and the tray live beside the window and send nothing while off.
    auto* historyButton =
        new PictureButton("cmdHistory", QStringLiteral(":/icons/history.svg"), QStringLiteral("История Линии"), this);
    placeTwips(historyButton, 6000, 5160, 1845, 555);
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
    QGroupBox* frame = makeFrame(this, "Frame1", QStringLiteral("Настройка Модема"), true, 120, 2880, 5535, 2175);

    modeList_ = new QComboBox(frame);
    modeList_->setObjectName(QStringLiteral("cMODE"));
    modeList_->addItems({QStringLiteral("Бридж (Один компьютер)"), QStringLiteral("Роутер (Несколько компьютеров)")});
    placeTwips(modeList_, 360, 360, 3135, 315);
    connect(modeList_, &QComboBox::currentIndexChanged, this, &MainWindow::onModeChanged);

    QLabel* loginLabel = makeLabel(frame, "Label1", QStringLiteral("Логин"), 360, 765);
    pppLoginEdit_ = makeTextBox(frame, "fppplogin", 1080, 720, 2415, 285);
    pppLoginEdit_->setToolTip(QStringLiteral("pppXXXXXXX@kvt"));
    loginLabel->setBuddy(pppLoginEdit_);
    QLabel* passwordLabel = makeLabel(frame, "Label2", QStringLiteral("Пароль"), 360, 1125);
    pppPasswordEdit_ = makeTextBox(frame, "fppppasswd", 1080, 1080, 2415, 285);
    passwordLabel->setBuddy(pppPasswordEdit_);
    makeSecretBox(pppPasswordEdit_);

    iptvCheck_ = new QCheckBox(QStringLiteral("Настроить ЛОРВА-ТВ"), frame);
    iptvCheck_->setObjectName(QStringLiteral("setTV"));
    placeTwips(iptvCheck_, 360, 1440, 3135, 255);

    placeTwips(new PictureBox("Picture2", QStringLiteral(":/icons/gear.svg"), frame), 3480, 840, 405, 435);
    placeTwips(new PictureBox("Picture3", QStringLiteral(":/icons/tools.svg"), frame), 4800, 240, 480, 480);

    auto* configure =
        new PictureButton("Command5", QStringLiteral(":/icons/save.svg"), QStringLiteral("Сохранить"), frame);
    placeTwips(configure, 3960, 1560, 1455, 495);
    configure->setAccessibleDescription(QStringLiteral("Настроить модем"));
    connect(configure, &QPushButton::clicked, this, &MainWindow::onConfigure);
    actionControls_.push_back(configure);
}

void MainWindow::buildWifiFrame() {
    wifiFrame_ =
        makeFrame(this, "Frame2", QStringLiteral("Защита Wi-Fi сети (не обязательно)"), true, 120, 5160, 5535, 2175);
    wifiFrame_->setEnabled(false);

    QLabel* keyLabel = makeLabel(wifiFrame_, "Label3", QStringLiteral("Пароль Wi-Fi"), 360, 360);
    wifiKeyEdit_ = makeTextBox(wifiFrame_, "wifipass", 1560, 315, 1935, 285, kWifiKeyCharacters);
    keyLabel->setBuddy(wifiKeyEdit_);
    makeLabel(wifiFrame_, "Label5", QStringLiteral("Тип: WPA-PSK\nМетод: TKIP"), 4200, 240);
    makeLabel(wifiFrame_, "Label4", QStringLiteral("Длина пароля должна быть от 8 до 63 символов\n\n"), 360, 600, 3705,
              195)
        ->setWordWrap(false);
    QLabel* warning =
        makeLabel(wifiFrame_, "Label6",
                  QStringLiteral("Внося изменения в безопасность Wi-Fi сети, Вы должны четко представлять "
                                 "принципы работы.Техническая поддержка не консультирует по вопросам "
                                 "защиты беспроводных сетей."),
                  240, 900, 5055, 615);
    warning->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(warning, kWarningRed);

    auto* save =
        new PictureButton("Command6", QStringLiteral(":/icons/save.svg"), QStringLiteral("Сохранить"), wifiFrame_);
    placeTwips(save, 3960, 1560, 1455, 495);
    save->setAccessibleDescription(QStringLiteral("Сохранить пароль Wi-Fi"));
    connect(save, &QPushButton::clicked, this, &MainWindow::onWifiSave);
    actionControls_.push_back(save);
}

void MainWindow::buildActionColumn() {
    struct Action {
        const char* name;
        const char* icon;
        const char* lettering;
        int top;
        void (MainWindow::*slot)();
    };
    static const Action actions[] = {
        {"Command1", ":/icons/signal.svg", "Параметры Линии", 120, &MainWindow::onLineParameters},
        {"Command3", ":/icons/globe_cable.svg", "Состояние Подключения", 805, &MainWindow::onConnections},
        {"Command7", ":/icons/relogin.svg", "Релогин", 1500, &MainWindow::onRelogin},
        {"Command4", ":/icons/wireless.svg", "Беспроводные Пользователи", 2190, &MainWindow::onWirelessClients},
        {"Command2", ":/icons/power.svg", "Перезагрузить Модем", 6600, &MainWindow::onReboot},
    };
    for (const Action& action : actions) {
        auto* button =
            new PictureButton(action.name, QString::fromUtf8(action.icon), QString::fromUtf8(action.lettering), this);
        placeTwips(button, 6000, action.top, 1845, 705);
        connect(button, &QPushButton::clicked, this, action.slot);
        actionControls_.push_back(button);
        if (button->objectName() == QLatin1String("Command4")) wirelessClientsButton_ = button;
    }
    wirelessClientsButton_->hide();

    speedToggle_ =
        new PictureButton("Check1", QStringLiteral(":/icons/clock.svg"), QStringLiteral("Замер Скорости"), this);
    speedToggle_->setCheckable(true);
    placeTwips(speedToggle_, 6000, 2880, 1845, 705);
    speedToggle_->hide();
    connect(speedToggle_, &QPushButton::toggled, this, &MainWindow::onSpeedToggled);
    actionControls_.push_back(speedToggle_);

    modelLabel_ = new QLabel(QStringLiteral("."), this);
    modelLabel_->setObjectName(QStringLiteral("Label8"));
    modelLabel_->setTextFormat(Qt::PlainText);  // the model name may come from a modem page
    modelLabel_->setAlignment(Qt::AlignCenter);
    setBold975(modelLabel_);
    setTextColour(modelLabel_, kModelGreen);
    placeCentredTwips(modelLabel_, kModelLabelCentre, kModelLabelTop);

    auto* logo =
        new PictureKey("Picture1", QStringLiteral(":/icons/zte_logo.svg"), QStringLiteral("Диагностика проблем"), this);
    placeTwips(logo, 6120, 4200, 1545, 885);
    connect(logo, &QAbstractButton::clicked, this, &MainWindow::onLogo);
    actionControls_.push_back(logo);

    rebootNotice_ = makeLabel(this, "Label7", QStringLiteral("Требуется Перезагрузка"), 6000, 5760, 1815, 495);
    rebootNotice_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(rebootNotice_, QColor(0x00, 0x80, 0x00));
    rebootNotice_->hide();

    noticeArrow_ = new PictureBox("Picture4", QStringLiteral(":/icons/arrow_down.svg"), this);
    placeTwips(noticeArrow_, 6787, 6240, 270, 255);
    noticeArrow_->hide();
}

// ---- keyboard and screen reader ------------------------------------------------------------

void MainWindow::buildForKeyboardAndScreenReader() {
    presentAsWindow(this);
    infoArea_->setAccessibleName(QStringLiteral("Информация"));
    // A caret lets a keyboard user move through a report and copy from it, and marks the focus.
    infoArea_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    showReportsUnbroken(infoArea_);
    // Enter presses a focused button, as Space does.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(true);
    // The left column, then the right one; each from top to bottom.
    setFocusOrder(this, {"a1", "cMODE", "fppplogin", "fppppasswd", "fppppasswdReveal", "setTV", "Command5", "wifipass",
                         "Command6", "Command1", "Command3", "Command7", "Command4", "Check1", "Picture1", "cmdHistory",
                         "Command2"});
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
    infoArea_->setTabStopDistance(tabStopFor(shown, QFontMetricsF(infoArea_->font())));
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
    placeCentredTwips(modelLabel_, kModelLabelCentre, kModelLabelTop);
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
    iptvCheck_->setText(QStringLiteral("Настроить ЛОРВА-ТВ"));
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

DialUpSeams MainWindow::dialUpSeams() {
    return {context_.ras,
            context_.networkManager,
            context_.folder,
            context_.toolkit,
            context_.clock,
            std::chrono::milliseconds(context_.profile.folderWaitLimitMs),
            dialUpNotices_};
}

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
