// SPDX-License-Identifier: GPL-3.0-or-later
// The one record that the whole run shares: where the modem is, how to log in, which model.
#pragma once

#include <optional>
#include <string>

namespace qirvel {

struct ProviderProfile;

// How the subscriber's computers reach the Internet: one computer dialling PPPoE itself
// through a bridging modem, or several behind a modem that dials.
enum class ConnectionMode { Bridge, Router };

// Which of the modem's ports the computer is plugged into.
enum class ModemPort { Usb, Ethernet };

struct AppState {
    std::string adminUser;
    std::string adminPassword;
    std::string pppLogin;
    std::string pppPassword;
    std::string wifiKey;
    ConnectionMode mode = ConnectionMode::Bridge;
    ModemPort port = ModemPort::Usb;   // the current port choice
    std::optional<ModemPort> rememberedPort;  // the choice remembered between runs, none yet
    std::string modemAddress;
    std::string model;
};

// The start values of a run; admin credentials and address come from the provider profile.
AppState startState(const ProviderProfile& profile);

}  // namespace qirvel
