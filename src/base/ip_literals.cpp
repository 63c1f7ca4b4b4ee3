// SPDX-License-Identifier: GPL-3.0-or-later
// Address literals through the system's own parser: the same inet_pton on both systems, only
// its header differs (the Windows sockets one needs no started sockets library for it).
#include "base/ip_literals.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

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
