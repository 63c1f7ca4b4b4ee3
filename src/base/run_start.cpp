// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/run_start.h"

#include "base/settings_file.h"

namespace qirvel {

RunStart startRun(ProviderProfile& profile, AppState& state, const std::string& settingsPath,
                  const std::string& systemProfilePath) {
    RunStart start;
    if (!loadRunProfile(profile, systemProfilePath, start.notes, start.refusal)) {
        start.usable = false;
        return start;
    }
    state = startState(profile);
    if (std::string refusal = readSettings(settingsPath, state); !refusal.empty())
        start.notes.push_back(std::move(refusal));
    return start;
}

}  // namespace qirvel
