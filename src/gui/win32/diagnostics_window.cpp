// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics window, opened modally from the main window's logo.
#include "gui/win32/diagnostics_window.h"

#include "base/app_context.h"
#include "base/host_names.h"
#include "base/text.h"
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

// The probe's own failures show in its console; only a console that never opened is ours to tell.
void DiagnosticsWindow::startProbe(const ShellCommand& command) {
    const BoxOwner owner(handle());
    if (!context_.processes.start(command)) showError("Не удалось открыть окно терминала для диагностики.");
}

// The site goes onto a command line, so it has to be one host name or address and nothing more.
// Blanks around it are only a slip of typing or pasting.
void DiagnosticsWindow::traceRoute() {
    const BoxOwner owner(handle());
    const std::string site = trimSpaces(
        context_.toolkit.inputBox("Введите название желаемого сайта", "Trace Route", context_.profile.traceSite));
    if (site.empty()) return;
    if (!isHostNameOrAddress(site)) {
        showError("Введите имя сайта или IP адрес без пробелов и других символов.");
        return;
    }
    startProbe(traceRouteCommand(site));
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
