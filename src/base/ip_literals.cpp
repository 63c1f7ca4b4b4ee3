// SPDX-License-Identifier: GPL-3.0-or-later
// Address literals through the POSIX parser.
#include "base/ip_literals.h"

#include <arpa/inet.h>

namespace qirvel {

namespace {

bool parsesAs(int family, const std::string& text) {
    unsigned char buffer[16];
    return ::inet_pton(family, text.c_str(), buffer) == 1;
}

}  // namespace

bool isIpv4Literal(const std::string& text) { return parsesAs(AF_INET, text); }

bool isIpv6Literal(const std::string& text) { return parsesAs(AF_INET6, text); }

}  // namespace qirvel
