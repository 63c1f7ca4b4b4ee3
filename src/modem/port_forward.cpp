// SPDX-License-Identifier: GPL-3.0-or-later
// Port-forwarding rule: checks of the typed ports, the service name, the request.
#include "modem/port_forward.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/host_names.h"
#include "base/text.h"
#include "base/views.h"
#include "modem/modem_failure.h"
#include "modem/provisioning_run.h"
#include "platform/toolkit.h"

namespace qirvel {

namespace {

PortForwardRule ruleFromPorts(const PortForwardForm& form, const std::array<int, 4>& ports) {
    return PortForwardRule{
        serviceName(form.host, form.eports), ports[0], ports[1], ports[2], ports[3], form.prot, form.host};
}

PortForwardCheck refused(const char* text) { return {std::nullopt, text}; }

void showResult(Toolkit& toolkit, ModemReply outcome) {
    switch (outcome) {
        case ModemReply::Accepted: toolkit.messageBox("done", "", MsgIcon::None, MsgButtons::Ok); return;
        case ModemReply::NoAnswer: showModemNotFound(toolkit); return;
        case ModemReply::Refused: showWrongAdminPassword(toolkit); return;
        case ModemReply::Rejected: showModemRejected(toolkit); return;
    }
}

// The progress window stays hidden: the summary it carries is never seen.
ModemReply sendRule(const ModemLink& link, Toolkit& toolkit, ProgressHost& progressHost, const PortForwardRule& rule) {
    const ProgressScope progress(progressHost, false);
    ProvisioningRun run(link, toolkit, progress.view());
    addPortForward(run, rule);
    return run.outcome();
}

}  // namespace

std::string serviceName(std::string_view host, std::string_view externalStartText) {
    const std::size_t lastDot = host.rfind('.');
    const std::string_view tail = lastDot == std::string_view::npos ? host : host.substr(lastDot + 1);
    return std::string(tail) + "/" + std::string(externalStartText);
}

PortForwardCheck checkPortForward(const PortForwardForm& form) {
    const std::array<const std::string*, 4> texts{&form.eports, &form.eporte, &form.iports, &form.iporte};
    if (std::any_of(texts.begin(), texts.end(), [](const std::string* text) { return text->empty(); }))
        return refused("требуется заполнение всех полей");
    std::array<int, 4> ports{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::optional<uint16_t> port = parsePort(*texts[i]);
        if (!port) return refused("Порт должен быть целым числом от 1 до 65535");
        ports[i] = *port;
    }
    if (ports[0] > ports[1] || ports[2] > ports[3]) return refused("Начальный порт не может быть больше конечного");
    return {ruleFromPorts(form, ports), {}};
}

void addPortForward(ProvisioningRun& run, const PortForwardRule& rule) {
    const std::string eports = std::to_string(rule.eports);
    const std::string eporte = std::to_string(rule.eporte);
    const std::string iports = std::to_string(rule.iports);
    const std::string iporte = std::to_string(rule.iporte);
    run.showStatus("PAT\r\n" + eports + ":" + eporte + " -> " + iports + ":" + iporte + "\r\n" + rule.host);
    run.send("/scvrtsrv.cmd?action=add&srvName=" + percentEncode(rule.sname) + "&eStart=" + eports + "&eEnd=" + eporte +
             "&iStart=" + iports + "&iEnd=" + iporte + "&proto=" + std::to_string(rule.prot) +
             "&srvAddr=" + percentEncode(rule.host) + "&srcAddr=0.0.0.0&srcMask=0.0.0.0");
}

void savePortForward(const ModemLink& link, Toolkit& toolkit, ProgressHost& progressHost, const PortForwardForm& form) {
    const PortForwardCheck check = checkPortForward(form);
    if (!check.rule) {
        toolkit.messageBox(check.error, "Ошибка", MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    showResult(toolkit, sendRule(link, toolkit, progressHost, *check.rule));
}

}  // namespace qirvel
