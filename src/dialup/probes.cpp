// SPDX-License-Identifier: GPL-3.0-or-later
// Console probes: the exact Windows lines and the values a POSIX starter maps onto its tools.
#include "dialup/probes.h"

namespace qirvel {

namespace {

// Keeps the console open after the probe ends, with command extensions on.
constexpr char kConsolePrefix[] = "cmd /x/k ";

}  // namespace

ShellCommand ipConfigCommand() { return {CommandKind::IpConfig, {}, std::string(kConsolePrefix) + "ipconfig"}; }

ShellCommand pingCommand(const std::string& address) {
    return {CommandKind::Ping, {address}, kConsolePrefix + ("ping " + address)};
}

ShellCommand telnetCommand(const std::string& host, int port) {
    const std::string portText = std::to_string(port);
    return {CommandKind::Telnet, {host, portText}, kConsolePrefix + ("telnet " + host + " " + portText)};
}

ShellCommand traceRouteCommand(const std::string& site) {
    return {CommandKind::TraceRoute, {site}, kConsolePrefix + ("tracert -d " + site)};
}

}  // namespace qirvel
