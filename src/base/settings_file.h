// SPDX-License-Identifier: GPL-3.0-or-later
// The small key=value settings file that carries the subscriber's values between runs.
#pragma once

#include <string>

#include "base/app_state.h"

namespace qirvel {

// The four values that the main window's controls hold once it is loaded.
struct SubscriberControls {
    std::string pppLogin;
    std::string pppPassword;
    ConnectionMode mode = ConnectionMode::Bridge;  // the entry selected in the mode list
    std::string wifiKey;
};

// $TEMP/qirvel.txt when TEMP is set. Otherwise $XDG_CONFIG_HOME/qirvel/qirvel.txt (an absolute
// XDG_CONFIG_HOME only, else ~/.config): the shared temporary directory is never used, since
// another local user could plant the file there. Empty when there is no home to put it in.
std::string settingsFilePath();

// Overlays state with what the file holds; a missing file changes nothing. A file that
// another user could have planted or changed (see readTrustedFile) is not read at all: the
// result then says why, in one line that names the path, for the caller to report.
std::string readSettings(const std::string& path, AppState& state);

// The file's text: lines 1 to 8 and, when a port is remembered, line 9; CR LF after each. A
// value ends before its first CR, LF or NUL, so no value can add a line of its own.
std::string settingsText(const AppState& state, const SubscriberControls& controls);

// Replaces the file atomically, owner-only, creating its directory owner-only when missing.
// False when it could not be written, and also when the file there now is one readSettings
// refuses or its directory is one others could change (see checkDirectoryOf): the file is then
// left as it is.
bool saveSettings(const std::string& path, const AppState& state, const SubscriberControls& controls);

}  // namespace qirvel
