// SPDX-License-Identifier: GPL-3.0-or-later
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

// What the information area says once the modem took the key.
inline constexpr char kWifiKeySavedInfo[] = "Пароль Wi-Fi сохранён.";
// Said under the silent modem's line: a key request that got no answer may look taken to a
// subscriber who only sees the save button come back.
inline constexpr char kWifiKeyNotSavedInfo[] = "Пароль Wi-Fi не сохранён.";

// The save button of the Wi-Fi frame with the key typed: a key of 8 to 63 characters, and only on
// the one model with Wi-Fi. The information area says whether the modem took the key.
void saveWifiKey(const ModemLink& link, Toolkit& toolkit, MainView& mainView, ProgressHost& progressHost,
                 const std::string& key);

}  // namespace qirvel
