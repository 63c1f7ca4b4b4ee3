// Wi-Fi protection: the WPA-PSK key checks and the request that puts the key on the modem.
#pragma once

#include <string>

namespace qirvel {

struct AppContext;
class MainView;
class ProgressHost;
class ProvisioningRun;

// Sends the key with the fixed security settings (psk, TKIP), then reads "/info.html".
void sendWifiKey(ProvisioningRun& run, const std::string& pass);

// The click of Command6 with the text of wifipass: a key of 8 to 63 characters, and only on
// the one model with Wi-Fi. Silent on success; a key the modem did not take is reported in
// the information area.
void saveWifiKey(AppContext& context, MainView& mainView, ProgressHost& progressHost, const std::string& key);

}  // namespace qirvel
