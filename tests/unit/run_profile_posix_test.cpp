// SPDX-License-Identifier: GPL-3.0-or-later
// The run's provider profile on POSIX: the system profile speaks only when root installed it
// and nobody else can change it, and the settings it is followed by pass the same gate.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/provider_profile.h"
#include "base/run_start.h"
#include "processes.h"
#include "scoped_env.h"

namespace qirvel::testing {
namespace {

constexpr char kSystemAddress[] = "127.0.0.7:9";
constexpr char kUserAddress[] = "127.0.0.8:9";

struct SystemCase {
    const char* name;
    bool present;
    mode_t mode;
    bool ownedByNobody;
    bool used;  // its address is the profile's
};

class SystemProfile : public ::testing::TestWithParam<SystemCase> {};

// Only a file that root installed and nobody else can change speaks for the provider.
TEST_P(SystemProfile, IsUsedOnlyWhenRootsAndUnwritableByOthers) {
    const SystemCase& c = GetParam();
    if (c.present && ::geteuid() != 0) GTEST_SKIP() << "the system profile must be root's";
    TempDir dir;
    const std::string path = dir.file("profile.ini");
    if (c.present) {
        dir.write("profile.ini", std::string("default_modem_address=") + kSystemAddress + "\n");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (c.ownedByNobody) {
            const passwd* nobody = ::getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
    }
    const ScopedEnv noUserProfile("QIRVEL_PROFILE", nullptr);
    ProviderProfile profile;
    std::vector<std::string> notes;
    std::string refusal;
    ASSERT_TRUE(loadRunProfile(profile, path, notes, refusal));
    EXPECT_EQ(profile.defaultModemAddress, c.used ? kSystemAddress : ProviderProfile{}.defaultModemAddress);
    const bool passedOver = c.present && !c.used;
    ASSERT_EQ(notes.size(), passedOver ? 1u : 0u);
    if (passedOver) {
        EXPECT_NE(notes[0].find(path), std::string::npos) << notes[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SystemProfile,
                         ::testing::Values(SystemCase{"Absent", false, 0644, false, false},
                                           SystemCase{"RootsReadable", true, 0644, false, true},
                                           SystemCase{"RootsOwnerOnly", true, 0600, false, true},
                                           SystemCase{"WritableByOthers", true, 0666, false, false},
                                           SystemCase{"WritableByGroup", true, 0664, false, false},
                                           SystemCase{"SomebodyElses", true, 0644, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The file a run names wins over the system profile key by key; keys it does not set keep the
// system's values.
TEST(RunProfile, TheNamedFileOverlaysTheSystemProfile) {
    if (::geteuid() != 0) GTEST_SKIP() << "the system profile must be root's";
    TempDir dir;
    dir.write("system.ini", std::string("default_modem_address=") + kSystemAddress + "\nmail_host=mail.system\n");
    dir.write("user.ini", std::string("default_modem_address=") + kUserAddress + "\n");
    ASSERT_EQ(::chmod(dir.file("user.ini").c_str(), 0600), 0);
    const ScopedEnv userProfile("QIRVEL_PROFILE", dir.file("user.ini").c_str());
    ProviderProfile profile;
    std::vector<std::string> notes;
    std::string refusal;
    ASSERT_TRUE(loadRunProfile(profile, dir.file("system.ini"), notes, refusal));
    EXPECT_EQ(profile.defaultModemAddress, kUserAddress);
    EXPECT_EQ(profile.mailHost, "mail.system");
}

// Every run, the windowless monitor's too, starts from the system profile and then the saved
// settings: the provider's admin login, the subscriber's modem address.
TEST(RunStart, TakesTheSystemProfileThenTheSavedSettings) {
    if (::geteuid() != 0) GTEST_SKIP() << "the system profile must be root's";
    TempDir dir;
    dir.write("system.ini", std::string("default_modem_address=") + kSystemAddress + "\nadmin_user=provider\n");
    dir.write("qirvel.txt", std::string("deviceip=") + kUserAddress + "\r\n");
    ASSERT_EQ(::chmod(dir.file("qirvel.txt").c_str(), 0600), 0);
    const ScopedEnv noUserProfile("QIRVEL_PROFILE", nullptr);
    ProviderProfile profile;
    AppState state;
    const RunStart start = startRun(profile, state, dir.file("qirvel.txt"), dir.file("system.ini"));
    ASSERT_TRUE(start.usable) << start.refusal;
    EXPECT_TRUE(start.notes.empty());
    EXPECT_EQ(profile.defaultModemAddress, kSystemAddress);
    EXPECT_EQ(state.adminUser, "provider");
    EXPECT_EQ(state.modemAddress, kUserAddress);
}

TEST(RunStart, APassedOverSettingsFileIsANoteAndAnUnusableProfileStopsTheRun) {
    TempDir dir;
    dir.write("qirvel.txt", std::string("deviceip=") + kUserAddress + "\r\n");
    ASSERT_EQ(::chmod(dir.file("qirvel.txt").c_str(), 0666), 0);
    {
        const ScopedEnv noUserProfile("QIRVEL_PROFILE", nullptr);
        ProviderProfile profile;
        AppState state;
        const RunStart start = startRun(profile, state, dir.file("qirvel.txt"), dir.file("system.ini"));
        ASSERT_TRUE(start.usable);
        ASSERT_EQ(start.notes.size(), 1u);
        EXPECT_NE(start.notes[0].find(dir.file("qirvel.txt")), std::string::npos) << start.notes[0];
        EXPECT_EQ(state.modemAddress, ProviderProfile{}.defaultModemAddress);
    }
    const ScopedEnv userProfile("QIRVEL_PROFILE", dir.file("absent.ini").c_str());
    ProviderProfile profile;
    AppState state;
    state.modemAddress = "untouched";
    const RunStart start = startRun(profile, state, dir.file("qirvel.txt"), dir.file("system.ini"));
    EXPECT_FALSE(start.usable);
    EXPECT_NE(start.refusal.find("absent.ini"), std::string::npos) << start.refusal;
    EXPECT_EQ(state.modemAddress, "untouched") << "no settings read for a run that stops";
}

}  // namespace
}  // namespace qirvel::testing
