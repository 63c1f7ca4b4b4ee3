// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's HTTP server on plain POSIX sockets.
#include "http_server.h"

#include <netinet/in.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <thread>

#include "text_codec.h"

namespace zxdsl {

namespace {

constexpr std::size_t kMaxHeadBytes = 64 * 1024;
constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
constexpr int kMaxOpenConnections = 512;
constexpr int kReceiveTimeoutSeconds = 10;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

bool sendAll(int socket, std::string_view data) {
    while (!data.empty()) {
        const auto sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Reads up to the blank line after the headers; what came after it is left in `rest`.
std::optional<std::string> readHead(int socket, std::string& rest) {
    std::string received;
    char buffer[4096];
    while (received.size() < kMaxHeadBytes) {
        const auto got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        received.append(buffer, static_cast<std::size_t>(got));
        for (const std::string_view blank : {"\r\n\r\n", "\n\n"}) {
            const auto end = received.find(blank);
            if (end != std::string::npos) {
                rest = received.substr(end + blank.size());
                return received.substr(0, end);
            }
        }
    }
    return std::nullopt;
}

std::optional<HttpRequest> parseHead(std::string_view head) {
    HttpRequest request;
    const auto lineEnd = head.find('\n');
    const auto requestLine = trimmed(head.substr(0, lineEnd));
    const auto firstSpace = requestLine.find(' ');
    const auto lastSpace = requestLine.rfind(' ');
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace) return std::nullopt;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    request.version = requestLine.substr(lastSpace + 1);
    if (request.target.empty() || request.version.rfind("HTTP/", 0) != 0) return std::nullopt;

    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 1);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const auto line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        request.headers.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                     std::string(trimmed(line.substr(colon + 1))));
    }
    const auto question = request.target.find('?');
    request.path = percentDecode(std::string_view(request.target).substr(0, question), false);
    if (question != std::string::npos) request.query = request.target.substr(question + 1);
    return request;
}

// A body is never used, but it is read so that closing does not reset the connection under
// an answer the client has not read yet.
void discardBody(int socket, const HttpRequest& request, std::size_t alreadyRead) {
    const auto declared = std::strtoull(request.header("Content-Length").c_str(), nullptr, 10);
    std::size_t remaining = declared > kMaxBodyBytes ? kMaxBodyBytes : declared;
    remaining = remaining > alreadyRead ? remaining - alreadyRead : 0;
    char buffer[4096];
    while (remaining > 0) {
        const auto got = ::recv(socket, buffer, std::min(remaining, sizeof buffer), 0);
        if (got <= 0) return;
        remaining -= static_cast<std::size_t>(got);
    }
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 409: return "Conflict";
        default: return "Status";
    }
}

std::string responseHead(const HttpResponse& response) {
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.extraHeaders) head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

// Lets the client read the whole answer before the socket closes: closing with unread input
// would reset the connection under it.
void closeGracefully(int socket) {
    ::shutdown(socket, SHUT_WR);
    const timeval timeout{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buffer[4096];
    while (::recv(socket, buffer, sizeof buffer, 0) > 0) {
    }
}

void hangForever() {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void drip(int socket, std::string_view answer, std::chrono::milliseconds interval) {
    for (std::size_t i = 0; i < answer.size(); ++i) {
        if (!sendAll(socket, answer.substr(i, 1))) return;
        if (i + 1 < answer.size()) std::this_thread::sleep_for(interval);
    }
}

void deliver(int socket, const HttpResponse& response) {
    std::this_thread::sleep_for(response.delay);
    const auto head = responseHead(response);
    switch (response.delivery) {
        case Delivery::Refuse: return;
        case Delivery::Hang: hangForever(); return;
        case Delivery::Drip: drip(socket, head + response.body, response.dripInterval); return;
        case Delivery::DripBody:
            if (sendAll(socket, head)) drip(socket, response.body, response.dripInterval);
            return;
        case Delivery::Truncate:
            sendAll(socket, head + response.body.substr(0, response.body.size() / 2));
            closeGracefully(socket);
            return;
        case Delivery::Normal:
            sendAll(socket, head + response.body);
            closeGracefully(socket);
            return;
    }
}

HttpResponse badRequest() {
    HttpResponse response;
    response.status = 400;
    return response;
}

}  // namespace

std::string HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (equalsIgnoringCase(key, name)) return value;
    return {};
}

HttpServer::HttpServer(const ListenAddress& address, Handler handler) : handler_(std::move(handler)) {
    listenSocket_ = ::socket(address.socketAddress.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenSocket_ < 0) throw std::runtime_error("cannot create a socket");
    const int yes = 1;
    ::setsockopt(listenSocket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(listenSocket_, reinterpret_cast<const sockaddr*>(&address.socketAddress), address.socketAddressLength) !=
            0 ||
        ::listen(listenSocket_, 64) != 0)
        throw std::runtime_error("cannot listen on " + address.shownHost + ":" + std::to_string(address.port));
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

HttpServer::~HttpServer() { ::close(listenSocket_); }

void HttpServer::start() {
    std::thread([this] { acceptLoop(); }).detach();
}

void HttpServer::acceptLoop() {
    for (;;) {
        const int socket = ::accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        if (openConnections_.fetch_add(1) >= kMaxOpenConnections) {
            --openConnections_;
            ::close(socket);
            continue;
        }
        std::thread([this, socket] {
            serveConnection(socket);
            ::close(socket);
            --openConnections_;
        }).detach();
    }
}

void HttpServer::serveConnection(int socket) {
    const timeval timeout{kReceiveTimeoutSeconds, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string rest;
    const auto head = readHead(socket, rest);
    if (!head) return;
    const auto request = parseHead(*head);
    if (!request) {
        deliver(socket, badRequest());
        return;
    }
    discardBody(socket, *request, rest.size());
    deliver(socket, handler_(*request));
}

}  // namespace zxdsl
