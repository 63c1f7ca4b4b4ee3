// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows forms of the configuration files and their folders: what is refused, what is read,
// how a file is replaced, where the settings file lies.
#include <gtest/gtest.h>
#include <aclapi.h>
#include <windows.h>

#include "base/settings_file.h"
#include "base/user_directories.h"
#include "platform/trusted_files.h"
#include "scoped_env.h"
#include "scratch_folder.h"

namespace qirvel::testing {
namespace {

// Everyone may change the file or folder from now on.
void openToEveryone(const std::string& target) {
    EXPLICIT_ACCESS_W access{};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = GRANT_ACCESS;
    access.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    access.Trustee.ptstrName = const_cast<wchar_t*>(L"EVERYONE");
    PACL acl = nullptr;
    ::SetEntriesInAclW(1, &access, nullptr, &acl);
    std::wstring path = toUtf16(target);
    ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, acl, nullptr);
    ::LocalFree(acl);
}

struct RefusalCase {
    const char* name;
    void (*prepare)(const ScratchFolder& folder);  // makes "target"
    const char* reason;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, IsNeitherReadNorTakenForMissing) {
    ScratchFolder folder;
    GetParam().prepare(folder);
    for (const FileOwners owners : {FileOwners::User, FileOwners::UserOrRoot}) {
        const TrustedFile file = readTrustedFile(folder.file("target"), owners);
        EXPECT_EQ(file.check, FileCheck::Refused);
        EXPECT_NE(file.reason.find(GetParam().reason), std::string::npos) << file.reason;
        EXPECT_EQ(file.content, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowsFiles, Refusal,
    ::testing::Values(
        RefusalCase{"Directory", [](const ScratchFolder& f) { ::CreateDirectoryW(toUtf16(f.file("target")).c_str(), nullptr); },
                    "it is a directory"},
        RefusalCase{"OverTheLimit",
                    [](const ScratchFolder& f) { f.write("target", std::string(kConfigFileLimit + 1, 'x')); },
                    "larger than 64 KiB (65537 bytes)"},
        RefusalCase{"WritableByEveryone",
                    [](const ScratchFolder& f) {
                        f.write("target", "deviceip=127.0.0.1\r\n");
                        openToEveryone(f.file("target"));
                    },
                    "may be changed by another account (S-1-1-0)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsFiles, AFileOfTheUserIsReadAsItStands) {
    ScratchFolder folder;
    folder.write("qirvel.txt", "deviceip=127.0.0.1\r\nuname=a\r\n\x88\xff");
    const TrustedFile file = readTrustedFile(folder.file("qirvel.txt"), FileOwners::User);
    EXPECT_EQ(file.check, FileCheck::Usable) << file.reason;
    EXPECT_EQ(file.content, "deviceip=127.0.0.1\r\nuname=a\r\n\x88\xff");
    EXPECT_EQ(checkTrustedFile(folder.file("absent.txt"), FileOwners::User).check, FileCheck::Missing);
    EXPECT_EQ(checkTrustedFile(folder.file("no folder\\absent.txt"), FileOwners::User).check, FileCheck::Missing);
}

// What a provider installs for every user must be something only administrators could have put
// there; a file of the user's own is not.
TEST(WindowsFiles, TheSystemProfileMustNotBeTheUsers) {
    ScratchFolder folder;
    folder.write("profile.ini", "default_modem_address=127.0.0.1\r\n");
    const TrustedFile file = checkTrustedFile(folder.file("profile.ini"), FileOwners::Root);
    EXPECT_EQ(file.check, FileCheck::Refused);
    EXPECT_NE(file.reason.find("not by administrators"), std::string::npos) << file.reason;
}

TEST(WindowsFiles, ReplacingWritesTheBytesAsTheyAreAndLeavesNothingBeside) {
    ScratchFolder folder;
    folder.write("qirvel.txt", "old\r\n");
    ASSERT_TRUE(replaceFileAtomically(folder.file("qirvel.txt"), "deviceip=a\r\nuname=b\r\n"));
    EXPECT_EQ(folder.read("qirvel.txt"), "deviceip=a\r\nuname=b\r\n");
    EXPECT_EQ(folder.entries(), 1u);
    ASSERT_TRUE(replaceFileAtomically(folder.file("new.txt"), "x\n"));
    EXPECT_EQ(folder.read("new.txt"), "x\n");
    EXPECT_FALSE(replaceFileAtomically(folder.file("no folder\\x.txt"), "x"));
}

TEST(WindowsFiles, SettingsLieInTempAsDescribed) {
    const ScopedEnv temp("TEMP", "C:\\Users\\Пётр\\AppData\\Local\\Temp\\");
    EXPECT_EQ(settingsFilePath(), "C:\\Users\\Пётр\\AppData\\Local\\Temp\\qirvel.txt");
}

TEST(WindowsFiles, AFolderForOurFilesIsCreatedLevelByLevel) {
    ScratchFolder folder;
    const FileDirectory directory = checkDirectoryOf(folder.file("a\\b\\history.sqlite"), DirectoryUse::WithSideFiles);
    EXPECT_EQ(directory.check, FileDirectory::Check::Safe);
    EXPECT_EQ(directory.path, folder.file("a\\b"));
    EXPECT_TRUE(saveSettings(folder.file("c\\qirvel.txt"), AppState{}, SubscriberControls{}));
}

// Windows has no sticky folder: a folder others may change is refused for either use, and
// nothing of ours is written in it.
TEST(WindowsFiles, AFolderOthersMayChangeIsRefused) {
    ScratchFolder folder;
    ASSERT_TRUE(::CreateDirectoryW(toUtf16(folder.file("open")).c_str(), nullptr));
    openToEveryone(folder.file("open"));
    for (const DirectoryUse use : {DirectoryUse::WholeFile, DirectoryUse::WithSideFiles}) {
        const FileDirectory directory = checkDirectoryOf(folder.file("open\\qirvel.txt"), use);
        EXPECT_EQ(directory.check, FileDirectory::Check::OpenToOthers);
        EXPECT_EQ(directory.path, folder.file("open"));
    }
    EXPECT_FALSE(replaceOwnFile(folder.file("open\\qirvel.txt"), "deviceip=a\r\n"));
    EXPECT_EQ(folder.read("open\\qirvel.txt"), "");
}

TEST(WindowsFiles, UserFoldersAreTheApplicationDataFolders) {
    EXPECT_TRUE(userConfigDirectory().ends_with("\\QIRVEL")) << userConfigDirectory();
    EXPECT_TRUE(userDataDirectory().ends_with("\\QIRVEL")) << userDataDirectory();
    EXPECT_NE(userConfigDirectory(), userDataDirectory());
    EXPECT_EQ(withoutTrailingSlashes("C:\\Temp\\/"), "C:\\Temp");
}

}  // namespace
}  // namespace qirvel::testing
