// SPDX-License-Identifier: GPL-3.0-or-later
// HTTP over libcurl: one connection per call, HTTP/1.0, basic auth, bounded in time.
#pragma once

#include "platform/http_transport.h"

namespace qirvel {

class CurlTransport : public HttpTransport {
public:
    CurlTransport(int connectTimeoutMs, int stallTimeoutMs);
    HttpAnswer send(const HttpCall& call) override;

    // A body larger than this is cut: a status page is a few kilobytes, and a broken or
    // hostile peer must not exhaust memory.
    static constexpr std::size_t kMaxBody = 32u * 1024 * 1024;

private:
    int connectTimeoutMs_;
    int stallTimeoutMs_;
};

}  // namespace qirvel
