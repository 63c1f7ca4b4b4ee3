// SPDX-License-Identifier: GPL-3.0-or-later
// The one request primitive: a GET to the modem's web interface, answer body as text.
#include "modem/http_request.h"

#include <algorithm>

#include "base/host_names.h"

namespace qirvel {

namespace {

// A target goes on the wire unchanged, so a byte that would end or split the request line
// (a control byte, space, DEL) must never be in it, whichever transport carries it.
bool fitsRequestLine(std::string_view path) {
    const auto breaksLine = [](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        return byte < 0x21 || byte == 0x7F;
    };
    return !path.empty() && path.front() == '/' && std::none_of(path.begin(), path.end(), breaksLine);
}

}  // namespace

std::optional<ServerAddress> resolveServer(std::string_view server, uint16_t defaultPort) {
    ServerAddress address;
    address.port = defaultPort;
    std::string_view portText;
    if (!server.empty() && server.front() == '[') {
        const auto close = server.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        const auto inside = server.substr(1, close - 1);
        if (!isIpv6Address(inside)) return std::nullopt;
        address.host = std::string(server.substr(0, close + 1));
        const auto rest = server.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            portText = rest.substr(1);
            if (portText.empty()) return std::nullopt;
        }
    } else {
        const auto colon = server.find(':');
        const auto host = server.substr(0, colon);
        if (!isHostName(host)) return std::nullopt;
        address.host = std::string(host);
        if (colon != std::string_view::npos) {
            portText = server.substr(colon + 1);
            if (portText.empty()) return std::nullopt;
        }
    }
    if (!portText.empty()) {
        const auto port = parsePort(portText);
        if (!port) return std::nullopt;
        address.port = *port;
    }
    return address;
}

HttpAnswer httpExchange(HttpTransport& transport, HttpCall call) {
    const auto address = resolveServer(call.host, call.port);
    if (!address || !fitsRequestLine(call.path)) return {};
    call.host = address->host;
    call.port = address->port;
    return transport.send(call);
}

}  // namespace qirvel
