// The configure workflow: login check, WAN connection list, Internet PVC, optional IPTV.
#pragma once

#include <string>

namespace qirvel {

struct AppContext;
class InterfaceChooser;
class MainView;
class PageTable;
class ProgressHost;
class ProvisioningRun;
struct ProviderProfile;

// The main window's "Настройка Модема" frame as the workflow reads and writes it.
class ModemSetupView {
public:
    virtual ~ModemSetupView() = default;
    virtual std::string pppLogin() const = 0;     // fppplogin
    virtual std::string pppPassword() const = 0;  // fppppasswd
    virtual void setPppLogin(const std::string& text) = 0;
    virtual void setPppPassword(const std::string& text) = 0;
    virtual int modeIndex() const = 0;    // cMODE
    virtual bool iptvTicked() const = 0;  // setTV
};

// The guest pair, or a subscriber ("ppp…@kvt") or partner ("PRVK…@prvk") login; characters
// counted as characters, compared case-sensitively.
bool loginAccepted(const ProviderProfile& profile, const std::string& login, const std::string& password);

// Rows 0 to 20 naming one of the two IPTV connections, where the model's page names a
// connection; empty rows do not end the count.
int countIptvRows(const PageTable& wanTable, const std::string& model);

// Shows "TV_GRP"; only the 531BII takes the IPTV interface group.
void createIptvGroup(ProvisioningRun& run);

// The click of Command5.
void configureModem(AppContext& context, MainView& mainView, ModemSetupView& setupView, ProgressHost& progressHost,
                    InterfaceChooser& interfaceDialog);

}  // namespace qirvel
