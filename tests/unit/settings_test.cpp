// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: what a run reads back from what an earlier run wrote, and the
// hand-edited lines a user may leave in it.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/provider_profile.h"
#include "base/settings_file.h"
#include "processes.h"
#include "scoped_env.h"

namespace qirvel::testing {
namespace {

AppState freshState() { return startState(ProviderProfile{}); }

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

TEST(SettingsFile, FileIsOwnerOnlyAndReplacedWhole) {
    TempDir dir;
    dir.write("qirvel.txt", std::string(5000, 'x'));
    ASSERT_TRUE(saveSettings(dir.file("qirvel.txt"), freshState(), {}));
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("qirvel.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_EQ(dir.read("qirvel.txt").find('x'), std::string::npos);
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
        LineCase{"BinaryBytesKept", "wlanpasswd=\x01\xff\x7f\r\n", "192.168.1.1", "\x01\xff\x7f", "before", 0, -1}),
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

struct PathCase {
    const char* name;
    const char* temp;  // nullptr: unset
    const char* configHome;
    const char* home;
    const char* path;
};

class SettingsPath : public ::testing::TestWithParam<PathCase> {};

// Without TEMP the file must not land in the shared temporary directory, where another user
// could plant it first.
TEST_P(SettingsPath, FollowsTempElseTheUsersConfigDirectory) {
    ScopedEnv temp("TEMP", GetParam().temp);
    ScopedEnv config("XDG_CONFIG_HOME", GetParam().configHome);
    ScopedEnv home("HOME", GetParam().home);
    EXPECT_EQ(settingsFilePath(), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SettingsPath,
    ::testing::Values(PathCase{"Temp", "/some/dir", "/cfg", "/home/u", "/some/dir/qirvel.txt"},
                      PathCase{"TempWithSlash", "/some/dir/", nullptr, "/home/u", "/some/dir/qirvel.txt"},
                      PathCase{"RelativeTempKept", "rel", nullptr, "/home/u", "rel/qirvel.txt"},
                      PathCase{"NoTempConfigHome", nullptr, "/cfg", "/home/u", "/cfg/qirvel/qirvel.txt"},
                      PathCase{"EmptyTempConfigHome", "", "/cfg/", "/home/u", "/cfg/qirvel/qirvel.txt"},
                      PathCase{"NoTempNoConfigHome", nullptr, nullptr, "/home/u", "/home/u/.config/qirvel/qirvel.txt"},
                      PathCase{"RelativeConfigHomeIgnored", nullptr, "cfg", "/home/u",
                               "/home/u/.config/qirvel/qirvel.txt"},
                      PathCase{"EmptyConfigHomeIgnored", nullptr, "", "/home/u/", "/home/u/.config/qirvel/qirvel.txt"},
                      PathCase{"RootAsConfigHome", nullptr, "/", "/home/u", "/qirvel/qirvel.txt"},
                      PathCase{"RootAsHome", nullptr, nullptr, "/", "/.config/qirvel/qirvel.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsPath, WithoutHomeVariableThePasswordEntryIsUsed) {
    ScopedEnv temp("TEMP", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    const passwd* entry = ::getpwuid(::geteuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/') GTEST_SKIP() << "no home directory";
    std::string directory = entry->pw_dir;
    if (directory.back() == '/') directory.pop_back();
    EXPECT_EQ(settingsFilePath(), directory + "/.config/qirvel/qirvel.txt");
}

TEST(SettingsFile, FirstSaveCreatesTheConfigDirectoryOwnerOnly) {
    TempDir dir;
    ScopedEnv temp("TEMP", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", dir.file("config").c_str());
    const std::string path = settingsFilePath();
    ASSERT_EQ(path, dir.file("config/qirvel/qirvel.txt"));
    AppState state = freshState();
    state.model = "ZXDSL 831";
    ASSERT_TRUE(saveSettings(path, state, {"login", "", ConnectionMode::Bridge, ""}));

    struct stat info {};
    ASSERT_EQ(::stat(dir.file("config/qirvel").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(dir.file("config").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    AppState read = freshState();
    EXPECT_EQ(readSettings(path, read), "");
    EXPECT_EQ(read.model, "ZXDSL 831");
    EXPECT_EQ(read.pppLogin, "login");
}

// Who a directory of a test belongs to. When the tests run as root, "Root" and "User" are one.
enum class Owner { User, Root, Other };

// Makes a directory of that mode and owner; false when the owner cannot be given here.
bool makeDirectory(const std::string& path, mode_t mode, Owner owner) {
    if (owner != Owner::User && ::geteuid() != 0) return false;
    EXPECT_EQ(::mkdir(path.c_str(), 0700), 0);
    const uid_t uid = owner == Owner::Other ? 65534 : owner == Owner::Root ? 0 : ::geteuid();
    const gid_t gid = owner == Owner::Other ? 65534 : owner == Owner::Root ? 0 : ::getegid();
    EXPECT_EQ(::chown(path.c_str(), uid, gid), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return true;
}

struct DirectoryCase {
    const char* name;
    mode_t mode;
    Owner owner;
    bool saved;
};

class SettingsDirectory : public ::testing::TestWithParam<DirectoryCase> {};

// Another user who can write into the directory could swap the file between two runs; one who
// owns it, even sticky, may remove the file or read what is written after it.
TEST_P(SettingsDirectory, SavedOnlyIntoADirectoryOthersCannotChange) {
    TempDir dir;
    const std::string directory = dir.file("qirvel");
    if (!makeDirectory(directory, GetParam().mode, GetParam().owner))
        GTEST_SKIP() << "giving a directory away needs root";

    EXPECT_EQ(saveSettings(directory + "/qirvel.txt", freshState(), {}), GetParam().saved);
    EXPECT_EQ(dir.exists("qirvel/qirvel.txt"), GetParam().saved);
    struct stat info {};
    ASSERT_EQ(::stat(directory.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, GetParam().mode) << "an existing directory keeps its mode";
}

INSTANTIATE_TEST_SUITE_P(Modes, SettingsDirectory,
                         ::testing::Values(DirectoryCase{"OwnerOnly", 0700, Owner::User, true},
                                           DirectoryCase{"ReadableByAll", 0755, Owner::User, true},
                                           DirectoryCase{"GroupWritable", 0770, Owner::User, false},
                                           DirectoryCase{"WorldWritable", 0707, Owner::User, false},
                                           DirectoryCase{"StickyOfRootLikeTmp", 01777, Owner::Root, true},
                                           DirectoryCase{"StickyOfSomebodyElse", 01777, Owner::Other, false},
                                           DirectoryCase{"SomebodyElses", 0755, Owner::Other, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class SettingsDirectoryAbove : public ::testing::TestWithParam<DirectoryCase> {};

// A directory above ours that another user can change lets them rename ours away and put one
// of their own in its place, which is then created or used as if it were ours.
TEST_P(SettingsDirectoryAbove, LetsNobodyElseSwapTheLevelsBelow) {
    TempDir dir;
    const std::string above = dir.file("above");
    if (!makeDirectory(above, GetParam().mode, GetParam().owner)) GTEST_SKIP() << "giving a directory away needs root";

    EXPECT_EQ(saveSettings(above + "/qirvel/qirvel.txt", freshState(), {}), GetParam().saved);
    EXPECT_EQ(dir.exists("above/qirvel/qirvel.txt"), GetParam().saved);
    EXPECT_EQ(dir.exists("above/qirvel"), GetParam().saved) << "nothing is made inside a level that fails";
}

INSTANTIATE_TEST_SUITE_P(Modes, SettingsDirectoryAbove,
                         ::testing::Values(DirectoryCase{"ReadableByAll", 0755, Owner::User, true},
                                           DirectoryCase{"WorldWritable", 0777, Owner::User, false},
                                           DirectoryCase{"StickyOfRootLikeTmp", 01777, Owner::Root, true},
                                           DirectoryCase{"StickyOfSomebodyElse", 01777, Owner::Other, false},
                                           DirectoryCase{"SomebodyElses", 0755, Owner::Other, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The levels as written may be fine while a link among them leads through one others can write.
TEST(SettingsFile, IsNotSavedThroughALinkIntoADirectoryOthersCanWrite) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("open").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(dir.file("open").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(dir.file("open/qirvel").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(dir.file("open/qirvel").c_str(), dir.file("qirvel").c_str()), 0);
    EXPECT_FALSE(saveSettings(dir.file("qirvel/qirvel.txt"), freshState(), {}));
    EXPECT_FALSE(dir.exists("open/qirvel/qirvel.txt"));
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
