// SPDX-License-Identifier: GPL-3.0-or-later
// The configure workflow: login check, WAN connection list, Internet PVC, optional IPTV.
#pragma once

#include <string>

namespace qirvel {

struct ProviderProfile;
class ComputerSide;
class MainView;
class ModemLink;
class ModemSetupView;
class PageTable;
class ProgressHost;
class ProvisioningRun;
class Toolkit;

// The guest pair, or a subscriber ("ppp…@kvt") or partner ("PRVK…@prvk") login; characters
// counted as characters, compared case-sensitively.
bool loginAccepted(const ProviderProfile& profile, const std::string& login, const std::string& password);

// Rows 0 to 20 naming one of the two IPTV connections, where the model's page names a
// connection; empty rows do not end the count.
int countIptvRows(const PageTable& wanTable, const std::string& model);

// Shows "TV_GRP"; only a model that takes the IPTV interface group gets its request.
void createIptvGroup(ProvisioningRun& run);

// What the workflow sees of the main window.
struct ConfigureScreen {
    MainView& main;
    ModemSetupView& setup;
    ProgressHost& progress;
};

// The save button of the modem set-up frame.
void configureModem(const ModemLink& link, Toolkit& toolkit, const ProviderProfile& profile, PageTable& wanTable,
                    const ConfigureScreen& screen, ComputerSide& computer);

}  // namespace qirvel
