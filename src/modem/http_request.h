// SPDX-License-Identifier: GPL-3.0-or-later
// The one request primitive: a GET to the modem's web interface, never sent when its address or path
// could change what it means.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http_transport.h"

namespace qirvel {

struct ServerAddress {
    std::string host;
    uint16_t port = 80;
};

// Splits "host", "host:port", "[v6]" or "[v6]:port"; a port in the text wins over
// defaultPort. nullopt for anything that is not a plain host name or address, so a typed
// address can never change what the URL means.
std::optional<ServerAddress> resolveServer(std::string_view server, uint16_t defaultPort);

// One request. call.host is the server as it was given: "host", "host:port", "[v6]" or
// "[v6]:port", a port there winning over call.port. Tells "no answer at all" from "an empty
// body". A server that is no plain host name or address, or a path that does not start with
// "/" or holds a byte below 0x21 or DEL, is never sent: no answer.
HttpAnswer httpExchange(HttpTransport& transport, HttpCall call);

}  // namespace qirvel
