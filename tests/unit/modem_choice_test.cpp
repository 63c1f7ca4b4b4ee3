// SPDX-License-Identifier: GPL-3.0-or-later
// What the user settles about the modem: the model read afresh, the port and the address behind
// it, the expert settings; and what the model table decides for names it does not list.
#include <gtest/gtest.h>

#include "base/provider_profile.h"
#include "fakes.h"
#include "modem/model_traits.h"
#include "modem/modem_choice.h"

namespace qirvel::testing {
namespace {

class ScriptedChooser : public InterfaceChooser {
public:
    ModemPort chooseInterface(ModemPort current) override {
        shownWith.push_back(current);
        return answer;
    }
    ModemPort answer = ModemPort::Usb;
    std::vector<ModemPort> shownWith;
};

struct PortCase {
    const char* name;
    std::optional<ModemPort> remembered;
    ModemPort current;
    ModemPort answer;  // what the dialog would answer
    bool asked;
    ModemPort settled;
    const char* address;
};

class SettleModemPort : public ::testing::TestWithParam<PortCase> {};

// The address that the expert settings or the file gave is replaced by the port's.
TEST_P(SettleModemPort, TakesTheRememberedPortOrAsks) {
    const PortCase& c = GetParam();
    const ProviderProfile profile = loopbackTestProfile();
    AppState state = startState(profile);
    state.modemAddress = "127.0.0.3:9";
    state.rememberedPort = c.remembered;
    state.port = c.current;
    ScriptedChooser chooser;
    chooser.answer = c.answer;
    ScriptedToolkit toolkit;
    settleModemPort(state, profile, chooser, toolkit);
    EXPECT_EQ(chooser.shownWith, c.asked ? std::vector<ModemPort>{c.current} : std::vector<ModemPort>{});
    EXPECT_EQ(toolkit.processEventsCount, c.asked ? 1 : 0) << "the dialog's aftermath is painted";
    EXPECT_EQ(state.port, c.settled);
    EXPECT_EQ(state.rememberedPort, c.settled);
    EXPECT_EQ(state.modemAddress, c.address);
}

INSTANTIATE_TEST_SUITE_P(Ports, SettleModemPort,
                         ::testing::Values(PortCase{"NoneRememberedAsksFromUsb", std::nullopt, ModemPort::Usb,
                                                    ModemPort::Usb, true, ModemPort::Usb, "127.0.0.2:9"},
                                           PortCase{"NoneRememberedEthernetChosen", std::nullopt, ModemPort::Usb,
                                                    ModemPort::Ethernet, true, ModemPort::Ethernet, "127.0.0.1:9"},
                                           PortCase{"RememberedEthernet", ModemPort::Ethernet, ModemPort::Usb,
                                                    ModemPort::Usb, false, ModemPort::Ethernet, "127.0.0.1:9"},
                                           PortCase{"RememberedUsb", ModemPort::Usb, ModemPort::Ethernet,
                                                    ModemPort::Ethernet, false, ModemPort::Usb, "127.0.0.2:9"}),
                         [](const auto& info) { return std::string(info.param.name); });

std::string infoPage(const std::string& model) {
    return "<table><tr><td>Firmware Version</td><td>" + model + "V2.1</td></tr></table>";
}

struct DetectCase {
    const char* name;
    std::string page;  // empty: no answer
    int status;
    std::optional<std::string> found;
};

class DetectModelAfresh : public ::testing::TestWithParam<DetectCase> {};

// The remembered port and the model are forgotten whatever the modem says, so a modem found
// to be one that needs a port always asks for it.
TEST_P(DetectModelAfresh, ForgetsPortAndModelFirst) {
    FakeModem modem;
    modem.state.model = "ZXDSL 831";
    modem.state.rememberedPort = ModemPort::Ethernet;
    if (!GetParam().page.empty()) modem.http.answer("/info.html", GetParam().page, GetParam().status);
    EXPECT_EQ(detectModelAfresh(modem.state, modem.link(), modem.toolkit, modem.tables.infoTable), GetParam().found);
    EXPECT_EQ(modem.state.model, GetParam().found.value_or(""));
    EXPECT_EQ(modem.state.rememberedPort, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Answers, DetectModelAfresh,
                         ::testing::Values(DetectCase{"Found", infoPage("ZXDSL 831AII"), 200, "ZXDSL 831AII"},
                                           DetectCase{"EmptyName", infoPage(""), 200, std::nullopt},
                                           DetectCase{"NoRow", "<table></table>", 200, std::nullopt},
                                           DetectCase{"Refused", "401 Unauthorized", 401, std::nullopt},
                                           DetectCase{"Silent", "", 0, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExpertSettings, StoredAsTyped) {
    AppState state = startState(loopbackTestProfile());
    EXPECT_EQ(expertSettingsOf(state).host, "127.0.0.1:9");
    applyExpertSettings(state, {"root", "", " 127.0.0.5:8080 "});
    EXPECT_EQ(state.adminUser, "root");
    EXPECT_EQ(state.adminPassword, "");
    EXPECT_EQ(state.modemAddress, " 127.0.0.5:8080 ");
}

TEST(ModelTable, ListsTheFourModelsInOrder) {
    EXPECT_EQ(listedModels(),
              (std::vector<std::string_view>{"ZXDSL 531BII", "ZXDSL 831AII", "ZXDSL 831CII", "ZXDSL 831"}));
}

// A name compared whole and case-sensitively: anything else behaves as a model the table
// does not know, except that the 831C's line page is known.
TEST(ModelTable, UnknownNamesTakeTheOtherModelsBranch) {
    for (const char* name : {"", "ZXDSL 831C", "zxdsl 531bii", "ZXDSL 531BII ", "ZXDSL 83"}) {
        SCOPED_TRACE(name);
        const ModelTraits& traits = traitsOf(name);
        EXPECT_FALSE(traits.listed);
        EXPECT_FALSE(traits.hasWifi);
        EXPECT_FALSE(traits.takesIptvGroup);
        EXPECT_FALSE(traits.choosesPort);
        EXPECT_FALSE(traits.ownPvcRequests);
        EXPECT_EQ(traits.iptv, IptvOffer::Offered);
        EXPECT_EQ(traits.rebootPath, "/clear.html");
        EXPECT_FALSE(traits.hasCounters());
        EXPECT_EQ(traits.hasLinePage(), std::string_view(name) == "ZXDSL 831C");
    }
}

}  // namespace
}  // namespace qirvel::testing
