// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file when the program is killed while writing it: old or new, never a mix.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/provider_profile.h"
#include "base/settings_file.h"
#include "processes.h"

namespace qirvel::testing {
namespace {

struct Content {
    AppState state;
    SubscriberControls controls;
    std::string text() const { return settingsText(state, controls); }
};

// Large enough that a write takes many system calls, so a kill lands inside one.
Content largeContent(char fill, ConnectionMode mode) {
    Content content{startState(ProviderProfile{}), {}};
    content.state.modemAddress = "127.0.0.1:8080";
    content.state.model = "ZXDSL 531BII";
    content.controls = {std::string(1 << 20, fill), "pass", mode, std::string(1 << 20, static_cast<char>(fill + 1))};
    return content;
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SettingsKill, FileHoldsOneWholeVersionAfterEveryKill) {
    TempDir dir;
    const std::string path = dir.file("qirvel.txt");
    const std::string original = "deviceip=127.0.0.1\r\nuname=admin\r\nupasswd=vusto\r\n";
    dir.write("qirvel.txt", original);
    const Content first = largeContent('a', ConnectionMode::Bridge);
    const Content second = largeContent('x', ConnectionMode::Router);
    const std::string firstText = first.text();
    const std::string secondText = second.text();

    int wholeNewVersions = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(saved[0]);
            for (;;) {
                saveSettings(path, first.state, first.controls);
                // Never blocks the writer: the pipe holds far more than the rounds' saves.
                [[maybe_unused]] const ssize_t told = ::write(saved[1], "s", 1);
                saveSettings(path, second.state, second.controls);
            }
        }
        ::close(saved[1]);
        // Every other round kills only after one whole save, so that on a busy machine, where
        // a save's flush can outlast every pause below, some kill still lands after a rename.
        if (round % 2 == 1) {
            pollfd firstSave{saved[0], POLLIN, 0};
            if (::poll(&firstSave, 1, 20000) != 1) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                FAIL() << "the writer never finished a save";
            }
        }
        // Spread the kills over the write, the flush and the rename of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + round * 6000));
        ::kill(child, SIGKILL);
        ::close(saved[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string now = readWhole(path);
        const bool whole = now == original || now == firstText || now == secondText;
        EXPECT_TRUE(whole) << "a file of " << now.size() << " bytes is none of the versions";
        if (now != original) ++wholeNewVersions;
    }
    // Otherwise every kill came before the first rename and the test showed nothing.
    EXPECT_GT(wholeNewVersions, 0);

    // A half-written temporary file may stay behind; it holds the subscriber's secrets, so
    // only the owner may read it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name == "qirvel.txt") continue;
        EXPECT_EQ(name.rfind("qirvel.txt.", 0), 0u) << name;
        struct stat info {};
        ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

}  // namespace
}  // namespace qirvel::testing
