// PVC set-up and removal request sequences, and the computer side of the Internet PVC.
#include "modem/pvc.h"

#include "base/app_context.h"
#include "base/text.h"
#include "dialup/network_folder.h"
#include "dialup/ras_entry.h"
#include "modem/page_table.h"
#include "modem/provisioning_run.h"

namespace qirvel {

namespace {

// The 831CII takes a bridge and a router PVC through requests and service names of its own.
constexpr const char* kOddModel = "ZXDSL 831CII";
constexpr const char* kUsbPortModel = "ZXDSL 831AII";
constexpr int16_t kUsbInterface = 0;

std::string pvcNumbers(int16_t vpi, int16_t vci) { return std::to_string(vpi) + "_" + std::to_string(vci); }

// Every listed match is removed, even twice over, exactly as the page listed it.
void removeListedConnections(ProvisioningRun& run, int16_t vpi, int16_t vci) {
    const PageTable& wanTable = run.context().tables.wanTable;
    const std::string& model = run.context().state.device;
    const std::string bridged = bridgedConnectionName(vpi, vci);
    const std::string pppoe = pppoeConnectionName(vpi, vci);
    for (int row = 0; row < PageTable::kSize && !wanTable.cell(0, row).empty(); ++row) {
        if (wanRowNames(wanTable, row, model, bridged) || wanRowNames(wanTable, row, model, pppoe))
            removePvc(run, vpi, vci);
    }
}

std::string atmPath(int16_t vpi, int16_t vci) {
    return "/ntwkprtcl.cgi?atmVpi=" + std::to_string(vpi) + "&atmVci=" + std::to_string(vci) +
           "&atmServiceCategory=UBR&atmPeakCellRate=0&atmSustainedCellRate=0&atmMaxBurstSize=0&quickSetup=0";
}

void sendBridgeSteps(ProvisioningRun& run, const std::string& bridgeName, bool oddModel) {
    run.send("/ntwksum2.cgi?ntwkPrtcl=3&encapMode=0&serviceName=" + bridgeName);
    if (oddModel) run.send("/enblbridge.cgi?ntwkPrtcl=3&encapMode=0&vlanId=-1&serviceName=" + bridgeName);
}

void sendRouterSteps(ProvisioningRun& run, const std::string& pppoeName, const std::string& login,
                     const std::string& password) {
    run.send("/unnumppp.cgi?ntwkPrtcl=0&encapMode=0&serviceName=" + pppoeName);
    run.send(
        "/pppoe.cgi?useStaticIpAddress=0&wanIpAddress=0.0.0.0&pppLocalIpAddress=0.0.0.0&wanSubnetMask=255.255.255.255"
        "&enblNat=1&enblUPnP=1&pppIpExtension=0&pppmtu=1492");
    run.send("/ntwksum2.cgi?pppUserName=" + login + "&pppPassword=" + password +
             "&pppTimeOut=0&enblOnDemand=0&enblAuto=1&enblFirewall=1&enblService=1&serviceName=" + pppoeName);
}

// The 831CII names its router connection like a bridged one.
void sendOddModelRouterSteps(ProvisioningRun& run, const std::string& bridgeName, const std::string& login,
                             const std::string& password) {
    run.send("/pppoe.cgi?ntwkPrtcl=0&encapMode=0&vlanId=-1&serviceName=" + bridgeName);
    run.send("/enblservice.cgi?pppUserName=" + login + "&pppPassword=" + password +
             "&enblOnDemand=0&pppTimeOut=0&useStaticIpAddress=0&pppLocalIpAddress=255.255.255.255&pppIpExtension=0"
             "&enblFirewall=1&enblNat=1&pppAuthMethod=0&pppServerName=lorva");
    run.send("/ntwksum2.cgi?enblIgmp=0&enblService=1&serviceName=" + bridgeName);
}

// The port group "USB" holds the Internet connection only while the computer is on USB.
void mapUsbPort(ProvisioningRun& run, InterfaceChooser& interfaceDialog) {
    AppContext& context = run.context();
    interfaceDialog.chooseInterface();
    context.toolkit.processEvents();
    run.send(context.state.ifcfg == kUsbInterface
                 ? "/portmapcfg.cmd?action=edit&groupName=USB&choiceBox=|nas_1_50|usb0|"
                 : "/portmapcfg.cmd?action=edit&groupName=USB&choiceBox=|usb0|");
}

// Typing the name selects the new entry, but only in the folder: typed into whatever window
// has the focus, it would land in some other program, or in one of our own boxes.
void prepareDialUp(ProvisioningRun& run) {
    AppContext& context = run.context();
    run.setStatus("Создание RAS");
    createRasEntry(context.ras);
    if (!openNetworkConnections(context)) return;
    if (const auto folder = waitForNetworkFolder(context)) context.windows.typeInto(*folder, kRasEntryName);
}

}  // namespace

std::string bridgedConnectionName(int16_t vpi, int16_t vci) { return "br_" + pvcNumbers(vpi, vci); }

std::string pppoeConnectionName(int16_t vpi, int16_t vci) { return "pppoe_" + pvcNumbers(vpi, vci); }

bool wanRowNames(const PageTable& wanTable, int row, std::string_view model, std::string_view name) {
    constexpr int kOddModelNameCell = 4;
    return wanTable.cell(0, row) == name || (model == kOddModel && wanTable.cell(kOddModelNameCell, row) == name);
}

void removePvc(ProvisioningRun& run, int16_t vpi, int16_t vci) {
    run.send("/wancfg.cmd?action=remove&rmLst=" + std::to_string(vpi) + "|" + std::to_string(vci) + "|1");
}

void setupPvc(ProvisioningRun& run, int16_t vpi, int16_t vci, int32_t mode, const std::string& ppplogin,
              const std::string& ppppasswd) {
    removeListedConnections(run, vpi, vci);
    const bool oddModel = run.context().state.device == kOddModel;
    const std::string login = percentEncode(ppplogin);
    const std::string password = percentEncode(ppppasswd);
    run.send(atmPath(vpi, vci));
    if (mode == kBridgeMode) {
        sendBridgeSteps(run, bridgedConnectionName(vpi, vci), oddModel);
    } else if (mode == kRouterMode) {
        if (oddModel)
            sendOddModelRouterSteps(run, bridgedConnectionName(vpi, vci), login, password);
        else
            sendRouterSteps(run, pppoeConnectionName(vpi, vci), login, password);
    }
    run.send("/wancfg.cmd?action=add");
}

void addPvc(ProvisioningRun& run, InterfaceChooser& interfaceDialog, int16_t vpi, int16_t vci, int32_t mode,
             const std::string& ppplogin, const std::string& ppppasswd) {
    run.showStatus("PVC " + std::to_string(vpi) + "/" + std::to_string(vci));
    setupPvc(run, vpi, vci, mode, ppplogin, ppppasswd);
    if (vci != kInternetVci) return;
    run.context().toolkit.processEvents();
    if (run.context().state.device == kUsbPortModel) mapUsbPort(run, interfaceDialog);
    if (mode == kBridgeMode) prepareDialUp(run);
}

}  // namespace qirvel
