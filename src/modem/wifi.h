// Wi-Fi protection: the WPA-PSK key checks and the request that puts the key on the modem.
#pragma once

#include <string>

namespace qirvel {

class MainView;
class ModemLink;
class Toolkit;
class ProgressHost;
class ProvisioningRun;

// Sends the key with the fixed security settings (psk, TKIP), then reads "/info.html".
void sendWifiKey(ProvisioningRun& run, const std::string& pass);

// The save button of the Wi-Fi frame with the key typed: a key of 8 to 63 characters, and only on
// the one model with Wi-Fi. Silent on success; a key the modem did not take is reported in
// the information area.
void saveWifiKey(const ModemLink& link, Toolkit& toolkit, MainView& mainView, ProgressHost& progressHost,
                 const std::string& key);

}  // namespace qirvel
