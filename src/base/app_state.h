// The one record that the whole run shares: where the modem is, how to log in, which model.
#pragma once

#include <cstdint>
#include <string>

namespace qirvel {

struct ProviderProfile;

struct AppState {
    std::string uname;
    std::string upasswd;
    std::string ppplogin;
    std::string ppppasswd;
    std::string wlanpasswd;
    int16_t mode = 0;       // 0 bridge, 1 router
    int16_t ifcfg = 0;      // current interface: 0 USB, 1 Ethernet
    int16_t ifconfig = -1;  // remembered interface, -1 none yet
    std::string deviceip;
    std::string device;
};

// The start values of a run; admin credentials and address come from the provider profile.
AppState startState(const ProviderProfile& profile);

// The global instance of the running program. Logic takes its state as a parameter;
// only the composition root and the windows reach for this one.
AppState& theAppState();

}  // namespace qirvel
