// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated modem's web site: authentication, the request log, fault switches, the page
// and command routes, and the control endpoints under "/sim/" that tests use.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "faults.h"
#include "http_server.h"
#include "modem_state.h"
#include "request_log.h"
#include "sim_clock.h"

namespace zxdsl {

struct SiteSettings {
    std::string user;
    std::string password;
    bool softwareRow = false;
    std::int64_t bytesPerSecond = 0;
    std::string disconnectPage;  // empty: both disconnect pages are known
};

class ModemSite {
public:
    ModemSite(SiteSettings settings, ModemState state, SimClock& clock, FaultTable& faults, RequestLog& log);

    // Called from many connection threads at once.
    HttpResponse handle(const HttpRequest& request);

private:
    HttpResponse handleControl(const HttpRequest& request);
    HttpResponse handleModemRequest(const HttpRequest& request, std::optional<FaultKind> fault);
    HttpResponse handleClock(const QueryParams& params);
    HttpResponse handleLine(const QueryParams& params);
    bool authorized(const HttpRequest& request) const;

    const SiteSettings settings_;
    std::mutex stateMutex_;
    ModemState state_;
    SimClock& clock_;
    FaultTable& faults_;
    RequestLog& log_;
};

}  // namespace zxdsl
