// SPDX-License-Identifier: GPL-3.0-or-later
// The state a run starts from with the built-in profile, shared by the settings file's tests.
#pragma once

#include "base/app_state.h"
#include "base/provider_profile.h"

namespace qirvel::testing {

inline AppState freshState() { return startState(ProviderProfile{}); }

}  // namespace qirvel::testing
