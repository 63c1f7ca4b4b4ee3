// SPDX-License-Identifier: GPL-3.0-or-later
// Port forwarding: the Save checks of the diagnostics window and the one rule request.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qirvel {

class ModemLink;
class ProgressHost;
class Toolkit;
class ProvisioningRun;

// The "Port-Forward" frame's controls as typed.
struct PortForwardForm {
    std::string eports;
    std::string eporte;
    std::string iports;
    std::string iporte;
    int prot = 0;  // 0 TCP/UDP, 1 TCP, 2 UDP
    std::string host;
};

struct PortForwardRule {
    std::string sname;
    int eports = 0;
    int eporte = 0;
    int iports = 0;
    int iporte = 0;
    int prot = 0;
    std::string host;
};

// The host text after its last "." (all of it without one), "/", the start port as typed.
std::string serviceName(std::string_view host, std::string_view externalStartText);

// The rule the form describes, or the message that refuses it.
struct PortForwardCheck {
    std::optional<PortForwardRule> rule;
    std::string error;
};
PortForwardCheck checkPortForward(const PortForwardForm& form);

// Writes the rule's summary into the progress window's status and sends the rule.
void addPortForward(ProvisioningRun& run, const PortForwardRule& rule);

// The save button of the port-forwarding frame: checks, sends behind a hidden progress window, then says "done" or
// why the modem did not take the rule.
void savePortForward(const ModemLink& link, Toolkit& toolkit, ProgressHost& progressHost, const PortForwardForm& form);

}  // namespace qirvel
