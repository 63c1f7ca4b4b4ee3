// SPDX-License-Identifier: GPL-3.0-or-later
// Address literals as the system's own parser reads them, for the host-name checks.
#pragma once

#include <string>

namespace qirvel {

// The whole text is a dotted IPv4 address, or an IPv6 address, and nothing else.
bool isIpv4Literal(const std::string& text);
bool isIpv6Literal(const std::string& text);

}  // namespace qirvel
