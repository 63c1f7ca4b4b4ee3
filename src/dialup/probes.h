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

// True for a host name (letters, digits, hyphens and dots, labels of 1 to 63 characters that
// neither start nor end with a hyphen, at most 253 characters, one optional trailing dot) or
// an IPv4 or IPv6 address. Anything else could carry shell syntax or options into a command
// line, so the caller refuses it and starts nothing.
bool isHostNameOrAddress(std::string_view text);

}  // namespace qirvel
