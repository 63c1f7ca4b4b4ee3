// SPDX-License-Identifier: GPL-3.0-or-later
// Files another local user may have planted where the program looks for its settings or its
// provider profile: they are refused, quickly, with a reason, and never written through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include "base/key_value_file.h"
#include "base/provider_profile.h"
#include "base/settings_file.h"
#include "processes.h"
#include "scoped_env.h"

namespace qirvel::testing {
namespace {

using namespace std::chrono_literals;

// Loopback, so that even a slip could reach nothing; what matters is whether it is read.
constexpr const char* kPlantedAddress = "127.6.6.6";

void writeFile(const std::string& path, const std::string& content, mode_t mode) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// content padded with lines nobody reads to exactly size bytes
std::string paddedTo(std::string content, std::size_t size) {
    while (content.size() + 2 < size)
        content += std::string(std::min<std::size_t>(size - content.size() - 2, 70), '#') + "\r\n";
    content.resize(size, '#');
    return content;
}

struct Planted {
    const char* name;
    void (*plant)(const std::string& path, const std::string& content);
    const char* refusal;  // nullptr: the file is trusted and read
    bool needsRoot = false;
};

const Planted kPlanted[] = {
    {"OwnerOnly", [](const std::string& path, const std::string& content) { writeFile(path, content, 0600); }, nullptr},
    {"ReadableByAll", [](const std::string& path, const std::string& content) { writeFile(path, content, 0644); },
     nullptr},
    {"ExactlyTheLimit",
     [](const std::string& path, const std::string& content) { writeFile(path, paddedTo(content, 65536), 0600); },
     nullptr},
    {"Fifo", [](const std::string& path, const std::string&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     "it is a FIFO"},
    {"Symlink",
     [](const std::string& path, const std::string& content) {
         writeFile(path + ".target", content, 0600);
         ASSERT_EQ(::symlink((path + ".target").c_str(), path.c_str()), 0);
     },
     "it is a symbolic link"},
    {"SomebodyElses",
     [](const std::string& path, const std::string& content) {
         writeFile(path, content, 0644);
         ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
     },
     "it is owned by another user (uid 65534)", true},
    {"GroupWritable", [](const std::string& path, const std::string& content) { writeFile(path, content, 0620); },
     "it is writable by group or others (mode 0620)"},
    {"WorldWritable", [](const std::string& path, const std::string& content) { writeFile(path, content, 0666); },
     "it is writable by group or others (mode 0666)"},
    {"OneByteOverTheLimit",
     [](const std::string& path, const std::string& content) { writeFile(path, paddedTo(content, 65537), 0600); },
     "it is larger than 64 KiB (65537 bytes)"},
    {"SparseGigabyte",
     [](const std::string& path, const std::string& content) {
         writeFile(path, content, 0600);
         ASSERT_EQ(::truncate(path.c_str(), 1LL << 30), 0);
     },
     "it is larger than 64 KiB (1073741824 bytes)"},
    {"Directory", [](const std::string& path, const std::string&) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); },
     "it is a directory"},
};

void PrintTo(const Planted& planted, std::ostream* out) { *out << planted.name; }

enum class Target { Settings, Profile };

struct Outcome {
    bool used = false;    // the planted address was taken
    std::string refusal;  // what the program would print
};

Outcome readAs(Target target, const std::string& path) {
    if (target == Target::Settings) {
        AppState state = startState(ProviderProfile{});
        Outcome outcome;
        outcome.refusal = readSettings(path, state);
        outcome.used = state.modemAddress == kPlantedAddress;
        return outcome;
    }
    const ScopedEnv named("QIRVEL_PROFILE", path.c_str());
    ProviderProfile profile;
    Outcome outcome;
    providerProfileFromEnvironment(profile, outcome.refusal);
    outcome.used = profile.defaultModemAddress == kPlantedAddress;
    return outcome;
}

// A planted FIFO used to block the start for ever: give the read a deadline and, past it,
// let a stuck reader go with a writer that closes at once.
Outcome readWithDeadline(Target target, const std::string& path, std::chrono::milliseconds& took) {
    const auto started = std::chrono::steady_clock::now();
    auto reading = std::async(std::launch::async, [=] { return readAs(target, path); });
    if (reading.wait_for(5s) != std::future_status::ready) {
        ADD_FAILURE() << "reading " << path << " blocked";
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    Outcome outcome = reading.get();
    took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    return outcome;
}

class PlantedFile : public ::testing::TestWithParam<std::tuple<Planted, Target>> {};

TEST_P(PlantedFile, IsReadOnlyWhenNobodyElseCanHavePutItThere) {
    const auto& [planted, target] = GetParam();
    if (planted.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    TempDir dir;
    const std::string path = dir.file(target == Target::Settings ? "qirvel.txt" : "profile.ini");
    const std::string content = target == Target::Settings
                                    ? std::string("deviceip=") + kPlantedAddress + "\r\n"
                                    : std::string("default_modem_address=") + kPlantedAddress + "\n";
    planted.plant(path, content);
    if (HasFatalFailure()) return;

    std::chrono::milliseconds took{};
    const Outcome outcome = readWithDeadline(target, path, took);
    // A 1 GiB file used to take many seconds and gigabytes of memory.
    EXPECT_LT(took, 1s);
    if (planted.refusal == nullptr) {
        EXPECT_TRUE(outcome.used);
        EXPECT_EQ(outcome.refusal, "");
        return;
    }
    EXPECT_FALSE(outcome.used);
    // One line that names the file and says why.
    EXPECT_NE(outcome.refusal.find(path), std::string::npos) << outcome.refusal;
    EXPECT_NE(outcome.refusal.find(planted.refusal), std::string::npos) << outcome.refusal;
    EXPECT_EQ(outcome.refusal.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedFile,
                         ::testing::Combine(::testing::ValuesIn(kPlanted),
                                            ::testing::Values(Target::Settings, Target::Profile)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Target::Settings ? "_Settings" : "_Profile");
                         });

// Struct stat fields that show whether the thing at a path was replaced.
struct Identity {
    bool exists = false;
    mode_t mode = 0;
    ino_t inode = 0;
    off_t size = 0;
    bool operator==(const Identity&) const = default;
};

Identity identityOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    return {true, info.st_mode, info.st_ino, info.st_size};
}

// The start of a file; the planted ones may be a gigabyte long.
std::string head(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text(128 * 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

class PlantedSettingsFile : public ::testing::TestWithParam<Planted> {};

// The closing save must not write the subscriber's passwords through what another user
// planted: the save fails (the window says so) and the planted thing stays as it was.
TEST_P(PlantedSettingsFile, IsNotWrittenThroughAtClosing) {
    const Planted& planted = GetParam();
    if (planted.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    TempDir dir;
    const std::string path = dir.file("qirvel.txt");
    planted.plant(path, std::string("deviceip=") + kPlantedAddress + "\r\n");
    if (HasFatalFailure()) return;
    const Identity before = identityOf(path);
    const Identity targetBefore = identityOf(path + ".target");

    AppState state = startState(ProviderProfile{});
    const bool saved = saveSettings(path, state, {"ppp123@kvt", "secret", ConnectionMode::Router, "wifi-key"});
    if (planted.refusal == nullptr) {
        EXPECT_TRUE(saved);
        EXPECT_NE(head(path).find("ppppasswd=secret"), std::string::npos);
        return;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(identityOf(path), before);
    EXPECT_EQ(identityOf(path + ".target"), targetBefore);
    if (S_ISREG(before.mode) || S_ISLNK(before.mode)) {
        EXPECT_EQ(head(path).find("secret"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedSettingsFile, ::testing::ValuesIn(kPlanted),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProviderProfileFile, MissingNamedProfileIsAFailureThatSaysSo) {
    TempDir dir;
    const ScopedEnv named("QIRVEL_PROFILE", dir.file("absent.ini").c_str());
    ProviderProfile profile;
    std::string refusal;
    EXPECT_FALSE(providerProfileFromEnvironment(profile, refusal));
    EXPECT_EQ(refusal, "the provider profile " + dir.file("absent.ini") +
                           " named by QIRVEL_PROFILE cannot be used: it does not exist");
}

TEST(ProviderProfileFile, UnsetMeansTheBuiltInDefaults) {
    const ScopedEnv named("QIRVEL_PROFILE", nullptr);
    ProviderProfile profile;
    std::string refusal;
    EXPECT_TRUE(providerProfileFromEnvironment(profile, refusal));
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(profile.adminUser, "admin");
}

// A provider profile installed by root is trusted by every user; a settings file of root's in
// a user's place is not that user's own.
TEST(ProviderProfileFile, RootMayOwnTheProfileButNotTheSettings) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a check as another user";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    writeFile(dir.file("profile.ini"), std::string("default_modem_address=") + kPlantedAddress + "\n", 0644);
    writeFile(dir.file("qirvel.txt"), std::string("deviceip=") + kPlantedAddress + "\r\n", 0644);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ProviderProfile profile;
        const bool profileRead =
            loadProviderProfile(dir.file("profile.ini"), profile) && profile.defaultModemAddress == kPlantedAddress;
        AppState state = startState(ProviderProfile{});
        const std::string refusal = readSettings(dir.file("qirvel.txt"), state);
        const bool settingsRefused =
            state.modemAddress != kPlantedAddress && refusal.find("owned by another user (uid 0)") != std::string::npos;
        ::_exit((profileRead ? 0 : 1) | (settingsRefused ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 100) << "could not become another user";
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "root's profile was refused";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "root's settings file was read as the user's own";
}

}  // namespace
}  // namespace qirvel::testing
