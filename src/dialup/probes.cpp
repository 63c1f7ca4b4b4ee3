// SPDX-License-Identifier: GPL-3.0-or-later
// Console probes: the probe and the values each system's starter maps onto its own tools.
#include "dialup/probes.h"

namespace qirvel {

ShellCommand ipConfigCommand() { return {CommandKind::IpConfig, {}}; }

ShellCommand pingCommand(const std::string& address) { return {CommandKind::Ping, {address}}; }

ShellCommand telnetCommand(const std::string& host, int port) {
    return {CommandKind::Telnet, {host, std::to_string(port)}};
}

ShellCommand traceRouteCommand(const std::string& site) { return {CommandKind::TraceRoute, {site}}; }

}  // namespace qirvel
