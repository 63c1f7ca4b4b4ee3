// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "faults.h"
#include "http_server.h"
#include "modem_state.h"
#include "sim_clock.h"
#include "sim_line.h"

namespace zxdsl {

struct SimOptions {
    ListenAddress listen;
    std::string model = "ZXDSL 531BII";
    std::string user = "admin";
    std::string password = "vusto";
    std::string logPath;
    std::int64_t lifetimeSeconds = 14400;
    std::int64_t bytesPerSecond = 125000;
    ClockMode clock = ClockMode::Real;
    LineSettings line;
    std::vector<std::pair<std::string, Fault>> faults;  // path ("" for all) and fault
    bool softwareRow = false;
    bool emptyWan = false;
    std::vector<WanConnection> connections;  // held from the start, after the default one
    // Empty: both disconnect pages are known; otherwise only this one.
    std::string disconnectPage;
    bool help = false;
};

// Throws std::invalid_argument with a message for the user on any bad option, including a
// listen address that is not on loopback.
SimOptions parseOptions(const std::vector<std::string>& arguments);

// Only loopback: 127.0.0.0/8, ::1 (also as [::1]) and localhost.
std::optional<ListenAddress> parseLoopbackAddress(const std::string& text);

extern const char* const kUsage;

}  // namespace zxdsl
