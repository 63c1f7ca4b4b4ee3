// The main window: information area, modem set-up, Wi-Fi protection, reports and maintenance.
#include "ui/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <optional>

#include "base/app_context.h"
#include "base/settings_file.h"
#include "modem/connections_report.h"
#include "modem/line_report.h"
#include "modem/maintenance.h"
#include "modem/wifi.h"
#include "modem/wireless_report.h"
#include "platform/qt/background_transport.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/widget_text.h"
#include "ui/diagnostics_window.h"
#include "ui/interface_dialog.h"
#include "ui/form_style.h"
#include "ui/picture_button.h"
#include "ui/secret_box.h"
#include "ui/twips.h"

namespace qirvel {

namespace {

// The model label grows to both sides of the button column's centre line.
constexpr int kModelLabelCentre = 6000 + 1845 / 2;
constexpr int kModelLabelTop = 3780;
constexpr int kArrowStep = 10;
constexpr int kArrowMoves = 10;
constexpr int kWifiKeyCharacters = 63;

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
           "подключения к Интернету используйте соединение \"ЛОРВА-ZTE\".\r\n"
           "\r\n"
           "Настройка модема в режим 'РОУТЕР' допускает подключение нескольких компьютеров. В этом случае модем "
           "авторизуется самостоятельно. Для работы в Интернет достаточно открыть обозреватель и пользоваться.\r\n"
           "\r\n"
           "Свой логин и пароль 'для доступа к интернет' вы можете найти на карточке, выданной при заключении "
           "договора. Стандартный " +
           profile.guestLogin + " дает вохможность только к сайту " +
           profile.homeSite +
           "\r\n"
           "\r\n"
           "В разделе 'БЕЗОПАСНОСТЬ Wi-Fi' Вы можете задать пароль для доступа к вашей сети по Wi-Fi (!!! требуется "
           "переподключение к сети с новым паролем).  При этом используется режим WPA-PSK и шифрование TKIP\r\n";
}

QLineEdit* makeTextBox(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    makeSingleLineBox(box);
    placeTwips(box, left, top, width, height);
    return box;
}

// Disables the action controls for the length of one operation and gives back exactly the
// state each had; a control disabled on its own before stays disabled.
class ControlsDisabled {
public:
    explicit ControlsDisabled(const std::vector<QWidget*>& controls) {
        for (QWidget* control : controls) {
            if (control->testAttribute(Qt::WA_ForceDisabled)) continue;
            control->setEnabled(false);
            disabled_.emplace_back(control);
        }
    }
    ~ControlsDisabled() {
        for (const QPointer<QWidget>& control : disabled_)
            if (control) control->setEnabled(true);
    }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace

MainWindow::MainWindow(AppContext& context, std::string settingsPath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      context_(context),
      settingsPath_(std::move(settingsPath)) {
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    letCloseWhileWaiting(this);
    setupWindow(this, QStringLiteral("QIRVEL"), 7980, 7470, Background::Grey);

    a1_ = new QPlainTextEdit(this);
    a1_->setObjectName(QStringLiteral("a1"));
    a1_->setReadOnly(true);
    a1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(a1_, 120, 120, 5535, 2655);
    setInfoText(welcomeText(context_.profile));

    buildSetupFrame();
    buildWifiFrame();
    buildActionColumn();

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(20);
    connect(timer1_, &QTimer::timeout, this, &MainWindow::arrowTick);
    traff_ = new QTimer(this);
    traff_->setObjectName(QStringLiteral("traff"));
    traff_->setInterval(500);
    connect(traff_, &QTimer::timeout, this, &MainWindow::onTrafficTick);

    load();
    fitToBoxes(this);
    centreOnScreen(this);
}

void MainWindow::buildSetupFrame() {
    QGroupBox* frame = makeFrame(this, "Frame1", QStringLiteral("Настройка Модема"), true, 120, 2880, 5535, 2175);

    cMODE_ = new QComboBox(frame);
    cMODE_->setObjectName(QStringLiteral("cMODE"));
    cMODE_->addItems({QStringLiteral("Бридж (Один компьютер)"), QStringLiteral("Роутер (Несколько компьютеров)")});
    placeTwips(cMODE_, 360, 360, 3135, 315);
    connect(cMODE_, &QComboBox::currentIndexChanged, this, &MainWindow::onModeChanged);

    makeLabel(frame, "Label1", QStringLiteral("Логин"), 360, 765);
    fppplogin_ = makeTextBox(frame, "fppplogin", 1080, 720, 2415, 285);
    fppplogin_->setToolTip(QStringLiteral("pppXXXXXXX@kvt"));
    makeLabel(frame, "Label2", QStringLiteral("Пароль"), 360, 1125);
    fppppasswd_ = makeTextBox(frame, "fppppasswd", 1080, 1080, 2415, 285);
    makeSecretBox(fppppasswd_);

    setTV_ = new QCheckBox(QStringLiteral("Настроить ЛОРВА-ТВ"), frame);
    setTV_->setObjectName(QStringLiteral("setTV"));
    placeTwips(setTV_, 360, 1440, 3135, 255);

    placeTwips(new PictureBox("Picture2", QStringLiteral(":/icons/gear.svg"), frame), 3480, 840, 405, 435);
    placeTwips(new PictureBox("Picture3", QStringLiteral(":/icons/tools.svg"), frame), 4800, 240, 480, 480);

    auto* configure = new PictureButton("Command5", QStringLiteral(":/icons/save.svg"), QStringLiteral("Сохранить"), frame);
    placeTwips(configure, 3960, 1560, 1455, 495);
    connect(configure, &QPushButton::clicked, this, &MainWindow::onConfigure);
    actionControls_.push_back(configure);
}

void MainWindow::buildWifiFrame() {
    frame2_ = makeFrame(this, "Frame2", QStringLiteral("Защита Wi-Fi сети (не обязательно)"), true, 120, 5160, 5535, 2175);
    frame2_->setEnabled(false);

    makeLabel(frame2_, "Label3", QStringLiteral("Пароль Wi-Fi"), 360, 360);
    wifipass_ = makeTextBox(frame2_, "wifipass", 1560, 315, 1935, 285);
    makeSingleLineBox(wifipass_, kWifiKeyCharacters);
    makeLabel(frame2_, "Label5", QStringLiteral("Тип: WPA-PSK\nМетод: TKIP"), 4200, 240);
    makeLabel(frame2_, "Label4", QStringLiteral("Длина пароля должна быть от 8 до 63 символов\n\n"), 360, 600, 3705, 195)
        ->setWordWrap(false);
    QLabel* warning = makeLabel(frame2_, "Label6",
                                QStringLiteral("Внося изменения в безопасность Wi-Fi сети, Вы должны четко представлять "
                                               "принципы работы.Техническая поддержка не консультирует по вопросам "
                                               "защиты беспроводных сетей."),
                                240, 900, 5055, 615);
    warning->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(warning, QColor(0xFF, 0x00, 0x00));

    auto* save = new PictureButton("Command6", QStringLiteral(":/icons/save.svg"), QStringLiteral("Сохранить"), frame2_);
    placeTwips(save, 3960, 1560, 1455, 495);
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
        auto* button = new PictureButton(action.name, QString::fromUtf8(action.icon), QString::fromUtf8(action.lettering), this);
        placeTwips(button, 6000, action.top, 1845, 705);
        connect(button, &QPushButton::clicked, this, action.slot);
        actionControls_.push_back(button);
        if (button->objectName() == QLatin1String("Command4")) command4_ = button;
    }
    command4_->hide();

    check1_ = new PictureButton("Check1", QStringLiteral(":/icons/clock.svg"), QStringLiteral("Замер Скорости"), this);
    check1_->setCheckable(true);
    placeTwips(check1_, 6000, 2880, 1845, 705);
    check1_->hide();
    connect(check1_, &QPushButton::toggled, this, &MainWindow::onSpeedToggled);
    actionControls_.push_back(check1_);

    label8_ = new QLabel(QStringLiteral("."), this);
    label8_->setObjectName(QStringLiteral("Label8"));
    label8_->setTextFormat(Qt::PlainText);  // the model name may come from a modem page
    label8_->setAlignment(Qt::AlignCenter);
    setBold975(label8_);
    setTextColour(label8_, QColor(0x00, 0xC0, 0x00));
    placeCentredTwips(label8_, kModelLabelCentre, kModelLabelTop);

    auto* logo = new PictureBox("Picture1", QStringLiteral(":/icons/zte_logo.svg"), this);
    logo->setCursor(Qt::PointingHandCursor);
    placeTwips(logo, 6120, 4200, 1545, 885);
    connect(logo, &PictureBox::clicked, this, &MainWindow::onLogo);
    actionControls_.push_back(logo);

    label7_ = makeLabel(this, "Label7", QStringLiteral("Требуется Перезагрузка"), 6000, 5760, 1815, 495);
    label7_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(label7_, QColor(0x00, 0x80, 0x00));
    label7_->hide();

    picture4_ = new PictureBox("Picture4", QStringLiteral(":/icons/arrow_down.svg"), this);
    placeTwips(picture4_, 6787, 6240, 270, 255);
    picture4_->hide();
}

void MainWindow::load() {
    const AppState& state = context_.state;
    selectMode(0);
    fppplogin_->setText(QString::fromStdString(state.ppplogin));
    fppppasswd_->setText(QString::fromStdString(state.ppppasswd));
    wifipass_->setText(QString::fromStdString(state.wlanpasswd));
    selectMode(state.mode);
    arrowTop_ = topTwips(picture4_);
    setModelLabel(state.device);
}

// Selecting runs the mode handler even when the entry was selected already. A remembered mode
// the list does not have leaves bridge selected.
void MainWindow::selectMode(int index) {
    if (index < 0 || index >= cMODE_->count()) return;
    if (cMODE_->currentIndex() == index)
        onModeChanged(index);
    else
        cMODE_->setCurrentIndex(index);
}

void MainWindow::onModeChanged(int index) {
    if (index != 0 && index != 1) return;
    // Only the router dials PPPoE itself and needs the subscriber's login.
    const bool router = index == 1;
    fppplogin_->setEnabled(router);
    fppppasswd_->setEnabled(router);
}

std::string MainWindow::infoText() const { return info_; }

void MainWindow::setInfoText(const std::string& text) {
    info_ = text;
    a1_->setPlainText(widgetText(text));
}

std::string MainWindow::pppLogin() const { return fppplogin_->text().toStdString(); }

std::string MainWindow::pppPassword() const { return fppppasswd_->text().toStdString(); }

void MainWindow::setPppLogin(const std::string& text) { fppplogin_->setText(QString::fromStdString(text)); }

void MainWindow::setPppPassword(const std::string& text) { fppppasswd_->setText(QString::fromStdString(text)); }

int MainWindow::modeIndex() const { return cMODE_->currentIndex(); }

bool MainWindow::iptvTicked() const { return setTV_->isChecked(); }

void MainWindow::chooseInterface() {
    InterfaceDialog dialog(context_, this);
    runModal_(dialog);
}

void MainWindow::notice(bool show) {
    label7_->setVisible(show);
    picture4_->setVisible(show);
    if (show)
        timer1_->start();
    else
        timer1_->stop();
}

void MainWindow::setModelLabel(const std::string& text) {
    label8_->setText(widgetText(text));
    placeCentredTwips(label8_, kModelLabelCentre, kModelLabelTop);
}

void MainWindow::arrowTick() {
    if (arrowSteps_ < kArrowMoves) {
        setTopTwips(picture4_, topTwips(picture4_) + kArrowStep);
        ++arrowSteps_;
    } else {
        setTopTwips(picture4_, arrowTop_);
        arrowSteps_ = 0;
    }
}

void MainWindow::resetModelControls() {
    frame2_->setEnabled(false);
    command4_->hide();
    check1_->setChecked(false);
    check1_->hide();
    setTV_->setChecked(false);
    setTV_->setText(QStringLiteral("Настроить ЛОРВА-ТВ"));
    setTV_->setEnabled(true);
    setTV_->show();
}

void MainWindow::prepareFor531BII() {
    frame2_->setEnabled(true);
    command4_->show();
    check1_->show();
}

void MainWindow::prepareFor831AII() {
    setTV_->setChecked(false);
    setTV_->hide();
    AppState& state = context_.state;
    if (state.ifconfig == -1) {
        chooseInterface();
        context_.toolkit.processEvents();
    } else {
        state.ifcfg = state.ifconfig;
    }
    // The modem answers on a different address behind each of its ports.
    state.deviceip = state.ifcfg == 1 ? context_.profile.ethernetModemAddress : context_.profile.usbModemAddress;
    state.ifconfig = state.ifcfg;
}

void MainWindow::prepareFor831CII() {
    setTV_->setText(QStringLiteral("ЛОРВА-ТВ настроено на LAN-1"));
    setTV_->setEnabled(false);
}

// The 831 needs nothing beyond the window as loaded.
void MainWindow::prepareFor831() {}

void MainWindow::setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

void MainWindow::runAction(const std::function<void()>& action) { runOperation(action, true); }

// The operation's requests run off the window thread and share one time budget (ModemOperation).
// A close that came meanwhile waits for its end.
void MainWindow::runOperation(const std::function<void()>& action, bool disableControls) {
    std::optional<OperationGuard::Hold> hold = context_.guard.tryHold();
    if (!hold) return;
    {
        const BoxOwner owner(this);
        const ModemOperation operation;
        std::optional<ControlsDisabled> disabled;
        if (disableControls) disabled.emplace(actionControls_);
        action();
    }
    hold.reset();
    if (closePending_) close();
}

void MainWindow::onLineParameters() {
    runAction([this] { showLineParameters(context_, *this); });
}

void MainWindow::onConnections() {
    runAction([this] { showConnections(context_, *this); });
}

void MainWindow::onRelogin() {
    runAction([this] { doRelogin(context_, this, true, false); });
}

void MainWindow::onWirelessClients() {
    runAction([this] { showWirelessClients(context_, *this); });
}

void MainWindow::onSpeedToggled(bool checked) {
    if (!checked) {
        traff_->stop();
        meter_.stop();
        return;
    }
    runAction([this] { meter_.start(context_, *this); });
    traff_->start();
}

// A tick that falls into another operation's event pumping or wait would interleave its
// requests, so it is skipped. The tick holds the guard itself: a close that comes while it
// waits for the modem is put off until it ends, and nothing starts over it.
void MainWindow::onTrafficTick() {
    runOperation([this] { meter_.tick(context_, *this); }, false);
}

void MainWindow::onConfigure() {
    runAction([this] { configureModem(context_, *this, *this, progressHost_, *this); });
}

void MainWindow::onWifiSave() {
    runAction([this] { saveWifiKey(context_, *this, progressHost_, wifipass_->text().toStdString()); });
}

void MainWindow::onReboot() {
    runAction([this] { doReboot(context_, this, true, false); });
}

// Not an operation of its own: the traffic meter goes on behind the modal window, and the
// window's Save holds the guard while it talks to the modem.
void MainWindow::onLogo() {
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
    traff_->stop();
    const bool saved =
        saveSettings(settingsPath_, context_.state,
                     SubscriberControls{fppplogin_->text().toStdString(), fppppasswd_->text().toStdString(),
                                        cMODE_->currentIndex(), wifipass_->text().toStdString()});
    const BoxOwner owner(this);
    // Closing cannot be refused, but the user learns that the values were not kept.
    if (!saved)
        context_.toolkit.messageBox("Не удалось сохранить настройки в файл " + settingsPath_, "Ошибка",
                                    MsgIcon::Error, MsgButtons::Ok);
    event->accept();
}

}  // namespace qirvel
