// Creating one ATM PVC on the modem in bridge or router mode, removing an old one of the same
// VPI/VCI first, and preparing the computer for the Internet PVC.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qirvel {

class PageTable;
class ProvisioningRun;

inline constexpr int32_t kBridgeMode = 0;
inline constexpr int32_t kRouterMode = 1;
inline constexpr int16_t kInternetVci = 50;

// The modem's names of a connection: "br_1_50" and "pppoe_1_50".
std::string bridgedConnectionName(int16_t vpi, int16_t vci);
std::string pppoeConnectionName(int16_t vpi, int16_t vci);

// Whether a row of the WAN connection page names that connection: by cell 0 on every model;
// on "ZXDSL 831CII", whose page puts the PVC in cell 0 and the name in cell 4, by either.
bool wanRowNames(const PageTable& wanTable, int row, std::string_view model, std::string_view name);

// The interface dialog (USB or Ethernet), shown modally; the choice lands in AppState::ifcfg.
class InterfaceChooser {
public:
    virtual ~InterfaceChooser() = default;
    virtual void chooseInterface() = 0;
};

// One removal request for the connection of that VPI/VCI.
void removePvc(ProvisioningRun& run, int16_t vpi, int16_t vci);

// Removes every connection of that VPI/VCI that wanTable lists, then sends the set-up
// sequence for the mode and the model. Login and password are used in router mode only.
void setupPvc(ProvisioningRun& run, int16_t vpi, int16_t vci, int32_t mode, const std::string& ppplogin,
              const std::string& ppppasswd);

// setupPvc behind a status text; for the Internet PVC also the 831AII's USB port group and,
// in bridge mode, the dial-up entry and the network connections folder with the entry typed
// into it.
void addPvc(ProvisioningRun& run, InterfaceChooser& interfaceDialog, int16_t vpi, int16_t vci, int32_t mode,
             const std::string& ppplogin, const std::string& ppppasswd);

}  // namespace qirvel
