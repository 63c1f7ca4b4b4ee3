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
#include "dialup/network_folder.h"
#include "dialup/probes.h"
#include "forms/diagnostics_form.h"
#include "modem/modem_link.h"
#include "modem/port_forward.h"
#include "adapters/qt/background_transport.h"
#include "adapters/qt/qt_toolkit.h"
#include "adapters/qt/widget_text.h"
#include "gui/qt/form_controls.h"
#include "gui/qt/form_style.h"
#include "gui/qt/guarded_operation.h"
#include "gui/qt/picture_button.h"

namespace qirvel {

namespace {

namespace form = forms::diagnostics;

// Enter in a port box must not press whichever button comes next in the focus chain: that
// could open a console or send a rule nobody asked for.
template <typename Button>
Button* withoutAutoDefault(Button* button) {
    button->setAutoDefault(false);
    return button;
}

QPushButton* makeButton(QWidget* parent, const forms::Control& control) {
    return withoutAutoDefault(makePushButton(parent, control));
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
    setupWindow(this, form::form);

    buildProbeFrames();

    PictureButton* folder = withoutAutoDefault(makePictureButton(this, form::connectionsFolderButton));
    connect(folder, &QPushButton::clicked, this, &DiagnosticsWindow::onNetworkConnections);

    buildPortForwardFrame();

    connect(makeButton(this, form::closeButton), &QPushButton::clicked, this, &QDialog::close);

    linkControls(this, form::form);
    fitToBoxes(this);
    centreOnScreen(this);
}

void DiagnosticsWindow::buildProbeFrames() {
    QGroupBox* ethernet = makeFrame(this, form::ethernetFrame);
    connect(makeButton(ethernet, form::ipConfigButton), &QPushButton::clicked, this, &DiagnosticsWindow::onIpConfig);

    QGroupBox* mail = makeFrame(this, form::mailFrame);
    connect(makeButton(mail, form::smtpButton), &QPushButton::clicked, this, &DiagnosticsWindow::onSmtp);
    connect(makeButton(mail, form::popButton), &QPushButton::clicked, this, &DiagnosticsWindow::onPop);

    QGroupBox* hosts = makeFrame(this, form::hostsFrame);
    connect(makeButton(hosts, form::pingButton), &QPushButton::clicked, this, &DiagnosticsWindow::onPingDns);
    connect(makeButton(hosts, form::traceRouteButton), &QPushButton::clicked, this, &DiagnosticsWindow::onTraceRoute);
}

void DiagnosticsWindow::buildPortForwardFrame() {
    QGroupBox* frame = makeFrame(this, form::portForwardFrame);

    makeLabel(frame, form::externalPortLabel);
    externalStartEdit_ = makeTextBox(frame, form::externalStartBox);
    externalEndEdit_ = makeTextBox(frame, form::externalEndBox);
    makeLabel(frame, form::localPortLabel);
    localStartEdit_ = makeTextBox(frame, form::localStartBox);
    localEndEdit_ = makeTextBox(frame, form::localEndBox);
    mirrorInto(externalStartEdit_, externalEndEdit_);
    mirrorInto(localStartEdit_, localEndEdit_);

    makeLabel(frame, form::hostLabel);
    hostEdit_ = makeTextBox(frame, form::hostBox);
    protocolList_ = makeDropDownList(frame, form::protocolList);
    protocolList_->setCurrentIndex(0);
    makeCheckBox(frame, form::partsCheck);

    saveButton_ = makeButton(frame, form::saveButton);
    connect(saveButton_, &QPushButton::clicked, this, &DiagnosticsWindow::onSave);
}

void DiagnosticsWindow::showError(const char* text) {
    context_.toolkit.messageBox(text, "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

void DiagnosticsWindow::startProbe(const ShellCommand& command) {
    const BoxOwner owner(this);
    qirvel::startProbe(context_.processes, context_.toolkit, command);
}

void DiagnosticsWindow::onIpConfig() { startProbe(ipConfigCommand()); }

void DiagnosticsWindow::onPingDns() { startProbe(pingCommand(context_.profile.dnsServer)); }

void DiagnosticsWindow::onSmtp() { startProbe(telnetCommand(context_.profile.mailHost, kSmtpPort)); }

void DiagnosticsWindow::onPop() { startProbe(telnetCommand(context_.profile.mailHost, kPopPort)); }

void DiagnosticsWindow::onTraceRoute() {
    const BoxOwner owner(this);
    startTraceRoute(context_.processes, context_.toolkit, context_.profile);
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
