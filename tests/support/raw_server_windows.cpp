// SPDX-License-Identifier: GPL-3.0-or-later
// The tiny loopback HTTP peer over Windows sockets.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <stdexcept>

#include "raw_server.h"

namespace qirvel::testing {

namespace {

// Socket handles are small numbers in practice; the shared header keeps them as int.
SOCKET socketOf(int handle) { return static_cast<SOCKET>(handle); }
int handleOf(SOCKET socket) { return static_cast<int>(socket); }

void startSockets() {
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) throw std::runtime_error("RawServer: no Windows sockets");
}

sockaddr_in loopback() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int portOf(SOCKET socket) {
    sockaddr_in address{};
    int length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

bool readable(SOCKET socket) {
    WSAPOLLFD descriptor{socket, POLLRDNORM, 0};
    return ::WSAPoll(&descriptor, 1, 50) > 0;
}

}  // namespace

int closedLoopbackPort() {
    startSockets();
    const SOCKET probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback();
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int port = portOf(probe);
    ::closesocket(probe);
    return port;
}

RawServer::RawServer() {
    startSockets();
    const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, 0);
    listener_ = handleOf(listener);
    // Windows' SO_REUSEADDR would let another socket take the port over; the exclusive use is
    // what the POSIX one means here.
    BOOL yes = TRUE;
    ::setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
    sockaddr_in address = loopback();
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0)
        throw std::runtime_error("RawServer: cannot listen");
    port_ = portOf(listener);
    response_ = response(200, "");
    thread_ = std::thread([this] { serve(); });
}

RawServer::~RawServer() {
    stopping_ = true;
    thread_.join();
    ::closesocket(socketOf(listener_));
}

std::string RawServer::response(int status, const std::string& body) {
    return "HTTP/1.0 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nContent-Type: text/html\r\n\r\n" + body;
}

void RawServer::serve() {
    // Bounded: the loop ends with the server object, and a hung peer is held at most 60 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
        if (!readable(socketOf(listener_))) continue;
        const SOCKET connection = ::accept(socketOf(listener_), nullptr, nullptr);
        if (connection != INVALID_SOCKET) handle(handleOf(connection));
    }
}

void RawServer::handle(int handle) {
    const SOCKET connection = socketOf(handle);
    std::string request;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (!readable(connection)) continue;
        const int got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    if (behaviour_ == Behaviour::Hang) {
        const auto hangUntil = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!stopping_ && std::chrono::steady_clock::now() < hangUntil)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else if (behaviour_ == Behaviour::Answer) {
        std::string bytes;
        {
            std::lock_guard lock(mutex_);
            bytes = response_;
        }
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const int wrote = ::send(connection, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
            if (wrote <= 0) break;
            sent += static_cast<std::size_t>(wrote);
        }
    } else if (behaviour_ == Behaviour::Reset) {
        // A zero linger time makes closesocket() send RST instead of FIN.
        const linger abort{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort);
    }
    ::closesocket(connection);
}

}  // namespace qirvel::testing
