// SPDX-License-Identifier: GPL-3.0-or-later
// Console probes: the probe and the values each system's starter maps onto its own tools.
#include "dialup/probes.h"

#include "base/host_names.h"
#include "base/provider_profile.h"
#include "base/text.h"
#include "platform/toolkit.h"

namespace qirvel {

ShellCommand ipConfigCommand() { return {CommandKind::IpConfig, {}}; }

ShellCommand pingCommand(const std::string& address) { return {CommandKind::Ping, {address}}; }

ShellCommand telnetCommand(const std::string& host, int port) {
    return {CommandKind::Telnet, {host, std::to_string(port)}};
}

ShellCommand traceRouteCommand(const std::string& site) { return {CommandKind::TraceRoute, {site}}; }

namespace {

void showProbeError(Toolkit& toolkit, const char* text) {
    toolkit.messageBox(text, "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

}  // namespace

void startProbe(ProcessStarter& processes, Toolkit& toolkit, const ShellCommand& command) {
    if (!processes.start(command)) showProbeError(toolkit, "Не удалось открыть окно терминала для диагностики.");
}

void startTraceRoute(ProcessStarter& processes, Toolkit& toolkit, const ProviderProfile& profile) {
    const std::string site =
        trimSpaces(toolkit.inputBox("Введите название желаемого сайта", "Trace Route", profile.traceSite));
    if (site.empty()) return;
    if (!isHostNameOrAddress(site)) {
        showProbeError(toolkit, "Введите имя сайта или IP адрес без пробелов и других символов.");
        return;
    }
    startProbe(processes, toolkit, traceRouteCommand(site));
}

}  // namespace qirvel
