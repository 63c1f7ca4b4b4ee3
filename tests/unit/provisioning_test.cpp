// SPDX-License-Identifier: GPL-3.0-or-later
// Provisioning: PVC request sequences, the configure workflow, the Wi-Fi key, port forwarding.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/operation_guard.h"
#include "base/views.h"
#include "fakes.h"
#include "modem/configure.h"
#include "modem/modem_choice.h"
#include "modem/modem_failure.h"
#include "modem/port_forward.h"
#include "modem/provisioning_run.h"
#include "modem/pvc.h"
#include "modem/wifi.h"

namespace qirvel::testing {
namespace {

using Paths = std::vector<std::string>;
using Events = std::vector<std::string>;

const std::string kWanView = "/wancfg.cmd?action=view";
const std::string kAdd = "/wancfg.cmd?action=add";
const std::string kPortMapUsb = "/portmapcfg.cmd?action=edit&groupName=USB&choiceBox=|nas_1_50|usb0|";
const std::string kPortMapEthernet = "/portmapcfg.cmd?action=edit&groupName=USB&choiceBox=|usb0|";
const std::string kGroup =
    "/groupconfg.cgi?ChoiceLocalBox=nas_1_91|nas_1_92|eth0.3|&Prio=3&Igmp=1&webgroupName=TV_GRP&ChangNo=0&Action1=1"
    "&Mgt=0";
const std::string kWrongLoginText =
    "Вы ввели неверный логин. Для гостевого доступа используейте логин 'guest@kvt' и пароль 'pqz'.\r\n"
    "Ваш логин должен начинаться на 'ppp' или 'PRVK' и заканчиваться на '@kvt' или '@prvk'.";
const std::string kModemNotFound =
    "По указанному адресу модем не найден или не настроены параметры TCP/IP (см. Инструкцию по подключению)";
const std::string kWrongAdminPassword =
    "Указан неверный пароль доступа в настройки модема. Щелкните по значку ЗТЕ справа чтобы изменить этот пароль!";

// Answers every path it was not told about with unscriptedStatus (0: no answer at all).
class ModemDouble : public FakeTransport {
public:
    HttpAnswer send(const HttpCall& call) override {
        HttpAnswer answer = FakeTransport::send(call);
        if (answer.answered || silent.count(call.path) != 0 || unscriptedStatus == 0) return answer;
        return HttpAnswer{"<html>ok</html>", true, unscriptedStatus};
    }
    int unscriptedStatus = 200;
    std::set<std::string> silent;
};

class JournalToolkit : public ScriptedToolkit {
public:
    explicit JournalToolkit(Events& events) : events_(events) {
        onProcessEvents = [this] { events_.push_back("events"); };
    }
    MsgAnswer messageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) override {
        events_.push_back("box " + text);
        return ScriptedToolkit::messageBox(text, title, icon, buttons);
    }

private:
    Events& events_;
};

class JournalRas : public FakeRasApi {
public:
    explicit JournalRas(Events& events) : events_(events) {}
    int32_t setEntryProperties(const std::string& name, const std::vector<uint8_t>& image, uint32_t size) override {
        events_.push_back("ras " + name);
        return FakeRasApi::setEntryProperties(name, image, size);
    }

private:
    Events& events_;
};

// The folder's opening and the entry shown in it, in the journal.
class JournalFolder : public FakeConnectionsFolder {
public:
    explicit JournalFolder(Events& events) : events_(events) {}
    bool open(const FolderRequest& request) override {
        events_.push_back("open folder at " + (request.connectionUuid.empty() ? "list" : request.connectionUuid));
        return FakeConnectionsFolder::open(request);
    }
    bool showEntry(WindowId window) override {
        events_.push_back("show entry");
        return FakeConnectionsFolder::showEntry(window);
    }

private:
    Events& events_;
};

class FakeProgress : public ProgressHost, public ProgressView {
public:
    explicit FakeProgress(Events& events) : events_(events) {}
    ProgressView& open(bool visible) override {
        events_.push_back(visible ? "open shown" : "open hidden");
        isOpen = true;
        return *this;
    }
    void close() override {
        events_.push_back("close");
        isOpen = false;
    }
    void setStatus(const std::string& text) override {
        events_.push_back("spvc " + text);
        statuses.push_back(text);
    }
    bool isOpen = false;
    std::vector<std::string> statuses;

private:
    Events& events_;
};

class FakeInterfaceDialog : public InterfaceChooser {
public:
    explicit FakeInterfaceDialog(Events& events) : events_(events) {}
    ModemPort chooseInterface(ModemPort) override {
        events_.push_back("dialog");
        return choice;
    }
    ModemPort choice = ModemPort::Usb;

private:
    Events& events_;
};

class FakeSetupView : public ModemSetupView {
public:
    std::string pppLogin() const override { return login; }
    std::string pppPassword() const override { return password; }
    void setPppLogin(const std::string& text) override { login = text; }
    void setPppPassword(const std::string& text) override { password = text; }
    ConnectionMode mode() const override { return connectionMode; }
    bool iptvTicked() const override { return iptv; }

    std::string login = "ppp1234567@kvt";
    std::string password = "secret";
    ConnectionMode connectionMode = ConnectionMode::Bridge;
    bool iptv = false;
};

// Everything a provisioning run touches, writing one journal so that the order across
// requests, boxes, windows and the computer side shows.
class ProvisioningTest : public ::testing::Test {
protected:
    ProvisioningTest() {
        http.onSend = [this](const HttpCall& call) { events.push_back("GET " + call.path); };
        networkManager.onPut = [this](const PppoeConnection& connection) {
            events.push_back("nm " + connection.name + " " + connection.userName);
        };
        base.state.model = "ZXDSL 531BII";
    }

    void setWanRows(const std::vector<std::string>& names) {
        for (std::size_t row = 0; row < names.size(); ++row)
            base.tables.wanTable.setCell(0, static_cast<int>(row), names[row]);
    }
    void addPVC(int16_t vci, ConnectionMode mode, const std::string& login = "", const std::string& password = "") {
        addPvc(run, base.tables.wanTable, computer, {1, vci, mode, login, password});
    }
    void configure() {
        configureModem(link(), toolkit, base.profile, base.tables.wanTable, {mainView, setupView, progress}, computer);
    }
    ModemLink link() { return ModemLink(base.state, http); }

