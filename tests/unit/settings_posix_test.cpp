// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on POSIX: its place by TEMP and the base directory convention, its mode,
// and the directories it is saved into only when nobody else can change them.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/settings_file.h"
#include "processes.h"
#include "scoped_env.h"
#include "settings_sample.h"
#include "settings_twins.h"

namespace qirvel::testing {
namespace {

// The file is the system's plain text, which on POSIX is UTF-8 as it stands: a byte that is no
// UTF-8 is kept, not replaced. (On Windows the file is in the ANSI code page:
// settings_code_page_test.cpp.)
TEST(SettingsFile, BytesThatAreNoUtf8AreKeptAsTheyStand) {
    TempDir dir;
    dir.write("qirvel.txt", "wlanpasswd=\x01\xff\x7f\r\n");
    AppState state = freshState();
    EXPECT_EQ(readSettings(dir.file("qirvel.txt"), state), "");
    EXPECT_EQ(state.wifiKey, "\x01\xff\x7f");
}

// The Linux half of the twins whose Windows half is settings_code_page_test.cpp: both editions
// read one state from the file each keeps and write it back byte for byte.
TEST(SettingsFile, TheUtf8TwinReadsIntoTheSharedStateAndIsWrittenBackByteForByte) {
    TempDir dir;
    dir.write("qirvel.txt", kUtf8SettingsTwin);
    AppState state = freshState();
    EXPECT_EQ(readSettings(dir.file("qirvel.txt"), state), "");
    expectSettingsTwinState(state);
    ASSERT_TRUE(saveSettings(dir.file("qirvel.txt"), state, controlsOf(state)));
    EXPECT_EQ(dir.read("qirvel.txt"), kUtf8SettingsTwin);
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

}  // namespace
}  // namespace qirvel::testing
