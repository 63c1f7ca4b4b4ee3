// SPDX-License-Identifier: GPL-3.0-or-later
// The one seam through which the core reaches the modem over HTTP.
#pragma once

#include <cstdint>
#include <string>

namespace qirvel {

// One exchange; the path goes on the wire unchanged. A transport receives it resolved to a
// host and a port.
struct HttpCall {
    std::string verb;
    std::string host;  // name, IPv4 literal or bracketed IPv6 literal
    uint16_t port = 80;
    std::string path;
    std::string body;
    std::string user;
    std::string password;
    std::string version;  // "HTTP/1.0"
    int readLimit = 0;    // 0 or less: whole body; N: at most N chunks of kHttpChunkSize
    // Limits of this call alone, 0 for the transport's own: a caller that bounds a whole
    // operation narrows them for the requests that are left.
    int connectTimeoutMs = 0;
    int stallTimeoutMs = 0;
    int totalTimeoutMs = 0;  // 0: the connect limit plus twice the stall limit
};

inline constexpr std::size_t kHttpChunkSize = 5000;

struct HttpAnswer {
    std::string body;       // exactly the bytes read, whatever the status
    bool answered = false;  // false: nothing came back at all (refused, unreachable, time-out)
    int status = 0;         // HTTP status code, 0 when not answered
    // Not answered, but the request went out whole on an open connection, which the peer then
    // closed or reset before a status line: a modem that went down while taking the request.
    // False when nothing connected, the request could not be written, or the peer fell silent.
    bool cutAfterSending = false;
    // Given up at a time limit (connect, stall or the whole call), whether or not an answer
    // had begun.
    bool timedOut = false;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpAnswer send(const HttpCall& call) = 0;
};

}  // namespace qirvel
