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
    std::string uname;
    std::string upasswd;
    std::string ppplogin;
    std::string ppppasswd;
    std::string wlanpasswd;
    ConnectionMode mode = ConnectionMode::Bridge;
    ModemPort ifcfg = ModemPort::Usb;   // the current port choice
    std::optional<ModemPort> ifconfig;  // the choice remembered between runs, none yet
    std::string deviceip;
    std::string device;
};

// The start values of a run; admin credentials and address come from the provider profile.
AppState startState(const ProviderProfile& profile);

// The global instance of the running program. Logic takes its state as a parameter;
// only the composition root and the windows reach for this one.
AppState& theAppState();

}  // namespace qirvel
