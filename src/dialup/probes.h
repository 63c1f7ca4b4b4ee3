// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics window's console probes and the check of a typed trace-route target.
#pragma once

#include <string>
#include <string_view>

#include "platform/shell.h"

namespace qirvel {

struct ProviderProfile;
class Toolkit;

inline constexpr int kSmtpPort = 25;
inline constexpr int kPopPort = 110;

ShellCommand ipConfigCommand();
ShellCommand pingCommand(const std::string& address);
ShellCommand telnetCommand(const std::string& host, int port);
ShellCommand traceRouteCommand(const std::string& site);

// Starts a probe's console; the probe's own failures show there, so only a console that never
// opened is said, in a box.
void startProbe(ProcessStarter& processes, Toolkit& toolkit, const ShellCommand& command);

// Asks for the site to trace, offering the provider's, and starts the probe. The site goes onto
// a command line, so it has to be one host name or address and nothing more; blanks around it
// are only a slip of typing or pasting. Cancelling starts nothing.
void startTraceRoute(ProcessStarter& processes, Toolkit& toolkit, const ProviderProfile& profile);

}  // namespace qirvel