    Events events;
    TestContext base;
    ModemDouble http;
    JournalToolkit toolkit{events};
    JournalFolder folder{events};
    JournalRas ras{events};
    FakeNetworkManager networkManager;
    DialUpNotices notices;
    FakeProgress progress{events};
    FakeInterfaceDialog dialog{events};
    FakeMainView mainView;
    FakeSetupView setupView;
    DialUpSeams dialUp{ras,
                       networkManager,
                       folder,
                       toolkit,
                       base.clock,
                       std::chrono::milliseconds(base.profile.folderWaitLimitMs),
                       notices};
    ComputerSetup computer{base.state, dialog, dialUp};
    ProvisioningRun run{link(), toolkit, progress};
};

constexpr ConnectionMode kBridge = ConnectionMode::Bridge;
constexpr ConnectionMode kRouter = ConnectionMode::Router;

// ---- PVC sequences ----------------------------------------------------------------------

// The set-up requests of one PVC as the modem takes them, VCI standing for the circuit's
// number and LOGIN and PASSWORD for the typed values as they go out.
const Paths kBridgeSteps{
    "/ntwkprtcl.cgi?atmVpi=1&atmVci=VCI&atmServiceCategory=UBR&atmPeakCellRate=0&atmSustainedCellRate=0"
    "&atmMaxBurstSize=0&quickSetup=0",
    "/ntwksum2.cgi?ntwkPrtcl=3&encapMode=0&serviceName=br_1_VCI", "/wancfg.cmd?action=add"};
const Paths kOwnBridgeSteps{
    "/ntwkprtcl.cgi?atmVpi=1&atmVci=VCI&atmServiceCategory=UBR&atmPeakCellRate=0&atmSustainedCellRate=0"
    "&atmMaxBurstSize=0&quickSetup=0",
    "/ntwksum2.cgi?ntwkPrtcl=3&encapMode=0&serviceName=br_1_VCI",
    "/enblbridge.cgi?ntwkPrtcl=3&encapMode=0&vlanId=-1&serviceName=br_1_VCI", "/wancfg.cmd?action=add"};
const Paths kRouterSteps{
    "/ntwkprtcl.cgi?atmVpi=1&atmVci=VCI&atmServiceCategory=UBR&atmPeakCellRate=0&atmSustainedCellRate=0"
    "&atmMaxBurstSize=0&quickSetup=0",
    "/unnumppp.cgi?ntwkPrtcl=0&encapMode=0&serviceName=pppoe_1_VCI",
    "/pppoe.cgi?useStaticIpAddress=0&wanIpAddress=0.0.0.0&pppLocalIpAddress=0.0.0.0&wanSubnetMask=255.255.255.255"
    "&enblNat=1&enblUPnP=1&pppIpExtension=0&pppmtu=1492",
    "/ntwksum2.cgi?pppUserName=LOGIN&pppPassword=PASSWORD&pppTimeOut=0&enblOnDemand=0&enblAuto=1&enblFirewall=1"
    "&enblService=1&serviceName=pppoe_1_VCI",
    "/wancfg.cmd?action=add"};
const Paths kOwnRouterSteps{
    "/ntwkprtcl.cgi?atmVpi=1&atmVci=VCI&atmServiceCategory=UBR&atmPeakCellRate=0&atmSustainedCellRate=0"
    "&atmMaxBurstSize=0&quickSetup=0",
    "/pppoe.cgi?ntwkPrtcl=0&encapMode=0&vlanId=-1&serviceName=br_1_VCI",
    "/enblservice.cgi?pppUserName=LOGIN&pppPassword=PASSWORD&enblOnDemand=0&pppTimeOut=0&useStaticIpAddress=0"
    "&pppLocalIpAddress=255.255.255.255&pppIpExtension=0&enblFirewall=1&enblNat=1&pppAuthMethod=0"
    "&pppServerName=lorva",
    "/ntwksum2.cgi?enblIgmp=0&enblService=1&serviceName=br_1_VCI", "/wancfg.cmd?action=add"};

// Which sequences each model gets, and whether its Internet PVC maps the USB port.
struct ModelSequences {
    const char* model;
    const Paths* bridge;
    const Paths* router;
    bool mapsUsbPort;
};

const ModelSequences kModelSequences[] = {
    {"ZXDSL 531BII", &kBridgeSteps, &kRouterSteps, false},       {"ZXDSL 831AII", &kBridgeSteps, &kRouterSteps, true},
    {"ZXDSL 831CII", &kOwnBridgeSteps, &kOwnRouterSteps, false}, {"ZXDSL 831", &kBridgeSteps, &kRouterSteps, false},
    {"ZXDSL 831C", &kBridgeSteps, &kRouterSteps, false},         {"", &kBridgeSteps, &kRouterSteps, false},
};

void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

Paths filledIn(const Paths& steps, int vci, const std::string& login, const std::string& password) {
    Paths paths = steps;
    for (std::string& path : paths) {
        replaceAll(path, "VCI", std::to_string(vci));
        replaceAll(path, "LOGIN", login);
        replaceAll(path, "PASSWORD", password);
    }
    return paths;
}

Paths pvcPaths(const std::string& model, ConnectionMode mode, int vci, const std::string& login = "",
               const std::string& password = "") {
    const auto sequences = std::find_if(std::begin(kModelSequences), std::end(kModelSequences),
                                        [&](const ModelSequences& entry) { return entry.model == model; });
    Paths paths = filledIn(mode == kBridge ? *sequences->bridge : *sequences->router, vci, login, password);
    if (vci == 50 && sequences->mapsUsbPort) paths.push_back(kPortMapUsb);
    return paths;
}

const char* const kModels[] = {"ZXDSL 531BII", "ZXDSL 831AII", "ZXDSL 831CII", "ZXDSL 831", "ZXDSL 831C"};

class PvcSequence : public ProvisioningTest,
                    public ::testing::WithParamInterface<std::tuple<const char*, ConnectionMode, int>> {};

TEST_P(PvcSequence, FollowsModeModelAndVci) {
    const auto [model, mode, vci] = GetParam();
    base.state.model = model;
    addPVC(static_cast<int16_t>(vci), mode, "ppp1@kvt", "pw");
    EXPECT_EQ(http.paths(), pvcPaths(model, mode, vci, "ppp1@kvt", "pw"));
    for (const auto& call : http.calls) EXPECT_EQ(call.readLimit, 1) << call.path;
    EXPECT_EQ(progress.statuses.front(), "PVC 1/" + std::to_string(vci));
    const bool internet = vci == 50;
    const bool dialUp = internet && mode == kBridge;
    EXPECT_EQ(std::count(events.begin(), events.end(), "dialog"),
              internet && std::string(model) == "ZXDSL 831AII" ? 1 : 0);
    EXPECT_EQ(networkManager.puts.size(), dialUp ? 1u : 0u);
    EXPECT_TRUE(ras.writes.empty());
    EXPECT_EQ(folder.opened.size(), dialUp ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(AllCases, PvcSequence,
                         ::testing::Combine(::testing::ValuesIn(kModels), ::testing::Values(kBridge, kRouter),
                                            ::testing::Values(50, 91, 92)),
                         [](const auto& info) {
                             std::string model = std::get<0>(info.param);
                             model.erase(0, 6);
                             return model + (std::get<1>(info.param) == kBridge ? "_bridge" : "_router") + "_vci" +
                                    std::to_string(std::get<2>(info.param));
                         });

struct LiteralCase {
    const char* name;
    const char* model;
    ConnectionMode mode;
    int vci;
    Paths paths;
};

class PvcLiteral : public ProvisioningTest, public ::testing::WithParamInterface<LiteralCase> {};

TEST_P(PvcLiteral, SendsExactly) {
    base.state.model = GetParam().model;
    addPVC(static_cast<int16_t>(GetParam().vci), GetParam().mode, "ppp 1&2#%@kvt", "p&ss word");
    EXPECT_EQ(http.paths(), GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(
    Written, PvcLiteral,
    ::testing::Values(
        LiteralCase{"Bridge531",
                    "ZXDSL 531BII",
                    kBridge,
                    50,
                    {"/ntwkprtcl.cgi?atmVpi=1&atmVci=50&atmServiceCategory=UBR&atmPeakCellRate=0&"
                     "atmSustainedCellRate=0&atmMaxBurstSize=0&quickSetup=0",
                     "/ntwksum2.cgi?ntwkPrtcl=3&encapMode=0&serviceName=br_1_50", "/wancfg.cmd?action=add"}},
        LiteralCase{"Router831WithTypedValuesEncoded",
                    "ZXDSL 831",
                    kRouter,
                    50,
                    {"/ntwkprtcl.cgi?atmVpi=1&atmVci=50&atmServiceCategory=UBR&atmPeakCellRate=0&"
                     "atmSustainedCellRate=0&atmMaxBurstSize=0&quickSetup=0",
                     "/unnumppp.cgi?ntwkPrtcl=0&encapMode=0&serviceName=pppoe_1_50",
                     "/pppoe.cgi?useStaticIpAddress=0&wanIpAddress=0.0.0.0&pppLocalIpAddress=0.0.0.0&"
                     "wanSubnetMask=255.255.255.255&enblNat=1&enblUPnP=1&pppIpExtension=0&pppmtu=1492",
                     "/ntwksum2.cgi?pppUserName=ppp%201%262%23%25@kvt&pppPassword=p%26ss%20word&pppTimeOut=0&"
                     "enblOnDemand=0&enblAuto=1&enblFirewall=1&enblService=1&serviceName=pppoe_1_50",
                     "/wancfg.cmd?action=add"}},
        LiteralCase{"Router831CIINamesItBridged",
                    "ZXDSL 831CII",
                    kRouter,
                    91,
                    {"/ntwkprtcl.cgi?atmVpi=1&atmVci=91&atmServiceCategory=UBR&atmPeakCellRate=0&"
                     "atmSustainedCellRate=0&atmMaxBurstSize=0&quickSetup=0",
                     "/pppoe.cgi?ntwkPrtcl=0&encapMode=0&vlanId=-1&serviceName=br_1_91",
                     "/enblservice.cgi?pppUserName=ppp%201%262%23%25@kvt&pppPassword=p%26ss%20word&enblOnDemand=0&"
                     "pppTimeOut=0&useStaticIpAddress=0&pppLocalIpAddress=255.255.255.255&pppIpExtension=0&"
                     "enblFirewall=1&enblNat=1&pppAuthMethod=0&pppServerName=lorva",
                     "/ntwksum2.cgi?enblIgmp=0&enblService=1&serviceName=br_1_91", "/wancfg.cmd?action=add"}},
        LiteralCase{
            "Bridge831CII",
            "ZXDSL 831CII",
            kBridge,
            92,
            {"/ntwkprtcl.cgi?atmVpi=1&atmVci=92&atmServiceCategory=UBR&atmPeakCellRate=0&"
             "atmSustainedCellRate=0&atmMaxBurstSize=0&quickSetup=0",
             "/ntwksum2.cgi?ntwkPrtcl=3&encapMode=0&serviceName=br_1_92",
             "/enblbridge.cgi?ntwkPrtcl=3&encapMode=0&vlanId=-1&serviceName=br_1_92", "/wancfg.cmd?action=add"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- removal pass -------------------------------------------------------------------------

struct RemovalCase {
    const char* name;
    std::vector<std::string> rows;
    int removals;
};

class Removal : public ProvisioningTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(Removal, RemovesListedConnectionsFirst) {
    setWanRows(GetParam().rows);
    addPVC(50, kBridge);
    Paths expected(static_cast<std::size_t>(GetParam().removals), "/wancfg.cmd?action=remove&rmLst=1|50|1");
    const Paths sequence = pvcPaths("ZXDSL 531BII", kBridge, 50);
    expected.insert(expected.end(), sequence.begin(), sequence.end());
    EXPECT_EQ(http.paths(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    WanTables, Removal,
    ::testing::Values(RemovalCase{"BridgedAndPppoe", {"Название", "br_1_50", "pppoe_1_50"}, 2},
                      RemovalCase{"AfterEmptyRowNotFound", {"Название", "pppoe_1_91", "", "br_1_50"}, 0},
                      RemovalCase{"AllRowsFilledStopsAtRow20", std::vector<std::string>(21, "br_1_50"), 21},
                      RemovalCase{"ExactNamesOnly", {"Название", "br_1_500", "BR_1_50", "pppoe_1_5", "br_1_91"}, 0},
                      RemovalCase{"EmptyTable", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A WAN page row as cell 0 and cell 4: the 831CII lists the PVC first and the name in cell 4.
using WanRow = std::pair<std::string, std::string>;

void setWanCells(PageTable& table, const std::vector<WanRow>& rows) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        table.setCell(0, static_cast<int>(row), rows[row].first);
        table.setCell(4, static_cast<int>(row), rows[row].second);
    }
}

struct ModelRemovalCase {
    const char* name;
    const char* model;
    std::vector<WanRow> rows;
    int removals;
};

class ModelRemoval : public ProvisioningTest, public ::testing::WithParamInterface<ModelRemovalCase> {};

TEST_P(ModelRemoval, FindsTheNameInTheModelsCells) {
    base.state.model = GetParam().model;
    setWanCells(base.tables.wanTable, GetParam().rows);
    addPVC(91, kBridge);
    Paths expected(static_cast<std::size_t>(GetParam().removals), "/wancfg.cmd?action=remove&rmLst=1|91|1");
    const Paths sequence = pvcPaths(GetParam().model, kBridge, 91);
    expected.insert(expected.end(), sequence.begin(), sequence.end());
    EXPECT_EQ(http.paths(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    WanTables, ModelRemoval,
    ::testing::Values(
        ModelRemovalCase{"The831CIINameInCell4", "ZXDSL 831CII", {{"VPI/VCI", "Service"}, {"1/91", "br_1_91"}}, 1},
        ModelRemovalCase{"The831CIIPppoeNameInCell4",
                         "ZXDSL 831CII",
                         {{"VPI/VCI", "Service"}, {"1/50", "br_1_50"}, {"1/91", "pppoe_1_91"}},
                         1},
        ModelRemovalCase{"The831CIINameInCell0", "ZXDSL 831CII", {{"VPI/VCI", "Service"}, {"br_1_91", ""}}, 1},
        ModelRemovalCase{"The831CIIStopsAtAnEmptyCell0",
                         "ZXDSL 831CII",
                         {{"VPI/VCI", "Service"}, {"", "br_1_91"}, {"1/91", "br_1_91"}},
                         0},
        ModelRemovalCase{"OtherModelsLookAtCell0Only", "ZXDSL 531BII", {{"Service", ""}, {"1/91", "br_1_91"}}, 0},
        ModelRemovalCase{"The831LooksAtCell0Only", "ZXDSL 831", {{"Service", ""}, {"1/91", "br_1_91"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProvisioningTest, RemovalOfIptvPvcNamesItsOwnNumbers) {
    setWanRows({"Название", "br_1_50", "br_1_92"});
    addPVC(92, kBridge);
    EXPECT_EQ(http.paths().front(), "/wancfg.cmd?action=remove&rmLst=1|92|1");
    EXPECT_EQ(http.paths().size(), 4u);
}

// ---- Internet PVC: USB port group and dial-up ------------------------------------------------

TEST_F(ProvisioningTest, Bridge831AIIRunsSequenceDialogPortMapThenDialUp) {
    base.state.model = "ZXDSL 831AII";
    dialog.choice = ModemPort::Ethernet;
    addPVC(50, kBridge, "ppp1@kvt");
    const Paths bridge = pvcPaths("ZXDSL 531BII", kBridge, 50);
    EXPECT_EQ(events,
              (Events{"spvc PVC 1/50", "events", "GET " + bridge[0], "GET " + bridge[1], "GET " + bridge[2], "events",
                      "dialog", "events", "GET " + kPortMapEthernet, "spvc Создание RAS", "nm ЛОРВА-ZTE ppp1@kvt",
                      "open folder at " + std::string(kFakeConnectionUuid), "show entry"}));
}

TEST_F(ProvisioningTest, Router831AIIMapsUsbPortWithoutDialUp) {
    base.state.model = "ZXDSL 831AII";
    dialog.choice = ModemPort::Usb;
    addPVC(50, kRouter, "ppp1@kvt", "x");
    Paths expected = pvcPaths("ZXDSL 531BII", kRouter, 50, "ppp1@kvt", "x");
    expected.push_back(kPortMapUsb);
    EXPECT_EQ(http.paths(), expected);
    EXPECT_TRUE(ras.writes.empty());
    EXPECT_TRUE(networkManager.puts.empty());
    EXPECT_TRUE(folder.opened.empty());
    EXPECT_EQ(events.back(), "GET " + kPortMapUsb);
}

TEST_F(ProvisioningTest, TheEntryIsShownOnceTheFolderAppears) {
    folder.looksBeforeEnd = 7;
    addPVC(50, kBridge, "ppp1@kvt");
    ASSERT_EQ(networkManager.puts.size(), 1u);
    EXPECT_EQ(networkManager.puts[0].name, "ЛОРВА-ZTE");
    EXPECT_EQ(folder.entriesShown, std::vector<WindowId>{FakeConnectionsFolder::kWindow});
    EXPECT_GT(base.clock.slept.count(), 0);
    EXPECT_LT(base.clock.slept, std::chrono::milliseconds(base.profile.folderWaitLimitMs));
}

// Without a way to see the folder, waiting 15 s would only hold the user up: the entry is
// still kept and the folder opened, in that order, and the entry is shown nowhere.
TEST_F(ProvisioningTest, NoWaitAndNothingShownWhereNoWindowWillBeFound) {
    folder.end = FolderWindow::State::Unseeable;
    addPVC(50, kBridge, "ppp1@kvt");
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(Events(events.end() - 3, events.end()), (Events{"spvc Создание RAS", "nm ЛОРВА-ZTE ppp1@kvt",
                                                              "open folder at " + std::string(kFakeConnectionUuid)}));
    EXPECT_EQ(base.clock.slept.count(), 0);
    EXPECT_EQ(folder.looks, 1);
    EXPECT_TRUE(folder.entriesShown.empty());
}

TEST_F(ProvisioningTest, NothingShownWhenTheFolderNeverAppears) {
    folder.end = FolderWindow::State::NotYet;
    addPVC(50, kBridge, "ppp1@kvt");
    EXPECT_TRUE(folder.entriesShown.empty());
    // It slept through the limit instead of spinning, and then went on.
    EXPECT_EQ(base.clock.slept, std::chrono::milliseconds(base.profile.folderWaitLimitMs));
    EXPECT_LT(toolkit.processEventsCount, 400);
}

TEST_F(ProvisioningTest, NoWaitWhenTheFolderCouldNotBeStarted) {
    folder.starts = false;
    addPVC(50, kBridge, "ppp1@kvt");
    EXPECT_EQ(networkManager.puts.size(), 1u);
    EXPECT_EQ(base.clock.slept.count(), 0);
    EXPECT_EQ(folder.looks, 0);
    EXPECT_TRUE(folder.entriesShown.empty());
}

// ---- login check ----------------------------------------------------------------------------

struct LoginCase {
    const char* name;
    const char* login;
    const char* password;
    bool accepted;
};

class Login : public ::testing::TestWithParam<LoginCase> {};

TEST_P(Login, Check) {
    const ProviderProfile profile;
    EXPECT_EQ(loginAccepted(profile, GetParam().login, GetParam().password), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Logins, Login,
                         ::testing::Values(LoginCase{"Guest", "guest@kvt", "pqz", true},
                                           LoginCase{"GuestOtherPassword", "guest@kvt", "pqZ", false},
                                           LoginCase{"GuestEmptyPassword", "guest@kvt", "", false},
                                           LoginCase{"Subscriber", "ppp1234567@kvt", "x", true},
                                           LoginCase{"SubscriberEmptyPassword", "ppp1234567@kvt", "", true},
                                           LoginCase{"Partner", "PRVK1234@prvk", "", true},
                                           LoginCase{"ShortestSubscriber", "ppp@kvt", "", true},
                                           LoginCase{"ShortestPartner", "PRVK@prvk", "", true},
                                           LoginCase{"UpperCasePrefix", "PPP1234567@kvt", "x", false},
                                           LoginCase{"LowerCasePartner", "prvk1234@prvk", "x", false},
                                           LoginCase{"SubscriberPrefixPartnerSuffix", "ppp1234567@prvk", "x", false},
                                           LoginCase{"PartnerPrefixSubscriberSuffix", "PRVK1234@kvt", "x", false},
                                           LoginCase{"OverlappingIsTooShort", "pp@kvt", "x", false},
                                           LoginCase{"Empty", "", "", false},
                                           LoginCase{"CyrillicMiddleCountsAsCharacters", "pppЛОРВА@kvt", "", true},
                                           LoginCase{"CyrillicLookalikePrefix", "рpp1@kvt", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProvisioningTest, RefusedLoginShowsBoxAndSendsNothing) {
    setupView.login = "  PPP1234567@kvt ";
    setupView.password = " pw  ";
    setupView.connectionMode = kRouter;
    configure();
    EXPECT_EQ(setupView.login, "PPP1234567@kvt");
    EXPECT_EQ(setupView.password, "pw");
    EXPECT_EQ(toolkit.boxes, (std::vector<ShownBox>{{kWrongLoginText, "Ошибка", MsgIcon::Error, MsgButtons::Ok}}));
    EXPECT_TRUE(http.calls.empty());
    EXPECT_EQ(std::count(events.begin(), events.end(), "open shown"), 0);
}

// The bridge's boxes cannot be typed in and it sends no login: whatever they hold, it provisions.
TEST_F(ProvisioningTest, BridgeIsProvisionedWithoutALoginCheck) {
    for (const char* login : {"", "  PPP1234567@kvt ", "guest@kvt"}) {
        SCOPED_TRACE(login);
        http.calls.clear();
        toolkit.boxes.clear();
        setupView.login = login;
        setupView.password = "";
        http.answer(kWanView, "<table><tr><td>Service</td></tr></table>");
        configure();
        for (const auto& box : toolkit.boxes) EXPECT_NE(box.text, kWrongLoginText);
        Paths expected{kWanView};
        const Paths bridge = pvcPaths("ZXDSL 531BII", kBridge, 50);
        expected.insert(expected.end(), bridge.begin(), bridge.end());
        expected.push_back(kWanView);
        EXPECT_EQ(http.paths(), expected);
    }
}

TEST_F(ProvisioningTest, TrimmedLoginIsAcceptedWrittenBackAndSent) {
    setupView.login = " ppp1234567@kvt  ";
    setupView.password = "  pass word ";
    setupView.connectionMode = kRouter;
    http.answer(kWanView, "<table><tr><td>Service</td></tr></table>");
    configure();
    EXPECT_EQ(setupView.login, "ppp1234567@kvt");
    EXPECT_EQ(setupView.password, "pass word");
    EXPECT_TRUE(toolkit.boxes.empty());
    const Paths paths = http.paths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), filledIn(kRouterSteps, 50, "ppp1234567@kvt", "pass%20word")[3]),
              paths.end());
}

// ---- configure workflow ---------------------------------------------------------------------

std::string wanPage(const std::vector<std::string>& names) {
    std::string page = "<html><table>\n<tr><td>Service</td><td>VPI/VCI</td></tr>\n";
    for (const auto& name : names) page += "<tr><td>" + name + "</td><td>1/x</td></tr>\n";
    return page + "</table></html>\n";
}

struct IptvCase {
    const char* name;
    const char* model;
    std::vector<std::string> rows;  // after the header row
    bool ticked;
    Paths provisioning;  // between the WAN read and the report's read
};

Paths concat(std::initializer_list<Paths> parts) {
    Paths all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Paths kRemove92{"/wancfg.cmd?action=remove&rmLst=1|92|1"};
const std::string kRemove50 = "/wancfg.cmd?action=remove&rmLst=1|50|1";

class Configure : public ProvisioningTest, public ::testing::WithParamInterface<IptvCase> {};

TEST_P(Configure, ProvisionsThenNoticeAndReport) {
    base.state.model = GetParam().model;
    setupView.iptv = GetParam().ticked;
    http.answer(kWanView, wanPage(GetParam().rows));
    configure();
    Paths expected{kWanView};
    expected.insert(expected.end(), GetParam().provisioning.begin(), GetParam().provisioning.end());
    expected.push_back(kWanView);
    EXPECT_EQ(http.paths(), expected);
    EXPECT_EQ(mainView.notices, std::vector<bool>{true});
    EXPECT_NE(mainView.info.find("Интернет соединения"), std::string::npos);
    EXPECT_EQ(events.front(), "open shown");
    EXPECT_EQ(events.at(1), "events");
    EXPECT_EQ(events.back(), "close");
    const bool groupShown =
        std::find(progress.statuses.begin(), progress.statuses.end(), "TV_GRP") != progress.statuses.end();
    EXPECT_EQ(groupShown, GetParam().ticked);
}

INSTANTIATE_TEST_SUITE_P(
    Iptv, Configure,
    ::testing::Values(IptvCase{"NotTicked", "ZXDSL 531BII", {}, false, pvcPaths("ZXDSL 531BII", kBridge, 50)},
                      IptvCase{"BothPresentOnlyGroup",
                               "ZXDSL 531BII",
                               {"br_1_91", "br_1_92"},
                               true,
                               concat({pvcPaths("ZXDSL 531BII", kBridge, 50), {kGroup}})},
                      IptvCase{"OnlyOneReplacedWithRemovalFirst",
                               "ZXDSL 531BII",
                               {"br_1_92"},
                               true,
                               concat({pvcPaths("ZXDSL 531BII", kBridge, 50),
                                       pvcPaths("ZXDSL 531BII", kBridge, 91),
                                       kRemove92,
                                       pvcPaths("ZXDSL 531BII", kBridge, 92),
                                       {kGroup}})},
                      IptvCase{"RowsAfterEmptyRowStillCounted",
                               "ZXDSL 531BII",
                               {"br_1_91", "", "br_1_92"},
                               true,
                               concat({pvcPaths("ZXDSL 531BII", kBridge, 50), {kGroup}})},
                      IptvCase{"ThreeRowsAreReplaced",
                               "ZXDSL 531BII",
                               {"br_1_91", "br_1_92", "br_1_92"},
                               true,
                               concat({pvcPaths("ZXDSL 531BII", kBridge, 50),
                                       {"/wancfg.cmd?action=remove&rmLst=1|91|1"},
                                       pvcPaths("ZXDSL 531BII", kBridge, 91),
                                       kRemove92,
                                       kRemove92,
                                       pvcPaths("ZXDSL 531BII", kBridge, 92),
                                       {kGroup}})},
                      IptvCase{"GroupOnlyOn531",
                               "ZXDSL 831",
                               {},
                               true,
                               concat({pvcPaths("ZXDSL 831", kBridge, 50), pvcPaths("ZXDSL 831", kBridge, 91),
                                       pvcPaths("ZXDSL 831", kBridge, 92)})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IptvCount, AllRowsExamined) {
    PageTable table;
    table.setCell(0, 0, "br_1_91");
    table.setCell(0, 20, "br_1_92");
    table.setCell(0, 7, "br_1_910");
    EXPECT_EQ(countIptvRows(table, "ZXDSL 531BII"), 2);
}

struct IptvCountCase {
    const char* name;
    const char* model;
    std::vector<WanRow> rows;
    int count;
};

class IptvCountByModel : public ::testing::TestWithParam<IptvCountCase> {};

TEST_P(IptvCountByModel, CountsRowsNamingAnIptvConnection) {
    PageTable table;
    setWanCells(table, GetParam().rows);
    EXPECT_EQ(countIptvRows(table, GetParam().model), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    WanTables, IptvCountByModel,
    ::testing::Values(IptvCountCase{"The831CIIByCell4", "ZXDSL 831CII", {{"1/91", "br_1_91"}, {"1/92", "br_1_92"}}, 2},
                      IptvCountCase{"The831CIIByCell0", "ZXDSL 831CII", {{"br_1_91", ""}, {"1/92", "br_1_92"}}, 2},
                      IptvCountCase{"The831CIIRowCountsOnce", "ZXDSL 831CII", {{"br_1_91", "br_1_92"}}, 1},
                      IptvCountCase{
                          "OtherModelsByCell0Only", "ZXDSL 531BII", {{"1/91", "br_1_91"}, {"br_1_92", ""}}, 1},
                      IptvCountCase{"The831ByCell0Only", "ZXDSL 831", {{"1/91", "br_1_91"}, {"1/92", "br_1_92"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A second configure on the 831CII: the old 1/50 goes first, the IPTV pair stays.
TEST_F(ProvisioningTest, SecondConfigureOnThe831CIIRemovesTheOldInternetPvc) {
    base.state.model = "ZXDSL 831CII";
    setupView.iptv = true;
    std::string page =
        "<table>\n<tr><td>VPI/VCI</td><td>Con. ID</td><td>Category</td><td>Service</td>"
        "<td>Interface</td></tr>\n";
    for (const auto& [pvc, name] : std::vector<WanRow>{{"1/50", "br_1_50"}, {"1/91", "br_1_91"}, {"1/92", "br_1_92"}})
        page += "<tr><td>" + pvc + "</td><td>1</td><td>UBR</td><td>Bridge</td><td>" + name + "</td></tr>\n";
    http.answer(kWanView, page + "</table>\n");
    configure();
    EXPECT_EQ(http.paths(), concat({{kWanView, "/wancfg.cmd?action=remove&rmLst=1|50|1"},
                                    pvcPaths("ZXDSL 831CII", kBridge, 50),
                                    {kWanView}}));
}

TEST_F(ProvisioningTest, SilentModemGetsBoxWhileProgressShownThenInfoText) {
    http.unscriptedStatus = 0;
    configure();
    EXPECT_EQ(events, (Events{"open shown", "events", "GET " + kWanView, "box " + kModemNotFound, "close"}));
    EXPECT_EQ(toolkit.boxes.at(0).title, "Ошибка");
    EXPECT_EQ(toolkit.boxes.at(0).icon, MsgIcon::Error);
    EXPECT_EQ(mainView.infoHistory, std::vector<std::string>{kSilentModemInfo});
    EXPECT_TRUE(mainView.notices.empty());
}

struct RefusalCase {
    const char* name;
    const char* body;
    int status;
};

class RefusedWanRead : public ProvisioningTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedWanRead, ProvisionsNothing) {
    http.answer(kWanView, GetParam().body, GetParam().status);
    configure();
    EXPECT_EQ(events, (Events{"open shown", "events", "GET " + kWanView, "box " + kWrongAdminPassword, "close"}));
    EXPECT_EQ(mainView.info, kRefusedAdminInfo);
    EXPECT_TRUE(mainView.notices.empty());
}

INSTANTIATE_TEST_SUITE_P(Pages, RefusedWanRead,
                         ::testing::Values(RefusalCase{"Page", "<html><title>401 Unauthorized</title></html>", 401},
                                           RefusalCase{"StatusWithoutPage", "", 401},
                                           RefusalCase{"PageWithOtherStatus", "<h1>Unauthorized</h1>", 200}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LaterFailureCase {
    const char* name;
    int status;  // what the provisioning requests get; 0: no answer
    std::string info;
};

class LaterFailure : public ProvisioningTest, public ::testing::WithParamInterface<LaterFailureCase> {};

// Every request is still sent, but the run does not end looking like a success.
TEST_P(LaterFailure, ReportedWithoutNotice) {
    http.answer(kWanView, wanPage({}));
    http.unscriptedStatus = GetParam().status;
    http.silent.insert(filledIn(kBridgeSteps, 50, "", "")[1]);
    setupView.iptv = true;
    configure();
    EXPECT_EQ(http.paths().size(), 1u + 3u + 3u + 3u + 1u);
    EXPECT_EQ(mainView.info, GetParam().info);
    EXPECT_TRUE(mainView.notices.empty());
    EXPECT_EQ(events.back(), "close");
}

INSTANTIATE_TEST_SUITE_P(Answers, LaterFailure,
                         ::testing::Values(LaterFailureCase{"OneUnanswered", 200, kSilentModemInfo},
                                           LaterFailureCase{"RefusedOutweighsSilence", 401, kRefusedAdminInfo},
                                           LaterFailureCase{"NoneAnswered", 0, kSilentModemInfo}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two rows of the same PVC send the same removal twice; a modem may answer the second one, or
// both, with an error page although the connection is gone and the new one is made.
struct RemovalAnswerCase {
    const char* name;
    std::string path;  // the request that gets the answer below
    int status;        // 0: no answer
    std::string info;  // empty: the run succeeds, with the notice and the report
};

class RemovalAnswer : public ProvisioningTest, public ::testing::WithParamInterface<RemovalAnswerCase> {};

TEST_P(RemovalAnswer, FailsTheConfigureOnlyWhenItIsSilenceOrARefusal) {
    http.answer(kWanView, wanPage({"br_1_50", "pppoe_1_50"}));
    if (GetParam().status == 0) http.silent.insert(GetParam().path);
    else http.answer(GetParam().path, "<html>Error</html>", GetParam().status);
    configure();
    const Paths paths = http.paths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), kRemove50), 2);
    if (GetParam().info.empty()) {
        EXPECT_EQ(mainView.notices, std::vector<bool>{true});
        EXPECT_EQ(paths.back(), kWanView);
    } else {
        EXPECT_EQ(mainView.info, GetParam().info);
        EXPECT_TRUE(mainView.notices.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RemovalAnswer,
    ::testing::Values(RemovalAnswerCase{"RemovalErrorPage", kRemove50, 500, ""},
                      RemovalAnswerCase{"RemovalNotFound", kRemove50, 404, ""},
                      RemovalAnswerCase{"RemovalUnanswered", kRemove50, 0, kSilentModemInfo},
                      RemovalAnswerCase{"RemovalRefused", kRemove50, 401, kRefusedAdminInfo},
                      RemovalAnswerCase{"AddErrorPage", "/wancfg.cmd?action=add", 409, "!!! Модем не выполнил команду."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Wi-Fi -----------------------------------------------------------------------------------

const std::string kWifiLengthText = "Неверная длина пароля. Пароль должен содержать не менее 8 и не более 63 символов.";

struct WifiCase {
    const char* name;
    std::string key;
    const char* model;
    std::string box;  // empty: sent
};

class Wifi : public ProvisioningTest, public ::testing::WithParamInterface<WifiCase> {};

TEST_P(Wifi, ChecksLengthThenModel) {
    base.state.model = GetParam().model;
    saveWifiKey(link(), toolkit, mainView, progress, GetParam().key);
    if (GetParam().box.empty()) {
        EXPECT_TRUE(toolkit.boxes.empty());
        EXPECT_EQ(http.paths().size(), 2u);
        return;
    }
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].text, GetParam().box);
    EXPECT_EQ(toolkit.boxes[0].title, "Ошибка");
    EXPECT_EQ(toolkit.boxes[0].icon, MsgIcon::Error);
    EXPECT_TRUE(http.calls.empty());
    EXPECT_FALSE(progress.isOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Wifi,
    ::testing::Values(WifiCase{"Empty", "", "ZXDSL 531BII", kWifiLengthText},
                      WifiCase{"Seven", "1234567", "ZXDSL 531BII", kWifiLengthText},
                      WifiCase{"Eight", "12345678", "ZXDSL 531BII", ""},
                      WifiCase{"SixtyThree", std::string(63, 'k'), "ZXDSL 531BII", ""},
                      WifiCase{"SixtyFour", std::string(64, 'k'), "ZXDSL 531BII", kWifiLengthText},
                      WifiCase{"CyrillicEightCharacters", "пароль12", "ZXDSL 531BII", ""},
                      WifiCase{"CyrillicSevenCharactersFourteenBytes", "парольй", "ZXDSL 531BII", kWifiLengthText},
                      WifiCase{"CyrillicSixtyThree", "ж" + std::string(62, 'k'), "ZXDSL 531BII", ""},
                      WifiCase{"LengthBeforeModel", "12345", "ZXDSL 831", kWifiLengthText},
                      WifiCase{"ModelNamed", "12345678", "ZXDSL 831",
                               "Ваш модем не поддерживает данную функцию!\r\n\r\nВаш модем: ZXDSL 831\r\n"
                               "Требуется: ZXDSL 531BII"},
                      WifiCase{"EmptyModel", "12345678", "",
                               "Ваш модем не поддерживает данную функцию!\r\n\r\nВаш модем: \r\n"
                               "Требуется: ZXDSL 531BII"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProvisioningTest, WifiKeyEncodedBehindShownProgress) {
    saveWifiKey(link(), toolkit, mainView, progress, " a&b#c%d ");
    EXPECT_EQ(events, (Events{"open shown", "spvc Пароль Wi-Fi", "events",
                              "GET /wlsecurity_11g.wl?wlAuthMode=psk&wlWpaPsk=%20a%26b%23c%25d%20&wlWpaGtkRekey=0"
                              "&wlWep=disabled&wlWpa=tkip",
                              "GET /info.html", "close"}));
    for (const auto& call : http.calls) EXPECT_EQ(call.readLimit, 1);
    EXPECT_EQ(mainView.infoHistory, std::vector<std::string>{"Пароль Wi-Fi сохранён."});
}

struct WifiAnswerCase {
    const char* name;
    int keyStatus;     // 0: no answer
    int infoStatus;    // 0: no answer
    std::string info;  // what the information area shows
};

class WifiAnswer : public ProvisioningTest, public ::testing::WithParamInterface<WifiAnswerCase> {};

// Only the key request says whether the key was stored; the page read after it does not.
TEST_P(WifiAnswer, JudgedByTheKeyRequestAlone) {
    const std::string keyPath =
        "/wlsecurity_11g.wl?wlAuthMode=psk&wlWpaPsk=12345678&wlWpaGtkRekey=0&wlWep=disabled&wlWpa=tkip";
    for (const auto& [path, status] :
         {std::pair{keyPath, GetParam().keyStatus}, std::pair{std::string("/info.html"), GetParam().infoStatus}}) {
        if (status == 0) http.silent.insert(path);
        else http.answer(path, "<html></html>", status);
    }
    saveWifiKey(link(), toolkit, mainView, progress, "12345678");
    EXPECT_EQ(http.paths(), (Paths{keyPath, "/info.html"}));
    EXPECT_EQ(mainView.info, GetParam().info);
}

INSTANTIATE_TEST_SUITE_P(Answers, WifiAnswer,
                         ::testing::Values(WifiAnswerCase{"BothTaken", 200, 200, "Пароль Wi-Fi сохранён."},
                                           WifiAnswerCase{"InfoPageUnanswered", 200, 0, "Пароль Wi-Fi сохранён."},
                                           WifiAnswerCase{"InfoPageRefused", 200, 401, "Пароль Wi-Fi сохранён."},
                                           WifiAnswerCase{"InfoPageUnknown", 200, 404, "Пароль Wi-Fi сохранён."},
                                           WifiAnswerCase{"KeyRefused", 401, 200, kRefusedAdminInfo},
                                           WifiAnswerCase{"KeyRejected", 500, 200, "!!! Модем не выполнил команду."},
                                           WifiAnswerCase{"KeyUnanswered", 0, 200,
                                                          std::string(kSilentModemInfo) + "\r\n" +
                                                              kWifiKeyNotSavedInfo}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProvisioningTest, WifiKeyNotTakenIsReported) {
    http.unscriptedStatus = 0;
    saveWifiKey(link(), toolkit, mainView, progress, "12345678");
    EXPECT_EQ(http.paths().size(), 2u);
    EXPECT_EQ(mainView.info, std::string(kSilentModemInfo) + "\r\n" + kWifiKeyNotSavedInfo);
    EXPECT_FALSE(progress.isOpen);
}

// ---- port forwarding -------------------------------------------------------------------------

PortForwardForm form(std::string eports, std::string eporte, std::string iports, std::string iporte, int prot = 0,
                     std::string host = "192.168.1.2") {
    return PortForwardForm{std::move(eports), std::move(eporte), std::move(iports), std::move(iporte), prot,
                           std::move(host)};
}

struct CheckCase {
    const char* name;
    PortForwardForm form;
    const char* error;  // empty: accepted
};

class PortCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PortCheck, RefusesWithTheFirstFailingRule) {
    const PortForwardCheck check = checkPortForward(GetParam().form);
    EXPECT_EQ(check.error, GetParam().error);
    EXPECT_EQ(check.rule.has_value(), std::string(GetParam().error).empty());
}

const char* const kEmpty = "требуется заполнение всех полей";
const char* const kBadPort = "Порт должен быть целым числом от 1 до 65535";
const char* const kReversed = "Начальный порт не может быть больше конечного";

INSTANTIATE_TEST_SUITE_P(Forms, PortCheck,
                         ::testing::Values(CheckCase{"AllFilled", form("80", "80", "8080", "8080"), ""},
                                           CheckCase{"NineToTenIsNumeric", form("9", "10", "9", "10"), ""},
                                           CheckCase{"Reversed", form("100", "20", "80", "80"), kReversed},
                                           CheckCase{"LocalReversedOnly", form("80", "90", "90", "80"), kReversed},
                                           CheckCase{"Highest", form("65535", "65535", "1", "65535"), ""},
                                           CheckCase{"EmptyBeforeBadPort", form("abc", "", "80", "80"), kEmpty},
                                           CheckCase{"EmptyBeforeReversed", form("100", "20", "", "80"), kEmpty},
                                           CheckCase{"BadPortBeforeReversed", form("100", "20", "80", "x"), kBadPort},
                                           CheckCase{"Letters", form("8a", "80", "80", "80"), kBadPort},
                                           CheckCase{"LoneMinus", form("-", "80", "80", "80"), kBadPort},
                                           CheckCase{"Negative", form("-5", "80", "80", "80"), kBadPort},
                                           CheckCase{"Plus", form("+80", "80", "80", "80"), kBadPort},
                                           CheckCase{"Zero", form("0", "80", "80", "80"), kBadPort},
                                           CheckCase{"AboveRange", form("80", "80", "80", "70000"), kBadPort},
                                           CheckCase{"Blanks", form(" 80", "80", "80", "80"), kBadPort},
                                           CheckCase{"HugeDigits", form("80", "99999999999999999999", "80", "80"),
                                                     kBadPort}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    const char* host;
    const char* port;
    const char* sname;
};

class ServiceName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ServiceName, TailOfHostAndTypedPort) {
    EXPECT_EQ(serviceName(GetParam().host, GetParam().port), GetParam().sname);
}

INSTANTIATE_TEST_SUITE_P(Hosts, ServiceName,
                         ::testing::Values(NameCase{"Dotted", "192.168.1.2", "80", "2/80"},
                                           NameCase{"NoDot", "server", "80", "server/80"},
                                           NameCase{"EndsInDot", "192.168.1.", "80", "/80"},
                                           NameCase{"LeadingZeroKept", "10.0.0.15", "080", "15/080"},
                                           NameCase{"EmptyHost", "", "21", "/21"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RuleCase {
    const char* name;
    PortForwardForm form;
    std::string path;
    std::string status;
};

class PortRule : public ProvisioningTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(PortRule, SendsOneRequestBehindHiddenProgress) {
    savePortForward(link(), toolkit, progress, GetParam().form);
    EXPECT_EQ(events, (Events{"open hidden", "spvc " + GetParam().status, "events", "GET " + GetParam().path, "close",
                              "box done"}));
    ASSERT_EQ(http.calls.size(), 1u);
    EXPECT_EQ(http.calls[0].readLimit, 1);
    EXPECT_EQ(toolkit.boxes, (std::vector<ShownBox>{{"done", "", MsgIcon::None, MsgButtons::Ok}}));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PortRule,
    ::testing::Values(
        RuleCase{"TcpUdp", form("80", "80", "80", "80"),
                 "/scvrtsrv.cmd?action=add&srvName=2/80&eStart=80&eEnd=80&iStart=80&iEnd=80&proto=0"
                 "&srvAddr=192.168.1.2&srcAddr=0.0.0.0&srcMask=0.0.0.0",
                 "PAT\r\n80:80 -> 80:80\r\n192.168.1.2"},
        RuleCase{"TcpLeadingZero", form("021", "22", "21", "22", 1, "10.0.0.7"),
                 "/scvrtsrv.cmd?action=add&srvName=7/021&eStart=21&eEnd=22&iStart=21&iEnd=22&proto=1"
                 "&srvAddr=10.0.0.7&srcAddr=0.0.0.0&srcMask=0.0.0.0",
                 "PAT\r\n21:22 -> 21:22\r\n10.0.0.7"},
        RuleCase{"UdpAbove32767", form("40000", "65535", "32768", "50000", 2),
                 "/scvrtsrv.cmd?action=add&srvName=2/40000&eStart=40000&eEnd=65535&iStart=32768&iEnd=50000"
                 "&proto=2&srvAddr=192.168.1.2&srcAddr=0.0.0.0&srcMask=0.0.0.0",
                 "PAT\r\n40000:65535 -> 32768:50000\r\n192.168.1.2"},
        RuleCase{"TypedHostEncoded", form("80", "80", "80", "80", 0, "a&b c"),
                 "/scvrtsrv.cmd?action=add&srvName=a%26b%20c/80&eStart=80&eEnd=80&iStart=80&iEnd=80&proto=0"
                 "&srvAddr=a%26b%20c&srcAddr=0.0.0.0&srcMask=0.0.0.0",
                 "PAT\r\n80:80 -> 80:80\r\na&b c"},
        // Printable bytes that do not break the query go as typed.
        RuleCase{"SlashInTypedHost", form("80", "80", "80", "80", 0, "a/b"),
                 "/scvrtsrv.cmd?action=add&srvName=a/b/80&eStart=80&eEnd=80&iStart=80&iEnd=80&proto=0"
                 "&srvAddr=a/b&srcAddr=0.0.0.0&srcMask=0.0.0.0",
                 "PAT\r\n80:80 -> 80:80\r\na/b"},
        RuleCase{"HostNameAsTyped", form("80", "80", "80", "80", 0, "my-pc_1.lan"),
                 "/scvrtsrv.cmd?action=add&srvName=lan/80&eStart=80&eEnd=80&iStart=80&iEnd=80&proto=0"
                 "&srvAddr=my-pc_1.lan&srcAddr=0.0.0.0&srcMask=0.0.0.0",
                 "PAT\r\n80:80 -> 80:80\r\nmy-pc_1.lan"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProvisioningTest, RefusedFormSendsNothingAndOpensNoWindow) {
    savePortForward(link(), toolkit, progress, form("100", "20", "80", "80"));
    EXPECT_EQ(events, (Events{"box Начальный порт не может быть больше конечного"}));
    EXPECT_EQ(toolkit.boxes.at(0).title, "Ошибка");
    EXPECT_EQ(toolkit.boxes.at(0).icon, MsgIcon::Error);
}

struct AnswerCase {
    const char* name;
    int status;  // 0: no answer
    std::string box;
};

class PortAnswer : public ProvisioningTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PortAnswer, DoneOnlyWhenTheModemTookIt) {
    http.unscriptedStatus = GetParam().status;
    savePortForward(link(), toolkit, progress, form("80", "80", "80", "80"));
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].text, GetParam().box);
    EXPECT_FALSE(progress.isOpen);
}

INSTANTIATE_TEST_SUITE_P(Answers, PortAnswer,
                         ::testing::Values(AnswerCase{"Taken", 200, "done"},
                                           AnswerCase{"ErrorPage", 500, "Модем не выполнил команду."},
                                           AnswerCase{"UnknownPage", 404, "Модем не выполнил команду."},
                                           AnswerCase{"NoAnswer", 0, kModemNotFound},
                                           AnswerCase{"Refused", 401, kWrongAdminPassword}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- one operation at a time -----------------------------------------------------------------

TEST(OperationGuardTest, OneHoldAtATime) {
    OperationGuard guard;
    {
        auto hold = guard.tryHold();
        ASSERT_TRUE(hold.has_value());
        EXPECT_TRUE(guard.busy());
        EXPECT_FALSE(guard.tryHold().has_value());
        EXPECT_TRUE(guard.busy());
    }
    EXPECT_FALSE(guard.busy());
    EXPECT_TRUE(guard.tryHold().has_value());
}

}  // namespace
}  // namespace qirvel::testing
