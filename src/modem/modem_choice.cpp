// SPDX-License-Identifier: GPL-3.0-or-later
// The choices about the modem that the selection window, the interface and expert dialogs and
// the main window's preparation make.
#include "modem/modem_choice.h"

#include "base/provider_profile.h"
#include "base/views.h"
#include "dialup/dial_up.h"
#include "modem/model_detection.h"
#include "platform/toolkit.h"

namespace qirvel {

std::optional<std::string> detectModelAfresh(AppState& state, const ModemLink& link, Toolkit& toolkit,
                                             PageTable& infoTable) {
    state.ifconfig.reset();
    state.device.clear();
    const ModelReading reading = detectModel(link, toolkit, infoTable);
    if (reading.model) state.device = *reading.model;
    if (state.device.empty()) return std::nullopt;
    return state.device;
}

ModemPort askModemPort(AppState& state, InterfaceChooser& chooser) {
    state.ifcfg = chooser.chooseInterface(state.ifcfg);
    return state.ifcfg;
}

void settleModemPort(AppState& state, const ProviderProfile& profile, InterfaceChooser& chooser, Toolkit& toolkit) {
    if (state.ifconfig) {
        state.ifcfg = *state.ifconfig;
    } else {
        askModemPort(state, chooser);
        toolkit.processEvents();
    }
    state.deviceip = state.ifcfg == ModemPort::Ethernet ? profile.ethernetModemAddress : profile.usbModemAddress;
    state.ifconfig = state.ifcfg;
}

ExpertSettings expertSettingsOf(const AppState& state) { return {state.uname, state.upasswd, state.deviceip}; }

void applyExpertSettings(AppState& state, const ExpertSettings& settings) {
    state.uname = settings.adminUser;
    state.upasswd = settings.adminPassword;
    state.deviceip = settings.host;
}

ModemPort ComputerSetup::askModemPort() { return qirvel::askModemPort(state_, chooser_); }

void ComputerSetup::prepareDialUp(const std::string& pppLogin) { qirvel::prepareDialUp(dialUp_, pppLogin); }

}  // namespace qirvel
