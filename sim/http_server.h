// SPDX-License-Identifier: GPL-3.0-or-later
// A deliberately small HTTP/1.x server: one thread a connection, one answer a connection, and
// full control over how (and whether) an answer goes out, which the fault switches need.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zxdsl {

struct ListenAddress {
    std::string shownHost;  // as the user wrote it, for the "listening" line
    sockaddr_storage socketAddress{};
    socklen_t socketAddressLength = 0;
    int port = 0;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;
    std::string target;   // exactly as received, query included
    std::string version;  // exactly as received, e.g. "HTTP/1.0"
    HeaderList headers;   // in the order received
    std::string path;     // target before "?", percent-decoded
    std::string query;    // target after "?", raw

    // The first header of that name, compared without regard to case.
    std::string header(std::string_view name) const;
};

enum class Delivery {
    Normal,
    Refuse,    // close without a byte of answer
    Hang,      // keep the connection open and never answer
    Drip,      // the whole answer, one byte per drip interval
    DripBody,  // the head at once, then the body one byte per drip interval
    Truncate,  // the full Content-Length is declared, half the body is sent
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/html";
    HeaderList extraHeaders;
    std::string body;
    Delivery delivery = Delivery::Normal;
    std::chrono::milliseconds delay{0};
    std::chrono::milliseconds dripInterval{1000};
};

class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // Binds and listens at once; throws std::runtime_error when that fails.
    HttpServer(const ListenAddress& address, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int port() const { return port_; }
    // Accepts on a thread of its own until the process ends.
    void start();

private:
    void acceptLoop();
    void serveConnection(int socket);

    int listenSocket_ = -1;
    int port_ = 0;
    Handler handler_;
    std::atomic<int> openConnections_{0};
};

}  // namespace zxdsl
