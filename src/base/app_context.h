// SPDX-License-Identifier: GPL-3.0-or-later
// Everything a window reaches: the shared state, the provider profile, the page tables and
// the platform seams. The composition root builds one; the windows hand each operation only
// the parts it uses.
#pragma once

#include "base/app_state.h"
#include "base/operation_guard.h"
#include "base/page_table.h"
#include "base/provider_profile.h"
#include "platform/clock.h"
#include "platform/http_transport.h"
#include "platform/network_manager.h"
#include "platform/ras_api.h"
#include "platform/shell.h"
#include "platform/toolkit.h"
#include "platform/window_lookup.h"

namespace qirvel {

struct AppContext {
    AppState& state;
    const ProviderProfile& profile;
    PageTables& tables;
    HttpTransport& http;
    Toolkit& toolkit;
    Clock& clock;
    ProcessStarter& processes;
    WindowLookup& windows;
    RasApi& ras;
    NetworkManager& networkManager;
    // The time the line history stores and shows; a start that hands none runs on the system's.
    const WallClock& wallClock = systemWallClock();
    // Held by whichever window runs a modem operation, so no second one starts over it.
    OperationGuard guard{};
};

}  // namespace qirvel
