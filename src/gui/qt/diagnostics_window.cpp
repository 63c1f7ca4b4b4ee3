// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics window, opened modally from the main window's logo.
#include "gui/qt/diagnostics_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/app_context.h"
#include "base/host_names.h"
#include "base/text.h"
#include "dialup/network_folder.h"
#include "dialup/probes.h"
#include "modem/modem_link.h"
#include "modem/port_forward.h"
#include "adapters/qt/background_transport.h"
#include "adapters/qt/qt_toolkit.h"
#include "adapters/qt/widget_text.h"
#include "gui/qt/accessibility.h"
#include "gui/qt/form_style.h"
#include "gui/qt/guarded_operation.h"
#include "gui/qt/picture_button.h"
#include "gui/qt/twips.h"

namespace qirvel {

namespace {

constexpr int kPortLength = 5;
constexpr int kHostLength = 15;
constexpr int kTextBoxHeight = 285;

// Enter in a port box must not press whichever button comes next in the focus chain: that
// could open a console or send a rule nobody asked for.
template <typename Button>
Button* withoutAutoDefault(Button* button) {
    button->setAutoDefault(false);
    return button;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                        int height) {
    auto* button = withoutAutoDefault(new QPushButton(caption, parent));
    button->setObjectName(name);
    placeTwips(button, left, top, width, height);
    return button;
}

// Two boxes share each label, so each is named for what it holds.
QLineEdit* makePortBox(QWidget* parent, const char* name, int left, const QString& meaning) {
    QLineEdit* box = makeTextBox(parent, name, left, 480, 615, kTextBoxHeight, kPortLength);
    box->setAlignment(Qt::AlignCenter);
    box->setAccessibleName(meaning);
    return box;
}

// One port is typed once: the start box's whole text goes into the end box.
void mirrorInto(QLineEdit* start, QLineEdit* end) {
    QObject::connect(start, &QLineEdit::textChanged, end, &QLineEdit::setText);
}

}  // namespace

DiagnosticsWindow::DiagnosticsWindow(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      context_(context),
      progressHost_(this) {
    setObjectName(QStringLiteral("Form4"));
    setupWindow(this, QStringLiteral("Диагностика проблем"), 6000, 5280, Background::Grey);

    buildProbeFrames();

    auto* folder =
        withoutAutoDefault(new PictureButton("Command1", QStringLiteral(":/icons/globe_cable.svg"), QString(), this));
    folder->setToolTip(QStringLiteral("Сетевые подключения"));
    folder->setAccessibleName(QStringLiteral("Сетевые подключения"));
    placeTwips(folder, 120, 3360, 615, 615);
    connect(folder, &QPushButton::clicked, this, &DiagnosticsWindow::onNetworkConnections);

    buildPortForwardFrame();

    QPushButton* close = makeButton(this, "Command7", QStringLiteral("Закрыть"), 4680, 4680, 1215, 495);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // Down the frames, then the globe beside the port frame; in that frame the fields row by
    // row, then the column at its right.
    setFocusOrder(this, {"Command3", "Command4", "Command5", "Command2", "Command6", "Command1", "eports", "eporte",
                         "iports", "iporte", "host", "prot", "useparts", "Command8", "Command7"});

    fitToBoxes(this);
    centreOnScreen(this);
}

void DiagnosticsWindow::buildProbeFrames() {
    QGroupBox* ethernet = makeFrame(this, "Frame3", QStringLiteral("Ethernet"), false, 120, 120, 5775, 975);
    connect(makeButton(ethernet, "Command3", QStringLiteral("ipconfig"), 2160, 360, 1335, 375), &QPushButton::clicked,
            this, &DiagnosticsWindow::onIpConfig);

    QGroupBox* mail = makeFrame(this, "Frame4", QStringLiteral("Почта"), false, 120, 1200, 5775, 975);
    connect(makeButton(mail, "Command4", QStringLiteral("почта SMTP"), 1440, 360, 1335, 375), &QPushButton::clicked,
            this, &DiagnosticsWindow::onSmtp);
    connect(makeButton(mail, "Command5", QStringLiteral("почта POP"), 2880, 360, 1335, 375), &QPushButton::clicked,
            this, &DiagnosticsWindow::onPop);

    QGroupBox* hosts = makeFrame(this, "Frame5", QStringLiteral("Доступность узлов"), false, 120, 2280, 5775, 975);
    connect(makeButton(hosts, "Command2", QStringLiteral("ping DNS"), 1440, 360, 1335, 375), &QPushButton::clicked,
            this, &DiagnosticsWindow::onPingDns);
    connect(makeButton(hosts, "Command6", QStringLiteral("tracert"), 2880, 360, 1335, 375), &QPushButton::clicked, this,
            &DiagnosticsWindow::onTraceRoute);
}

void DiagnosticsWindow::buildPortForwardFrame() {
    QGroupBox* frame = makeFrame(this, "Frame2", QStringLiteral("Port-Forward"), false, 840, 3240, 5055, 1335);

    makeLabel(frame, "Label4", QStringLiteral("Внешний порт"), 120, 240);
    externalStartEdit_ = makePortBox(frame, "eports", 120, QStringLiteral("Внешний порт, начальный"));
    externalEndEdit_ = makePortBox(frame, "eporte", 840, QStringLiteral("Внешний порт, конечный"));
    makeLabel(frame, "Label5", QStringLiteral("Локальный порт"), 2040, 240);
    localStartEdit_ = makePortBox(frame, "iports", 2040, QStringLiteral("Локальный порт, начальный"));
    localEndEdit_ = makePortBox(frame, "iporte", 2760, QStringLiteral("Локальный порт, конечный"));
    mirrorInto(externalStartEdit_, externalEndEdit_);
    mirrorInto(localStartEdit_, localEndEdit_);

    QLabel* hostLabel = makeLabel(frame, "Label6", QStringLiteral("IP Хоста"), 120, 885);
    hostEdit_ = makeTextBox(frame, "host", 1080, 840, 1335, kTextBoxHeight, kHostLength);
    hostLabel->setBuddy(hostEdit_);
    hostEdit_->setText(QStringLiteral("192.168.1.2"));

    protocolList_ = new QComboBox(frame);
    protocolList_->setObjectName(QStringLiteral("prot"));
    protocolList_->addItems({QStringLiteral("TCP/UDP"), QStringLiteral("TCP"), QStringLiteral("UDP")});
    protocolList_->setCurrentIndex(0);
    protocolList_->setAccessibleName(QStringLiteral("Протокол"));
    placeTwips(protocolList_, 2520, 840, 1215, 315);

    auto* useparts = new QCheckBox(QStringLiteral("   частями"), frame);
    useparts->setObjectName(QStringLiteral("useparts"));
    useparts->setLayoutDirection(Qt::RightToLeft);  // the box stands right of the caption
    useparts->setEnabled(false);
    placeTwips(useparts, 3840, 480, 1095, 255);

    saveButton_ = makeButton(frame, "Command8", QStringLiteral("Сохранить"), 3840, 720, 1095, 495);
    saveButton_->setAccessibleDescription(QStringLiteral("Сохранить правило Port-Forward"));
    connect(saveButton_, &QPushButton::clicked, this, &DiagnosticsWindow::onSave);
}

void DiagnosticsWindow::showError(const char* text) {
    context_.toolkit.messageBox(text, "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

// The probe's own failures show in its console; only a console that never opened is ours to tell.
void DiagnosticsWindow::startProbe(const ShellCommand& command) {
    const BoxOwner owner(this);
    if (!context_.processes.start(command)) showError("Не удалось открыть окно терминала для диагностики.");
}

void DiagnosticsWindow::onIpConfig() { startProbe(ipConfigCommand()); }

void DiagnosticsWindow::onPingDns() { startProbe(pingCommand(context_.profile.dnsServer)); }

void DiagnosticsWindow::onSmtp() { startProbe(telnetCommand(context_.profile.mailHost, kSmtpPort)); }

void DiagnosticsWindow::onPop() { startProbe(telnetCommand(context_.profile.mailHost, kPopPort)); }

// The site goes onto a command line, so it has to be one host name or address and nothing more.
// Blanks around it are only a slip of typing or pasting.
void DiagnosticsWindow::onTraceRoute() {
    const BoxOwner owner(this);
    const std::string site = trimSpaces(
        context_.toolkit.inputBox("Введите название желаемого сайта", "Trace Route", context_.profile.traceSite));
    if (site.empty()) return;
    if (!isHostNameOrAddress(site)) {
        showError("Введите имя сайта или IP адрес без пробелов и других символов.");
        return;
    }
    startProbe(traceRouteCommand(site));
}

void DiagnosticsWindow::onNetworkConnections() {
    const BoxOwner owner(this);
    if (!openNetworkConnections(context_.folder)) showError("Не удалось открыть сетевые подключения.");
}

// The save lets events run while it waits for the modem; a second click then must not send
// the rule again. A click while the traffic meter reads behind this window saves afterwards.
void DiagnosticsWindow::onSave() {
    if (deferBehindReading(context_.guard, this, [this] { onSave(); })) return;
    const PortForwardForm form{externalStartEdit_->text().toStdString(),
                               externalEndEdit_->text().toStdString(),
                               localStartEdit_->text().toStdString(),
                               localEndEdit_->text().toStdString(),
                               protocolList_->currentIndex(),
                               hostEdit_->text().toStdString()};
    runGuarded(context_.guard, this, {saveButton_}, [&] {
        savePortForward(ModemLink(context_.state, context_.http), context_.toolkit, progressHost_, form);
    });
}

}  // namespace qirvel
