// The settings file: what a run reads back from what an earlier run wrote, and the
// hand-edited lines a user may leave in it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/provider_profile.h"
#include "app/settings_file.h"
#include "processes.h"

namespace qirvel::testing {
namespace {

AppState freshState() { return startState(ProviderProfile{}); }

TEST(SettingsFile, RoundTripRestoresEverything) {
    TempDir dir;
    AppState written = freshState();
    written.deviceip = "10.0.0.138";
    written.uname = "root";
    written.upasswd = "s=cret";
    written.device = "ZXDSL 831AII";
    written.ifconfig = 1;
    written.ifcfg = 1;
    const SubscriberControls controls{"ppp123@kvt", "pa ss", 1, "wifi key=1"};
    ASSERT_TRUE(saveSettings(dir.file("qirvel.txt"), written, controls));

    AppState read = freshState();
    readSettings(dir.file("qirvel.txt"), read);
    EXPECT_EQ(read.deviceip, "10.0.0.138");
    EXPECT_EQ(read.uname, "root");
    EXPECT_EQ(read.upasswd, "s=cret");
    EXPECT_EQ(read.ppplogin, "ppp123@kvt");
    EXPECT_EQ(read.ppppasswd, "pa ss");
    EXPECT_EQ(read.mode, 1);
    EXPECT_EQ(read.wlanpasswd, "wifi key=1");
    EXPECT_EQ(read.device, "ZXDSL 831AII");
    EXPECT_EQ(read.ifconfig, 1);
}

TEST(SettingsFile, WrittenTextIsExact) {
    AppState state = freshState();
    state.device = "ZXDSL 831";
    state.ifconfig = 0;
    state.ifcfg = 1;  // the current choice is what line 9 carries
    EXPECT_EQ(settingsText(state, {"l", "p", 0, "w"}),
              "deviceip=192.168.1.1\r\nuname=admin\r\nupasswd=vusto\r\nppplogin=l\r\nppppasswd=p\r\n"
              "mode=0\r\nwlanpasswd=w\r\ndevice=ZXDSL 831\r\nifconfig= 1 \r\n");
    state.ifconfig = -1;
    EXPECT_EQ(settingsText(state, {"", "", 0, ""}).find("ifconfig"), std::string::npos);
}

TEST(SettingsFile, FileIsOwnerOnlyAndReplacedWhole) {
    TempDir dir;
    dir.write("qirvel.txt", std::string(5000, 'x'));
    ASSERT_TRUE(saveSettings(dir.file("qirvel.txt"), freshState(), {}));
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("qirvel.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_EQ(dir.read("qirvel.txt").find('x'), std::string::npos);
}

TEST(SettingsFile, MissingFileKeepsStartValues) {
    TempDir dir;
    AppState state = freshState();
    readSettings(dir.file("absent.txt"), state);
    EXPECT_EQ(state.deviceip, "192.168.1.1");
    EXPECT_EQ(state.uname, "admin");
    EXPECT_EQ(state.upasswd, "vusto");
    EXPECT_EQ(state.ifconfig, -1);
}

struct LineCase {
    const char* name;
    const char* content;
    const char* deviceip;
    const char* wlanpasswd;
    const char* ppplogin;
    int mode;
    int ifconfig;
};

class SettingsLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(SettingsLines, ReadAsTheFileFormatSays) {
    TempDir dir;
    dir.write("qirvel.txt", GetParam().content);
    AppState state = freshState();
    state.ppplogin = "before";
    readSettings(dir.file("qirvel.txt"), state);
    EXPECT_EQ(state.deviceip, GetParam().deviceip);
    EXPECT_EQ(state.wlanpasswd, GetParam().wlanpasswd);
    EXPECT_EQ(state.ppplogin, GetParam().ppplogin);
    EXPECT_EQ(state.mode, GetParam().mode);
    EXPECT_EQ(state.ifconfig, GetParam().ifconfig);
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
        LineCase{"SkippedLines", "\r\n=\r\nnoequals\r\nother=1\r\nmode=1\r\n", "192.168.1.1", "", "before", 1, -1},
        LineCase{"LfOnlyLines", "mode=1\nwlanpasswd=k\n", "192.168.1.1", "k", "before", 1, -1},
        LineCase{"BinaryBytesKept", "wlanpasswd=\x01\xff\x7f\r\n", "192.168.1.1",
                 "\x01\xff\x7f", "before", 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, LongLinesAndLargeFilesAreRead) {
    TempDir dir;
    std::string content = "wlanpasswd=" + std::string(100000, 'k') + "\r\n";
    for (int i = 0; i < 200000; ++i) content += "junk line without key\r\n";
    content += "mode=1\r\n";
    dir.write("qirvel.txt", content);
    AppState state = freshState();
    readSettings(dir.file("qirvel.txt"), state);
    EXPECT_EQ(state.wlanpasswd.size(), 100000u);
    EXPECT_EQ(state.mode, 1);
}

TEST(SettingsFile, PathFollowsTemp) {
    ::setenv("TEMP", "/some/dir", 1);
    EXPECT_EQ(settingsFilePath(), "/some/dir/qirvel.txt");
    ::unsetenv("TEMP");
    EXPECT_EQ(settingsFilePath().substr(settingsFilePath().rfind('/')), "/qirvel.txt");
}

}  // namespace
}  // namespace qirvel::testing
