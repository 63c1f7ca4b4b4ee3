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
    state.rememberedPort.reset();
    state.model.clear();
    const ModelReading reading = detectModel(link, toolkit, infoTable);
    if (reading.model) state.model = *reading.model;
    if (state.model.empty()) return std::nullopt;
    return state.model;
}

void showNoModelChosen(Toolkit& toolkit) {
    toolkit.messageBox(kNoModelChosenText, "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

void showUnlistedModel(Toolkit& toolkit, const std::string& model) {
    toolkit.messageBox("Модем назвал свою модель «" + model + "», а её нет в списке. Выберите модель в списке.",
                       "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

ModemPort askModemPort(AppState& state, InterfaceChooser& chooser) {
    state.port = chooser.chooseInterface(state.port);
    return state.port;
}

void settleModemPort(AppState& state, const ProviderProfile& profile, InterfaceChooser& chooser, Toolkit& toolkit) {
    if (state.rememberedPort) {
        state.port = *state.rememberedPort;
    } else {
        askModemPort(state, chooser);
        toolkit.processEvents();
    }
    state.modemAddress = state.port == ModemPort::Ethernet ? profile.ethernetModemAddress : profile.usbModemAddress;
    state.rememberedPort = state.port;
}

ExpertSettings expertSettingsOf(const AppState& state) { return {state.adminUser, state.adminPassword, state.modemAddress}; }

void applyExpertSettings(AppState& state, const ExpertSettings& settings) {
    state.adminUser = settings.adminUser;
    state.adminPassword = settings.adminPassword;
    state.modemAddress = settings.host;
}

ModemPort ComputerSetup::askModemPort() { return qirvel::askModemPort(state_, chooser_); }

void ComputerSetup::prepareDialUp(const std::string& pppLogin) { qirvel::prepareDialUp(dialUp_, pppLogin); }

}  // namespace qirvel
