// SPDX-License-Identifier: GPL-3.0-or-later
// What the simulated modem remembers: its model, WAN connections, the connection being set up,
// groups, Wi-Fi key, port forwarding rules, its line, when it booted, and counters.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim_clock.h"
#include "sim_line.h"
#include "text_codec.h"

namespace zxdsl {

struct WanConnection {
    int vpi = 0;
    int vci = 0;
    std::string name;
    bool bridged = true;
    std::string pppUser;
    std::string pppPassword;
};

// Built up by the set-up requests and added to the list by "add".
struct PendingConnection {
    int vpi = 0;
    int vci = 0;
    std::string name;
    std::optional<std::string> pppUser;
    std::string pppPassword;
};

struct PortGroup {
    std::string name;
    std::vector<std::string> members;
};

// The fields of a port forwarding rule as the request named them, in a fixed order.
struct PortForward {
    QueryParams fields;
};

class ModemState {
public:
    ModemState(std::string model, bool emptyWan, LineSettings line, Clock::time_point now);

    const std::string& model() const { return model_; }
    void setModel(std::string model) { model_ = std::move(model); }

    void countRequest() { ++requests_; }
    void relogin() { ++relogins_; }
    void reboot(Clock::time_point now);
    void resetLine(Clock::time_point now);

    void startPending(int vpi, int vci);
    // Takes serviceName, pppUserName and pppPassword from any set-up request; without a
    // connection being set up there is nothing to fill.
    void fillPending(const QueryParams& params);
    // Adds the connection being set up. When a connection of the same VPI/VCI exists nothing
    // changes, the connection being set up included, and that VPI/VCI is returned.
    std::optional<std::pair<int, int>> commitPending();
    // False when no connection of that VPI/VCI was there.
    bool removeConnection(int vpi, int vci);
    // A connection the modem holds from the start; two may share a PVC.
    void addConnection(WanConnection connection) { connections_.push_back(std::move(connection)); }

    void setTvGroup(PortGroup group) { tvGroup_ = std::move(group); }
    void setUsbPortmap(PortGroup group) { usbPortmap_ = std::move(group); }
    void setWifiKey(std::string key) { wifiKey_ = std::move(key); }
    void addPortForward(PortForward rule) { portForwards_.push_back(std::move(rule)); }

    const std::vector<WanConnection>& connections() const { return connections_; }
    int relogins() const { return relogins_; }
    SimLine& line() { return line_; }
    Clock::duration sinceBoot(Clock::time_point now) const { return now - bootedAt_; }

    std::string toJson() const;

private:
    std::string model_;
    std::vector<WanConnection> connections_;
    std::optional<PendingConnection> pending_;
    std::optional<PortGroup> tvGroup_;
    std::optional<PortGroup> usbPortmap_;
    std::optional<std::string> wifiKey_;
    std::vector<PortForward> portForwards_;
    Clock::time_point bootedAt_;
    SimLine line_;
    std::int64_t requests_ = 0;
    int relogins_ = 0;
    int reboots_ = 0;
    int lineResets_ = 0;
};

}  // namespace zxdsl
