// SPDX-License-Identifier: GPL-3.0-or-later
// PVC set-up and removal request sequences, and the computer side of the Internet PVC.
#include "modem/pvc.h"

#include "base/page_table.h"
#include "base/text.h"
#include "modem/model_traits.h"
#include "modem/provisioning_run.h"

namespace qirvel {

namespace {

std::string pvcNumbers(int16_t vpi, int16_t vci) { return std::to_string(vpi) + "_" + std::to_string(vci); }

// Every listed match is removed, even twice over, exactly as the page listed it.
void removeListedConnections(ProvisioningRun& run, const PageTable& wanTable, int16_t vpi, int16_t vci) {
    const std::string& model = run.model();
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

void sendBridgeSteps(ProvisioningRun& run, const std::string& bridgeName, bool ownRequests) {
    run.send("/ntwksum2.cgi?ntwkPrtcl=3&encapMode=0&serviceName=" + bridgeName);
    if (ownRequests) run.send("/enblbridge.cgi?ntwkPrtcl=3&encapMode=0&vlanId=-1&serviceName=" + bridgeName);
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

// A model with requests of its own names its router connection like a bridged one.
void sendOwnRouterSteps(ProvisioningRun& run, const std::string& bridgeName, const std::string& login,
                        const std::string& password) {
    run.send("/pppoe.cgi?ntwkPrtcl=0&encapMode=0&vlanId=-1&serviceName=" + bridgeName);
    run.send("/enblservice.cgi?pppUserName=" + login + "&pppPassword=" + password +
             "&enblOnDemand=0&pppTimeOut=0&useStaticIpAddress=0&pppLocalIpAddress=255.255.255.255&pppIpExtension=0"
             "&enblFirewall=1&enblNat=1&pppAuthMethod=0&pppServerName=lorva");
    run.send("/ntwksum2.cgi?enblIgmp=0&enblService=1&serviceName=" + bridgeName);
}

// The port group "USB" holds the Internet connection only while the computer is on USB.
void mapUsbPort(ProvisioningRun& run, ComputerSide& computer) {
    const ModemPort port = computer.askModemPort();
    run.processEvents();
    run.send(port == ModemPort::Usb ? "/portmapcfg.cmd?action=edit&groupName=USB&choiceBox=|nas_1_50|usb0|"
                                    : "/portmapcfg.cmd?action=edit&groupName=USB&choiceBox=|usb0|");
}

}  // namespace

std::string bridgedConnectionName(int16_t vpi, int16_t vci) { return "br_" + pvcNumbers(vpi, vci); }

std::string pppoeConnectionName(int16_t vpi, int16_t vci) { return "pppoe_" + pvcNumbers(vpi, vci); }

bool wanRowNames(const PageTable& wanTable, int row, std::string_view model, std::string_view name) {
    constexpr int kNameCellAfterPvc = 4;
    return wanTable.cell(0, row) == name || (traitsOf(model).connectionRows == ConnectionRows::PvcFirst &&
                                             wanTable.cell(kNameCellAfterPvc, row) == name);
}

void removePvc(ProvisioningRun& run, int16_t vpi, int16_t vci) {
    run.sendRepeatable("/wancfg.cmd?action=remove&rmLst=" + std::to_string(vpi) + "|" + std::to_string(vci) + "|1");
}

void setupPvc(ProvisioningRun& run, const PageTable& wanTable, const PvcOrder& order) {
    const int16_t vpi = order.vpi;
    const int16_t vci = order.vci;
    removeListedConnections(run, wanTable, vpi, vci);
    const bool ownRequests = traitsOf(run.model()).ownPvcRequests;
    const std::string login = percentEncode(order.login);
    const std::string password = percentEncode(order.password);
    run.send(atmPath(vpi, vci));
    if (order.mode == ConnectionMode::Bridge) {
        sendBridgeSteps(run, bridgedConnectionName(vpi, vci), ownRequests);
    } else if (ownRequests) {
        sendOwnRouterSteps(run, bridgedConnectionName(vpi, vci), login, password);
    } else {
        sendRouterSteps(run, pppoeConnectionName(vpi, vci), login, password);
    }
    run.send("/wancfg.cmd?action=add");
}

void addPvc(ProvisioningRun& run, const PageTable& wanTable, ComputerSide& computer, const PvcOrder& order) {
    run.showStatus("PVC " + std::to_string(order.vpi) + "/" + std::to_string(order.vci));
    setupPvc(run, wanTable, order);
    if (order.vci != kInternetVci) return;
    run.processEvents();
    if (traitsOf(run.model()).choosesPort) mapUsbPort(run, computer);
    if (order.mode == ConnectionMode::Bridge) {
        run.setStatus("Создание RAS");
        computer.prepareDialUp(order.login);
    }
}

}  // namespace qirvel
