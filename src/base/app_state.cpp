// SPDX-License-Identifier: GPL-3.0-or-later
// Start values of the shared state.
#include "base/app_state.h"

#include "base/provider_profile.h"

namespace qirvel {

AppState startState(const ProviderProfile& profile) {
    AppState state;
    state.uname = profile.adminUser;
    state.upasswd = profile.adminPassword;
    state.deviceip = profile.defaultModemAddress;
    return state;
}

AppState& theAppState() {
    static AppState state;
    return state;
}

}  // namespace qirvel
