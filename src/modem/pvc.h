// SPDX-License-Identifier: GPL-3.0-or-later
// Creating one ATM PVC on the modem in bridge or router mode, removing an old one of the same
// VPI/VCI first, and preparing the computer for the Internet PVC.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/app_state.h"

namespace qirvel {

class PageTable;
class ProvisioningRun;

inline constexpr int16_t kInternetVci = 50;

// One PVC to create. Login and password are used in router mode only.
struct PvcOrder {
    int16_t vpi = 0;
    int16_t vci = 0;
    ConnectionMode mode = ConnectionMode::Bridge;
    std::string login;
    std::string password;
};

// The modem's names of a connection: "br_1_50" and "pppoe_1_50".
std::string bridgedConnectionName(int16_t vpi, int16_t vci);
std::string pppoeConnectionName(int16_t vpi, int16_t vci);

// Whether a row of the WAN connection page names that connection: by cell 0 on every model;
// on a model whose page lists the PVC first and the name in cell 4, by either.
bool wanRowNames(const PageTable& wanTable, int row, std::string_view model, std::string_view name);

// The computer's side of the Internet PVC.
class ComputerSide {
public:
    virtual ~ComputerSide() = default;
    // Asks which port of the modem the computer is on (the interface dialog).
    virtual ModemPort askModemPort() = 0;
    // Bridge mode: the dial-up entry and the network connections folder. The login is the one
    // typed for the modem, which the computer dials with in bridge mode.
    virtual void prepareDialUp(const std::string& pppLogin) = 0;
};

// One removal request for the connection of that VPI/VCI. Its error page does not fail the run:
// the same connection may be removed twice, and the second removal finds it gone.
void removePvc(ProvisioningRun& run, int16_t vpi, int16_t vci);

// Removes every connection of that VPI/VCI that wanTable lists, then sends the set-up
// sequence for the mode and the model.
void setupPvc(ProvisioningRun& run, const PageTable& wanTable, const PvcOrder& order);

// setupPvc behind a status text; for the Internet PVC also the USB port group of a model that
// maps its USB port and, in bridge mode, the computer's dial-up entry and folder.
void addPvc(ProvisioningRun& run, const PageTable& wanTable, ComputerSide& computer, const PvcOrder& order);

}  // namespace qirvel
