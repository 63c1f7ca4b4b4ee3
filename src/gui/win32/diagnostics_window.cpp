// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics window, opened modally from the main window's logo.
#include "gui/win32/diagnostics_window.h"

#include "base/app_context.h"
#include "dialup/network_folder.h"
#include "dialup/probes.h"
#include "forms/diagnostics_form.h"
#include "gui/win32/guarded_operation.h"
#include "gui/win32/win32_toolkit.h"
#include "modem/modem_link.h"
#include "modem/port_forward.h"

namespace qirvel {

namespace form = forms::diagnostics;

DiagnosticsWindow::DiagnosticsWindow(AppContext& context, HWND owner)
    : FormWindow(form::form, owner, WindowFrame::Dialog), context_(context), progressHost_(handle()) {}

void DiagnosticsWindow::command(const forms::Control& control, int notification) {
    // One port is typed once: the start box's whole text goes on into its end box.
    if (notification == EN_CHANGE) {
        if (&control == &form::externalStartBox) setText(form::externalEndBox, text(form::externalStartBox));
        else if (&control == &form::localStartBox) setText(form::localEndBox, text(form::localStartBox));
        return;
    }
    if (notification != BN_CLICKED) return;
    if (&control == &form::ipConfigButton) startProbe(ipConfigCommand());
    else if (&control == &form::pingButton) startProbe(pingCommand(context_.profile.dnsServer));
    else if (&control == &form::smtpButton) startProbe(telnetCommand(context_.profile.mailHost, kSmtpPort));
    else if (&control == &form::popButton) startProbe(telnetCommand(context_.profile.mailHost, kPopPort));
    else if (&control == &form::traceRouteButton) traceRoute();
    else if (&control == &form::connectionsFolderButton) networkConnections();
    else if (&control == &form::saveButton) save();
    else if (&control == &form::closeButton) close();
}

void DiagnosticsWindow::showError(const char* text) {
    context_.toolkit.messageBox(text, "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

void DiagnosticsWindow::startProbe(const ShellCommand& command) {
    const BoxOwner owner(handle());
    qirvel::startProbe(context_.processes, context_.toolkit, command);
}

void DiagnosticsWindow::traceRoute() {
    const BoxOwner owner(handle());
    startTraceRoute(context_.processes, context_.toolkit, context_.profile);
}

void DiagnosticsWindow::networkConnections() {
    const BoxOwner owner(handle());
    if (!openNetworkConnections(context_.folder)) showError("Не удалось открыть сетевые подключения.");
}

// The save lets the window thread run while it waits for the modem; a second click then must
// not send the rule again. A click while the traffic meter reads behind this window saves
// afterwards.
void DiagnosticsWindow::save() {
    if (deferBehindReading(context_.guard, handle(), [this] { save(); })) return;
    const PortForwardForm rule{text(form::externalStartBox),
                               text(form::externalEndBox),
                               text(form::localStartBox),
                               text(form::localEndBox),
                               static_cast<int>(::SendMessageW(control(form::protocolList), CB_GETCURSEL, 0, 0)),
                               text(form::hostBox)};
    runGuarded(context_.guard, handle(), {control(form::saveButton)}, [&] {
        savePortForward(ModemLink(context_.state, context_.http), context_.toolkit, progressHost_, rule);
    });
}

}  // namespace qirvel
