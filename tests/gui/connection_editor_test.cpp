// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux folder step on a private X server: a stand-in for nm-connection-editor shows a
// window titled as the real one is in Russian, and the step finds it by the process it
// started, in any language, without waiting out its limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dialup/network_folder.h"
#include "fakes.h"
#include "platform/clock.h"
#include "adapters/posix/connection_editor_folder.h"
#include "adapters/posix/posix_process_starter.h"
#include "processes.h"
#include "scoped_env.h"
#include "x_display.h"

namespace qirvel::testing {
namespace {

using namespace std::chrono_literals;

constexpr char kUuid[] = "0b8f6c1e-3d1a-4c55-9a52-2f8d2c1e7a10";
constexpr char kRussianTitle[] = "Сетевые соединения";
constexpr auto kLimit = 15000ms;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Ends a stand-in still showing its window, as a user closing the editor would.
void close(pid_t editor) {
    ::kill(editor, SIGTERM);
    ::waitpid(editor, nullptr, 0);
}

class EditorOnX : public ::testing::Test {
protected:
    EditorOnX() { std::filesystem::create_symlink(QIRVEL_STAND_IN_EDITOR_BIN, dir.file("nm-connection-editor")); }

    // The stand-in's process id and then its arguments, once it has written them.
    std::vector<std::string> editorLog(const std::string& name = "editor.log") const {
        for (int i = 0; i < 250 && !dir.exists(name); ++i) std::this_thread::sleep_for(20ms);
        return dir.exists(name) ? linesOf(dir.read(name)) : std::vector<std::string>{};
    }
    static pid_t pidIn(const std::vector<std::string>& log) { return log.empty() ? -1 : std::stoi(log.front()); }

    // What xdotool says of a window: its title ("getwindowname") or its process ("getwindowpid").
    static std::string windowSays(const char* question, WindowId window) {
        const RunResult result = runCommand({"/usr/bin/xdotool", question, std::to_string(window)}, {}, 5s);
        return result.output.substr(0, result.output.find('\n'));
    }

    struct Waited {
        std::optional<WindowId> window;
        std::chrono::milliseconds took;
    };
    // The step's own wait on the real clock, with a toolkit that has no events to pump.
    Waited waitFor(ConnectionsFolder& folder) {
        const auto started = std::chrono::steady_clock::now();
        const auto window = waitForNetworkFolder(folder, toolkit, clock, kLimit);
        return {window,
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)};
    }

    XvfbDisplay x;
    TempDir dir;
    ScopedEnv path{"PATH", (dir.path() + ":/usr/bin:/bin").c_str()};
    ScopedEnv display{"DISPLAY", x.name().c_str()};
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScopedEnv session{"XDG_SESSION_TYPE", nullptr};
    ScopedEnv log{"QIRVEL_EDITOR_LOG", dir.file("editor.log").c_str()};
    ScriptedToolkit toolkit;
    SteadyClock clock;
};

struct ShownCase {
    const char* name;
    const char* uuid;    // the connection NetworkManager keeps, "" for none
    const char* lateMs;  // how long the window takes to show
    std::chrono::milliseconds atLeast;
};

void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.name; }

class EditorShown : public EditorOnX, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(EditorShown, TheWaitEndsWithTheEditorsWindowWhateverItsTitle) {
    const ShownCase& c = GetParam();
    ScopedEnv late("QIRVEL_EDITOR_LATE_MS", c.lateMs);
    ConnectionEditorFolder folder;
    ASSERT_TRUE(openNetworkConnections(folder, c.uuid));

    const Waited waited = waitFor(folder);
    RecordProperty("waited_ms", static_cast<int>(waited.took.count()));
    const std::vector<std::string> log = editorLog();
    const pid_t editor = pidIn(log);
    ASSERT_TRUE(waited.window.has_value()) << "no window after " << waited.took.count() << " ms";
    EXPECT_GE(waited.took, c.atLeast);
    EXPECT_LT(waited.took, c.atLeast + 5s);
    EXPECT_EQ(windowSays("getwindowname", *waited.window), kRussianTitle);
    EXPECT_EQ(windowSays("getwindowpid", *waited.window), std::to_string(editor));
    // Opened at the connection when there is one, at the list otherwise; never a typed name.
    const std::vector<std::string> arguments(log.begin() + (log.empty() ? 0 : 1), log.end());
    EXPECT_EQ(arguments,
              *c.uuid != '\0' ? std::vector<std::string>{std::string("--edit=") + c.uuid} : std::vector<std::string>{});
    close(editor);
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorShown,
                         ::testing::Values(ShownCase{"AtTheConnection", kUuid, "0", 0ms},
                                           ShownCase{"AtTheList", "", "0", 0ms},
                                           ShownCase{"WindowComesLate", kUuid, "1500", 1500ms}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window of the same title that some other program shows is not the editor's: the wait
// goes on until the editor it started shows its own.
TEST_F(EditorOnX, AnotherProgramsWindowOfTheSameTitleIsNotTheEditors) {
    const RunResult before = runCommand({"/usr/bin/xdotool", "search", "--name", kRussianTitle}, {}, 5s);
    ASSERT_TRUE(before.output.empty()) << before.output;
    std::optional<ScopedEnv> otherLog;
    otherLog.emplace("QIRVEL_EDITOR_LOG", dir.file("other.log").c_str());
    const pid_t other = startChild({QIRVEL_STAND_IN_EDITOR_BIN});
    ASSERT_GT(other, 0);
    ASSERT_EQ(pidIn(editorLog("other.log")), other);
    for (int i = 0; i < 250; ++i) {
        if (!runCommand({"/usr/bin/xdotool", "search", "--onlyvisible", "--pid", std::to_string(other)}, {}, 5s)
                 .output.empty())
            break;
        std::this_thread::sleep_for(20ms);
    }
    otherLog.reset();

    ScopedEnv late("QIRVEL_EDITOR_LATE_MS", "1000");
    ConnectionEditorFolder folder;
    ASSERT_TRUE(openNetworkConnections(folder, kUuid));
    const Waited waited = waitFor(folder);
    const pid_t editor = pidIn(editorLog());
    ASSERT_TRUE(waited.window.has_value());
    EXPECT_GE(waited.took, 1000ms);
    EXPECT_EQ(windowSays("getwindowpid", *waited.window), std::to_string(editor));
    close(editor);
    close(other);
}

// The real editor hands a request to a copy of itself that already runs and ends at once:
// there is no window of its own to wait for.
TEST_F(EditorOnX, AnEditorThatHandsTheRequestOverIsNotWaitedFor) {
    ScopedEnv handsOver("QIRVEL_EDITOR_HANDS_OVER", "1");
    ConnectionEditorFolder folder;
    ASSERT_TRUE(openNetworkConnections(folder, kUuid));
    const Waited waited = waitFor(folder);
    EXPECT_FALSE(waited.window.has_value());
    EXPECT_LT(waited.took, 3s);
    EXPECT_EQ(editorLog().size(), 2u);
}

}  // namespace
}  // namespace qirvel::testing
