// SPDX-License-Identifier: GPL-3.0-or-later
// Start values of the shared state.
#include "base/app_state.h"

#include "base/provider_profile.h"

namespace qirvel {

AppState startState(const ProviderProfile& profile) {
    AppState state;
    state.adminUser = profile.adminUser;
    state.adminPassword = profile.adminPassword;
    state.modemAddress = profile.defaultModemAddress;
    return state;
}

}  // namespace qirvel
