// SPDX-License-Identifier: GPL-3.0-or-later
// What may stand for a host and a port where the program puts a typed value on a command line
// or into a URL.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qirvel {

// Letters, digits, hyphens and dots: labels of 1 to 63 characters that neither start nor end
// with a hyphen, at most 253 characters, one optional trailing dot.
bool isHostName(std::string_view text);

bool isIpv6Address(std::string_view text);

// A host name or an IPv4 or IPv6 address. Anything else could carry shell syntax, options or
// another URL into what it is put in.
bool isHostNameOrAddress(std::string_view text);

// A TCP or UDP port: digits only, 1 to 65535.
std::optional<uint16_t> parsePort(std::string_view text);

}  // namespace qirvel
