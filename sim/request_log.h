// SPDX-License-Identifier: GPL-3.0-or-later
// The request log: one JSON object a line, written before the answer goes out so that a test
// that got its answer can read the line at once.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "http_server.h"

namespace zxdsl {

class RequestLog {
public:
    // An empty path logs nothing. Throws std::runtime_error when the file cannot be opened.
    explicit RequestLog(const std::string& path);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void write(const HttpRequest& request, bool authorized);

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

// The line for one request; credentials, the PPP password and the Wi-Fi key never appear in
// clear.
std::string requestLogLine(const HttpRequest& request, bool authorized);

}  // namespace zxdsl
