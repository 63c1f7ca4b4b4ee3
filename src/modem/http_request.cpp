// The one request primitive: a GET to the modem's web interface, answer body as text.
#include "modem/http_request.h"

#include <algorithm>

#include "base/text.h"

namespace qirvel {

namespace {

bool isHostNameChar(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '.' || ch == '-' || ch == '_';
}

bool isIpv6Char(char ch) {
    return (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F') || (ch >= '0' && ch <= '9') ||
           ch == ':' || ch == '.';
}

std::optional<uint16_t> parsePort(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    const auto value = parseWholeNumber(text);
    if (!value || *value < 1 || *value > 65535) return std::nullopt;
    return static_cast<uint16_t>(*value);
}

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
        if (inside.empty() || !std::all_of(inside.begin(), inside.end(), isIpv6Char)) return std::nullopt;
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
        if (host.empty() || !std::all_of(host.begin(), host.end(), isHostNameChar)) return std::nullopt;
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

HttpAnswer httpExchange(HttpTransport& transport, const std::string& verb, const std::string& server,
                        uint16_t port, const std::string& path, const std::string& body,
                        const std::string& user, const std::string& password,
                        const std::string& version, int readLimit) {
    const auto address = resolveServer(server, port);
    if (!address || !fitsRequestLine(path)) return {};
    HttpCall call;
    call.verb = verb;
    call.host = address->host;
    call.port = address->port;
    call.path = path;
    call.body = body;
    call.user = user;
    call.password = password;
    call.version = version;
    call.readLimit = readLimit;
    return transport.send(call);
}

std::string httpRequest(HttpTransport& transport, const std::string& verb, const std::string& server,
                        uint16_t port, const std::string& path, const std::string& body,
                        const std::string& user, const std::string& password,
                        const std::string& version, int readLimit) {
    return httpExchange(transport, verb, server, port, path, body, user, password, version, readLimit)
        .body;
}

}  // namespace qirvel
