// SPDX-License-Identifier: GPL-3.0-or-later
// The dial-up entry read as a network manager's PPPoE connection: option bits by meaning.
#include <gtest/gtest.h>

#include <ostream>

#include "dialup/pppoe_connection.h"
#include "dialup/ras_entry.h"

namespace qirvel {

void PrintTo(const PppoeConnection& c, std::ostream* out) {
    *out << "{name=" << c.name << " user=" << c.userName << " pap=" << c.allowPap << " chap=" << c.allowChap
         << " mschap=" << c.allowMsChap << " mschapv2=" << c.allowMsChapV2 << " defaultRoute=" << c.ipv4DefaultRoute
         << " ipv6=" << c.ipv6 << " ask=" << c.askPasswordWhenDialling << " auto=" << c.connectAutomatically << "}";
}

namespace testing {
namespace {

constexpr char kName[] = "ЛОРВА-ZTE";
constexpr char kUser[] = "ivanov@lorva";

// The entry this program writes, with one thing changed per case.
RasEntryRecord entryWith(uint32_t options, uint32_t netProtocols = 4, uint32_t framing = 1,
                         const char* deviceType = "pppoe") {
    RasEntryRecord entry;
    entry.dwfOptions = options;
    entry.dwfNetProtocols = netProtocols;
    entry.dwFramingProtocol = framing;
    entry.szDeviceType = deviceType;
    return entry;
}

// Methods the peer may pick: PAP, CHAP, MS-CHAP, MS-CHAPv2.
struct Methods {
    bool pap, chap, msChap, msChapV2;
};

PppoeConnection expected(Methods methods, bool defaultRoute, bool askPassword, bool ipv6 = false) {
    PppoeConnection connection;
    connection.name = kName;
    connection.userName = kUser;
    connection.allowPap = methods.pap;
    connection.allowChap = methods.chap;
    connection.allowMsChap = methods.msChap;
    connection.allowMsChapV2 = methods.msChapV2;
    connection.ipv4DefaultRoute = defaultRoute;
    connection.ipv6 = ipv6;
    connection.askPasswordWhenDialling = askPassword;
    connection.connectAutomatically = false;
    return connection;
}

TEST(PppoeConnectionTest, TheProviderEntryAllowsEveryMethodTakesTheDefaultRouteAndAsksThePassword) {
    const auto connection = pppoeConnectionFor(kName, providerRasEntry(), kUser);
    ASSERT_TRUE(connection.has_value());
    EXPECT_EQ(*connection, expected({true, true, true, true}, true, true));
}

struct OptionCase {
    const char* label;
    uint32_t options;
    uint32_t netProtocols;
    PppoeConnection connection;
};

class PppoeOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(PppoeOptionsTest, MapsTheEntrysMeaning) {
    const auto& param = GetParam();
    const auto connection = pppoeConnectionFor(kName, entryWith(param.options, param.netProtocols), kUser);
    ASSERT_TRUE(connection.has_value());
    EXPECT_EQ(*connection, param.connection);
}

constexpr uint32_t kPap = 0x40000;
constexpr uint32_t kSpap = 0x80000;
constexpr uint32_t kChap = 0x8000000;
constexpr uint32_t kMsChap = 0x10000000;
constexpr uint32_t kMsChap2 = 0x20000000;
constexpr uint32_t kDefaultGateway = 0x10;
constexpr uint32_t kPreviewUserPw = 0x1000000;
constexpr uint32_t kEncryptedPw = 0x400;
constexpr uint32_t kMsEncryptedPw = 0x800;
// Bits with no bearing on the connection: modem lights, software compression, secure local
// files, dialling progress.
constexpr uint32_t kCosmetic = 0x100 | 0x200 | 0x10000 | 0x4000000;

INSTANTIATE_TEST_SUITE_P(
    OptionBits, PppoeOptionsTest,
    ::testing::Values(OptionCase{"PapAlone", kPap | kDefaultGateway | kPreviewUserPw, 4,
                                 expected({true, false, false, false}, true, true)},
                      OptionCase{"ChapAlone", kChap | kDefaultGateway | kPreviewUserPw, 4,
                                 expected({false, true, false, false}, true, true)},
                      OptionCase{"MsChapAlone", kMsChap | kDefaultGateway | kPreviewUserPw, 4,
                                 expected({false, false, true, false}, true, true)},
                      OptionCase{"MsChapV2Alone", kMsChap2 | kDefaultGateway | kPreviewUserPw, 4,
                                 expected({false, false, false, true}, true, true)},
                      OptionCase{"SpapBesideChapIsDropped", kSpap | kChap | kDefaultGateway | kPreviewUserPw, 4,
                                 expected({false, true, false, false}, true, true)},
                      OptionCase{"NoMethodNamedAllowsEvery", kDefaultGateway | kPreviewUserPw, 4,
                                 expected({true, true, true, true}, true, true)},
                      OptionCase{"EncryptedPasswordRefusesPap", kEncryptedPw | kDefaultGateway | kPreviewUserPw, 4,
                                 expected({false, true, true, true}, true, true)},
                      OptionCase{"MicrosoftEncryptedPasswordKeepsMsChap",
                                 kMsEncryptedPw | kDefaultGateway | kPreviewUserPw, 4,
                                 expected({false, false, true, true}, true, true)},
                      OptionCase{"NamedMethodsOutrankEncryptedPassword",
                                 kEncryptedPw | kPap | kDefaultGateway | kPreviewUserPw, 4,
                                 expected({true, false, false, false}, true, true)},
                      OptionCase{"WithoutRemoteDefaultGatewayNoDefaultRoute", kPap | kChap | kPreviewUserPw, 4,
                                 expected({true, true, false, false}, false, true)},
                      OptionCase{"WithoutPreviewThePasswordIsKept", kPap | kChap | kDefaultGateway, 4,
                                 expected({true, true, false, false}, true, false)},
                      OptionCase{"CosmeticBitsChangeNothing", kCosmetic | kPap | kDefaultGateway | kPreviewUserPw, 4,
                                 expected({true, false, false, false}, true, true)},
                      OptionCase{"Ipv6AlongsideIp", kPap | kDefaultGateway | kPreviewUserPw, 4 | 8,
                                 expected({true, false, false, false}, true, true, true)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PppoeConnectionTest, TakesTheUserNameAsGivenAndTheDeviceTypeInAnyCase) {
    const auto connection = pppoeConnectionFor(kName, entryWith(kPap, 4, 1, "PPPoE"), "");
    ASSERT_TRUE(connection.has_value());
    EXPECT_EQ(connection->userName, "");
    EXPECT_EQ(connection->name, kName);
}

struct RefusedCase {
    const char* label;
    RasEntryRecord entry;
};

class PppoeRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PppoeRefusedTest, GivesNoConnectionForWhatPppoeCannotPromise) {
    EXPECT_FALSE(pppoeConnectionFor(kName, GetParam().entry, kUser).has_value());
}

constexpr uint32_t kProvider = 0x3D0D0310;

INSTANTIATE_TEST_SUITE_P(Entries, PppoeRefusedTest,
                         ::testing::Values(RefusedCase{"SlipFraming", entryWith(kProvider, 4, 2)},
                                           RefusedCase{"NoFraming", entryWith(kProvider, 4, 0)},
                                           RefusedCase{"ModemDevice", entryWith(kProvider, 4, 1, "modem")},
                                           RefusedCase{"NoDevice", entryWith(kProvider, 4, 1, "")},
                                           RefusedCase{"NoIp", entryWith(kProvider, 0)},
                                           RefusedCase{"Ipv6Only", entryWith(kProvider, 8)},
                                           RefusedCase{"FixedAddress", entryWith(kProvider | 0x2)},
                                           RefusedCase{"FixedNameServers", entryWith(kProvider | 0x4)},
                                           RefusedCase{"DataEncryption", entryWith(kProvider | 0x1000)},
                                           RefusedCase{"Eap", entryWith(kProvider | 0x20000)},
                                           RefusedCase{"OnlySpap", entryWith(kSpap | kDefaultGateway)}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace testing
}  // namespace qirvel
