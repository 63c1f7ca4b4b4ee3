// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: what a run reads back from what an earlier run wrote, and the
// hand-edited lines a user may leave in it. Its place, modes and directories on POSIX:
// settings_posix_test.cpp.
#include <gtest/gtest.h>

#include "base/provider_profile.h"
#include "base/settings_file.h"
#include "settings_sample.h"
#include "temp_dir.h"

namespace qirvel::testing {
namespace {

// The file's digits as the state keeps them.
ConnectionMode modeOf(int digit) { return digit == 1 ? ConnectionMode::Router : ConnectionMode::Bridge; }
std::optional<ModemPort> rememberedPort(int digit) {
    if (digit == -1) return std::nullopt;
    return digit == 1 ? ModemPort::Ethernet : ModemPort::Usb;
}

TEST(SettingsFile, RoundTripRestoresEverything) {
    TempDir dir;
    AppState written = freshState();
    written.modemAddress = "10.0.0.138";
    written.adminUser = "root";
    written.adminPassword = "s=cret";
    written.model = "ZXDSL 831AII";
    written.rememberedPort = ModemPort::Ethernet;
    written.port = ModemPort::Ethernet;
    const SubscriberControls controls{"ppp123@kvt", "pa ss", ConnectionMode::Router, "wifi key=1"};
    ASSERT_TRUE(saveSettings(dir.file("qirvel.txt"), written, controls));

    AppState read = freshState();
    readSettings(dir.file("qirvel.txt"), read);
    EXPECT_EQ(read.modemAddress, "10.0.0.138");
    EXPECT_EQ(read.adminUser, "root");
    EXPECT_EQ(read.adminPassword, "s=cret");
    EXPECT_EQ(read.pppLogin, "ppp123@kvt");
    EXPECT_EQ(read.pppPassword, "pa ss");
    EXPECT_EQ(read.mode, ConnectionMode::Router);
    EXPECT_EQ(read.wifiKey, "wifi key=1");
    EXPECT_EQ(read.model, "ZXDSL 831AII");
    EXPECT_EQ(read.rememberedPort, ModemPort::Ethernet);
}

TEST(SettingsFile, WrittenTextIsExact) {
    AppState state = freshState();
    state.model = "ZXDSL 831";
    state.rememberedPort = ModemPort::Usb;
    state.port = ModemPort::Ethernet;  // the current choice is what line 9 carries
    EXPECT_EQ(settingsText(state, {"l", "p", ConnectionMode::Bridge, "w"}),
              "deviceip=192.168.1.1\r\nuname=admin\r\nupasswd=vusto\r\nppplogin=l\r\nppppasswd=p\r\n"
              "mode=0\r\nwlanpasswd=w\r\ndevice=ZXDSL 831\r\nifconfig= 1 \r\n");
    state.rememberedPort.reset();
    EXPECT_EQ(settingsText(state, {}).find("ifconfig"), std::string::npos);
}

TEST(SettingsFile, MissingFileKeepsStartValuesSilently) {
    TempDir dir;
    AppState state = freshState();
    EXPECT_EQ(readSettings(dir.file("absent.txt"), state), "");
    EXPECT_EQ(readSettings(dir.file("absent/qirvel.txt"), state), "");
    EXPECT_EQ(readSettings("", state), "");
    EXPECT_EQ(state.modemAddress, "192.168.1.1");
    EXPECT_EQ(state.adminUser, "admin");
    EXPECT_EQ(state.adminPassword, "vusto");
    EXPECT_EQ(state.rememberedPort, std::nullopt);
}

struct LineCase {
    const char* name;
    const char* content;
    const char* modemAddress;
    const char* wifiKey;
    const char* pppLogin;
    int mode;
    int ifconfig;
};

class SettingsLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(SettingsLines, ReadAsTheFileFormatSays) {
    TempDir dir;
    dir.write("qirvel.txt", GetParam().content);
    AppState state = freshState();
    state.pppLogin = "before";
    readSettings(dir.file("qirvel.txt"), state);
    EXPECT_EQ(state.modemAddress, GetParam().modemAddress);
    EXPECT_EQ(state.wifiKey, GetParam().wifiKey);
    EXPECT_EQ(state.pppLogin, GetParam().pppLogin);
    EXPECT_EQ(state.mode, modeOf(GetParam().mode));
    EXPECT_EQ(state.rememberedPort, rememberedPort(GetParam().ifconfig));
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SettingsLines,
    ::testing::Values(
        LineCase{"KeyInAnyCase", "DeviceIP=10.1.1.1\r\n", "10.1.1.1", "", "before", 0, -1},
        LineCase{"BlankBeforeKeyIsUnknown", " deviceip=10.1.1.1\r\n", "192.168.1.1", "", "before", 0, -1},
        LineCase{"EqualsInsideValue", "wlanpasswd=ab=cd\r\n", "192.168.1.1", "ab=cd", "before", 0, -1},
        LineCase{"EmptyValueStored", "ppplogin=\r\n", "192.168.1.1", "", "", 0, -1},
        LineCase{"ValueNotTrimmed", "wlanpasswd= key \r\n", "192.168.1.1", " key ", "before", 0, -1},
        LineCase{"IfconfigWithBlanks", "ifconfig= 0 \r\n", "192.168.1.1", "", "before", 0, 0},
        LineCase{"IfconfigPlain", "ifconfig=1\r\n", "192.168.1.1", "", "before", 0, 1},
        LineCase{"LastLineWins", "mode=1\r\nmode=0\r\ndeviceip=a\r\ndeviceip=b\r\n", "b", "", "before", 0, -1},
        LineCase{"NonNumberIgnored", "mode=1\r\nmode=router\r\nifconfig=x\r\n", "192.168.1.1", "", "before", 1, -1},
        // Values the list or the dialog cannot show are not guessed at.
        LineCase{"ModeOutOfRangeIgnored", "mode=1\r\nmode=2\r\n", "192.168.1.1", "", "before", 1, -1},
        LineCase{"PortOutOfRangeIgnored", "ifconfig=1\r\nifconfig=2\r\n", "192.168.1.1", "", "before", 0, 1},
        LineCase{"MinusOneForgetsThePort", "ifconfig=1\r\nifconfig=-1\r\n", "192.168.1.1", "", "before", 0, -1},
        LineCase{"SkippedLines", "\r\n=\r\nnoequals\r\nother=1\r\nmode=1\r\n", "192.168.1.1", "", "before", 1, -1},
        LineCase{"LfOnlyLines", "mode=1\nwlanpasswd=k\n", "192.168.1.1", "k", "before", 1, -1},
        LineCase{"ControlBytesKept", "wlanpasswd=\x01\x7f\r\n", "192.168.1.1", "\x01\x7f", "before", 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, LongLinesUpToTheSizeLimitAreRead) {
    TempDir dir;
    std::string content = "wlanpasswd=" + std::string(40000, 'k') + "\r\n";
    while (content.size() < 60000) content += "junk line without key\r\n";
    content += "mode=1\r\n";
    dir.write("qirvel.txt", content);
    AppState state = freshState();
    EXPECT_EQ(readSettings(dir.file("qirvel.txt"), state), "");
    EXPECT_EQ(state.wifiKey.size(), 40000u);
    EXPECT_EQ(state.mode, ConnectionMode::Router);
}

TEST(SettingsFile, FileWhereTheDirectoryShouldBeIsNotSavedInto) {
    TempDir dir;
    dir.write("qirvel", "not a directory");
    EXPECT_FALSE(saveSettings(dir.file("qirvel/qirvel.txt"), freshState(), {}));
    EXPECT_FALSE(saveSettings("", freshState(), {}));
}

// A model name from a page or a pasted login could otherwise add lines of its own: the next
// run would read them as the modem's address and password.
TEST(SettingsFile, ValuesEndBeforeTheirFirstLineBreakOrNul) {
    const std::string injected = "deviceip=127.6.6.6\r\nupasswd=stolen";
    for (const char* breakAt : {"\n", "\r", "\r\n"}) {
        for (const std::string& separator : {std::string(breakAt), std::string("\0", 1)}) {
            SCOPED_TRACE(::testing::PrintToString(separator));
            AppState state = freshState();
            state.modemAddress = "127.0.0.1" + separator + injected;
            state.adminUser = "admin" + separator + injected;
            state.adminPassword = "vusto" + separator + injected;
            state.model = "ZXDSL 531BII" + separator + injected;
            state.rememberedPort = ModemPort::Ethernet;
            state.port = ModemPort::Ethernet;
            const SubscriberControls controls{"ppp" + separator + injected, "pass" + separator + injected,
                                              ConnectionMode::Router, "wifi" + separator + injected};
            EXPECT_EQ(settingsText(state, controls),
                      "deviceip=127.0.0.1\r\nuname=admin\r\nupasswd=vusto\r\nppplogin=ppp\r\nppppasswd=pass\r\n"
                      "mode=1\r\nwlanpasswd=wifi\r\ndevice=ZXDSL 531BII\r\nifconfig= 1 \r\n");

            TempDir dir;
            ASSERT_TRUE(saveSettings(dir.file("qirvel.txt"), state, controls));
            AppState read = freshState();
            readSettings(dir.file("qirvel.txt"), read);
            EXPECT_EQ(read.modemAddress, "127.0.0.1");
            EXPECT_EQ(read.adminPassword, "vusto");
            EXPECT_EQ(read.model, "ZXDSL 531BII");
        }
    }
    AppState leading = freshState();
    leading.model = "\nZXDSL 831";
    EXPECT_NE(settingsText(leading, {}).find("\r\ndevice=\r\n"), std::string::npos);
}

}  // namespace
}  // namespace qirvel::testing
