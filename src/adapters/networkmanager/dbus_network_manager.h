// SPDX-License-Identifier: GPL-3.0-or-later
// NetworkManager reached over its documented D-Bus API on the system bus.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/network_manager.h"

namespace qirvel {

// DBUS_SYSTEM_BUS_ADDRESS when it is set, otherwise the system bus's well-known socket.
std::string systemBusAddress();

struct NetworkManagerBus {
    std::string address = systemBusAddress();
    // Bound of each call that only asks.
    std::chrono::milliseconds readTimeout{5000};
    // Bound of the call that creates or replaces the connection: the system may first ask the
    // user for an administrator's password, and that answer takes a person's time.
    std::chrono::milliseconds writeTimeout{120000};
};

class DbusNetworkManager : public NetworkManager {
public:
    explicit DbusNetworkManager(NetworkManagerBus bus = {});
    ~DbusNetworkManager() override;
    DbusNetworkManager(const DbusNetworkManager&) = delete;
    DbusNetworkManager& operator=(const DbusNetworkManager&) = delete;

    bool available() override;
    PutConnectionResult putPppoeConnection(const PppoeConnection& connection) override;

private:
    class Session;
    Session& session();

    NetworkManagerBus bus_;
    std::unique_ptr<Session> session_;  // opened on first use, again after the bus went away
    // The object path where the last put left its connection, empty before the first. Only a
    // hint: the connection's name is read again each time.
    std::string lastPut_;
};

}  // namespace qirvel
