// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics window's console probes and the check of a typed trace-route target.
#pragma once

#include <string>
#include <string_view>

#include "platform/shell.h"

namespace qirvel {

inline constexpr int kSmtpPort = 25;
inline constexpr int kPopPort = 110;

ShellCommand ipConfigCommand();
ShellCommand pingCommand(const std::string& address);
ShellCommand telnetCommand(const std::string& host, int port);
ShellCommand traceRouteCommand(const std::string& site);

}  // namespace qirvel
