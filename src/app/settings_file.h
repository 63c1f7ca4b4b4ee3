// The small key=value settings file that carries the subscriber's values between runs.
#pragma once

#include <string>

#include "app/app_state.h"

namespace qirvel {

// The four values that the main window's controls hold once it is loaded.
struct SubscriberControls {
    std::string ppplogin;
    std::string ppppasswd;
    int mode = 0;  // index selected in the mode list
    std::string wlanpasswd;
};

// $TEMP/qirvel.txt; the per-user temporary directory when TEMP is unset.
std::string settingsFilePath();

// Overlays state with what the file holds; a missing file changes nothing.
void readSettings(const std::string& path, AppState& state);

// The file's text: lines 1 to 8 and, when ifconfig is not -1, line 9; CR LF after each.
std::string settingsText(const AppState& state, const SubscriberControls& controls);

// Replaces the file atomically, owner-only. False when it could not be written.
bool saveSettings(const std::string& path, const AppState& state, const SubscriberControls& controls);

}  // namespace qirvel
