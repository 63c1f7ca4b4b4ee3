// SPDX-License-Identifier: GPL-3.0-or-later
// A tiny loopback HTTP peer that records the raw request bytes and answers with canned bytes
// (or not at all), for checking exactly what goes on the wire.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qirvel::testing {

// A loopback port on which nothing listens.
int closedLoopbackPort();

class RawServer {
public:
    // Close: reads the request and closes without a word; Reset: the same with a TCP reset.
    enum class Behaviour { Answer, Hang, Close, Reset };

    RawServer();
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    void setResponse(std::string bytes) {
        std::lock_guard lock(mutex_);
        response_ = std::move(bytes);
    }
    void setBehaviour(Behaviour behaviour) { behaviour_ = behaviour; }
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // A complete HTTP/1.0 answer with the given status and body.
    static std::string response(int status, const std::string& body);

private:
    void serve();
    void handle(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<Behaviour> behaviour_{Behaviour::Answer};
    mutable std::mutex mutex_;
    std::string response_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace qirvel::testing
