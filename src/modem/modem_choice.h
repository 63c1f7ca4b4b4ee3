// SPDX-License-Identifier: GPL-3.0-or-later
// What the user settles about the modem before working with it: its model, the port the
// computer is on, its address and admin credentials.
#pragma once

#include <optional>
#include <string>

#include "base/app_state.h"
#include "modem/pvc.h"

namespace qirvel {

struct DialUpSeams;
struct ProviderProfile;
class InterfaceChooser;
class ModemLink;
class PageTable;
class Toolkit;

// The detect button: the remembered port and the model are forgotten, then the model is read
// from the modem (failures said in a box). The model found, which the state now holds; none
// when the modem named none.
std::optional<std::string> detectModelAfresh(AppState& state, const ModemLink& link, Toolkit& toolkit,
                                             PageTable& infoTable);

inline constexpr char kNoModelChosenText[] =
    "Модель модема не выбрана. Выберите её в списке или нажмите «затрудняюсь ответить», чтобы "
    "программа узнала её у модема.";

// Next with no model chosen: the user is told to choose one or have it detected.
void showNoModelChosen(Toolkit& toolkit);

// Detection named a model that the selection list does not offer.
void showUnlistedModel(Toolkit& toolkit, const std::string& model);

// The interface dialog's answer becomes the current port.
ModemPort askModemPort(AppState& state, InterfaceChooser& chooser);

// The address behind each port differs, and the port is remembered for the next run: the
// remembered port is taken, or the dialog asks when none is; the address follows the port.
void settleModemPort(AppState& state, const ProviderProfile& profile, InterfaceChooser& chooser, Toolkit& toolkit);

// The expert settings dialog's three fields, stored as typed: an expert may need an empty
// password or an address with a port.
struct ExpertSettings {
    std::string adminUser;
    std::string adminPassword;
    std::string host;
};
ExpertSettings expertSettingsOf(const AppState& state);
void applyExpertSettings(AppState& state, const ExpertSettings& settings);

// The computer's side of the Internet PVC over the interface dialog and the dial-up step.
class ComputerSetup final : public ComputerSide {
public:
    ComputerSetup(AppState& state, InterfaceChooser& chooser, const DialUpSeams& dialUp)
        : state_(state), chooser_(chooser), dialUp_(dialUp) {}
    ModemPort askModemPort() override;
    void prepareDialUp(const std::string& pppLogin) override;

private:
    AppState& state_;
    InterfaceChooser& chooser_;
    const DialUpSeams& dialUp_;
};

}  // namespace qirvel
