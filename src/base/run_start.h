// SPDX-License-Identifier: GPL-3.0-or-later
// What every run starts from, with windows or without: the provider's values and the ones the
// subscriber saved.
#pragma once

#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/provider_profile.h"

namespace qirvel {

struct RunStart {
    bool usable = true;
    std::string refusal;             // why not, when not usable
    std::vector<std::string> notes;  // what was passed over, for the terminal or the journal
};

// Loads the run's profile (see loadRunProfile), starts state from it and overlays the settings
// file at settingsPath. Not usable when QIRVEL_PROFILE names a file that cannot be used: the
// run must then stop rather than fall back to defaults that point at a real modem.
RunStart startRun(ProviderProfile& profile, AppState& state, const std::string& settingsPath,
                  const std::string& systemProfilePath = kSystemProfilePath);

}  // namespace qirvel
