// SPDX-License-Identifier: GPL-3.0-or-later
// The network connections folder on Windows: the line that opens it, its window by exact title
// on real windows of wine's desktop, and the entry's name typed into the foreground window.
// Under wine ncpa.cpl cannot open, so what starts it is recorded instead.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cwctype>
#include <functional>

#include "adapters/win32/console_toolkit.h"
#include "adapters/win32/win32_connections_folder.h"
#include "dialup/network_folder.h"
#include "platform/clock.h"
#include "platform/windows_system.h"
#include "scoped_env.h"

namespace qirvel::testing {
namespace {

struct LineCase {
    const char* name;
    const char* windir;
    const char* line;
};

class FolderLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(FolderLine, IsTheDescribedOne) { EXPECT_EQ(networkFolderCommandLine(GetParam().windir), GetParam().line); }

INSTANTIATE_TEST_SUITE_P(
    Windir, FolderLine,
    ::testing::Values(LineCase{"Windows", "C:\\WINDOWS", "cmd /x/c C:\\WINDOWS\\system32\\ncpa.cpl"},
                      LineCase{"Winnt", "C:\\WINNT", "cmd /x/c C:\\WINNT\\system32\\ncpa.cpl"},
                      LineCase{"Unset", "", "cmd /x/c \\system32\\ncpa.cpl"},
                      LineCase{"UnderABlank", "D:\\Win 7", "cmd /x/c \"D:\\Win 7\\system32\\ncpa.cpl\""},
                      LineCase{"WithShellSyntax", "C:\\W&x", ""}),
    [](const auto& info) { return std::string(info.param.name); });

std::wstring lower(std::wstring text) {
    for (auto& ch : text) ch = static_cast<wchar_t>(std::towlower(ch));
    return text;
}

struct Recorder {
    bool starts = true;
    std::vector<ProcessLaunch> launches;
    Win32ConnectionsFolder folder{[this](const ProcessLaunch& launch) {
        launches.push_back(launch);
        return starts;
    }};
};

// The core asks for the folder as on every system; this run's windir makes the line.
TEST(ConnectionsFolder, OpensHiddenThroughTheSystemsCmdUnderWindir) {
    const std::pair<const char*, std::wstring> cases[] = {
        {"C:\\WINNT", L"cmd /x/c C:\\WINNT\\system32\\ncpa.cpl"},
        {nullptr, L"cmd /x/c \\system32\\ncpa.cpl"},
    };
    for (const auto& [windir, line] : cases) {
        SCOPED_TRACE(windir != nullptr ? windir : "no windir");
        const ScopedEnv environment("windir", windir);
        Recorder recorder;
        ASSERT_TRUE(openNetworkConnections(recorder.folder));
        ASSERT_EQ(recorder.launches.size(), 1u);
        const auto& launch = recorder.launches[0];
        EXPECT_EQ(launch.commandLine, line);
        EXPECT_TRUE(launch.hidden);
        EXPECT_TRUE(lower(launch.application).ends_with(L"\\system32\\cmd.exe")) << launch.application;
        EXPECT_NE(launch.application.find(L':'), std::wstring::npos) << "a full path, never a search";
    }
}

TEST(ConnectionsFolder, WhatDidNotOpenIsNotWaitedFor) {
    {
        Recorder recorder;
        EXPECT_EQ(recorder.folder.look().state, FolderWindow::State::Unseeable);  // nothing opened yet
        recorder.starts = false;
        EXPECT_FALSE(recorder.folder.open(networkFolderRequest("")));
        EXPECT_EQ(recorder.folder.look().state, FolderWindow::State::Unseeable);
    }
    const ScopedEnv windir("windir", "C:\\W&x");
    Recorder recorder;
    EXPECT_FALSE(recorder.folder.open(networkFolderRequest("")));
    EXPECT_TRUE(recorder.launches.empty());
    EXPECT_EQ(recorder.folder.look().state, FolderWindow::State::Unseeable);
}

// A top-level window with one edit box that has the keyboard focus, as the folder's search
// box would.
class FolderStandIn {
public:
    explicit FolderStandIn(const std::string& title, bool shown = true) {
        window_ = ::CreateWindowExW(0, L"STATIC", toUtf16(title).c_str(), WS_OVERLAPPEDWINDOW, 10, 10, 400, 200,
                                    nullptr, nullptr, nullptr, nullptr);
        edit_ = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 300, 30, window_, nullptr, nullptr,
                                  nullptr);
        if (shown) {
            ::ShowWindow(window_, SW_SHOWNORMAL);
            ::SetFocus(edit_);
        }
    }
    ~FolderStandIn() { ::DestroyWindow(window_); }
    FolderStandIn(const FolderStandIn&) = delete;
    FolderStandIn& operator=(const FolderStandIn&) = delete;

    WindowId id() const { return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(window_)); }
    std::string typed() const {
        wchar_t text[256] = {};
        ::GetWindowTextW(edit_, text, 256);
        return toUtf8(text);
    }

private:
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
};

// Lets this thread's windows handle their messages until the condition holds or time is up.
bool pumpUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    return true;
}

TEST(FolderWindowLookup, FindsOnlyAShownWindowOfExactlyThatTitle) {
    const FolderStandIn hidden(kNetworkFolderTitleRu, false);
    EXPECT_EQ(findVisibleWindowTitled(kNetworkFolderTitleRu), std::nullopt);
    const FolderStandIn otherCase("сетевые подключения");
    EXPECT_EQ(findVisibleWindowTitled(kNetworkFolderTitleRu), std::nullopt);
    const FolderStandIn folder(kNetworkFolderTitleRu);
    EXPECT_EQ(findVisibleWindowTitled(kNetworkFolderTitleRu), folder.id());
    EXPECT_EQ(findVisibleWindowTitled("Сетевые"), std::nullopt);
}

// The folder under either title, as Russian and English Windows call it, once it shows.
TEST(ConnectionsFolder, LooksForTheFolderUnderEitherTitle) {
    EXPECT_STREQ(kNetworkFolderTitleRu, "Сетевые подключения");
    EXPECT_STREQ(kNetworkFolderTitleEn, "Network Connections");
    for (const char* title : {kNetworkFolderTitleRu, kNetworkFolderTitleEn}) {
        SCOPED_TRACE(title);
        Recorder recorder;
        ASSERT_TRUE(recorder.folder.open(networkFolderRequest("")));
        const FolderStandIn copy(std::string(title) + " (копия)");
        EXPECT_EQ(recorder.folder.look().state, FolderWindow::State::NotYet);
        const FolderStandIn folder(title);
        const FolderWindow found = recorder.folder.look();
        EXPECT_EQ(found.state, FolderWindow::State::Shown);
        EXPECT_EQ(found.window, folder.id());
    }
}

TEST(ConnectionsFolder, TypesTheEntryNameIntoTheFoundWindow) {
    Recorder recorder;
    ASSERT_TRUE(recorder.folder.open(networkFolderRequest("")));
    const FolderStandIn folder(kNetworkFolderTitleEn);
    const FolderWindow found = recorder.folder.look();
    ASSERT_EQ(found.state, FolderWindow::State::Shown);
    ASSERT_TRUE(recorder.folder.showEntry(found.window));
    EXPECT_TRUE(pumpUntil([&] { return folder.typed() == "ЛОРВА-ZTE"; })) << folder.typed();
}

TEST(ConnectionsFolder, TypesNothingIntoAWindowThatIsNotShown) {
    Recorder recorder;
    ASSERT_TRUE(recorder.folder.open(networkFolderRequest("")));
    const FolderStandIn hidden(kNetworkFolderTitleEn, false);
    EXPECT_FALSE(recorder.folder.showEntry(hidden.id()));
    EXPECT_FALSE(recorder.folder.showEntry(0));
    EXPECT_EQ(hidden.typed(), "");
}

// Wine cannot open ncpa.cpl; on a Windows machine this opens the real folder, waits for its
// window as the dial-up step does and types the entry's name into it (docs/windows.md: run with
// --gtest_also_run_disabled_tests).
TEST(SystemFolder, DISABLED_OnWindowsTheFolderOpensAndTheEntryIsTyped) {
    Win32ConnectionsFolder folder;
    ConsoleToolkit toolkit;
    SteadyClock clock;
    ASSERT_TRUE(openNetworkConnections(folder));
    const auto window = waitForNetworkFolder(folder, toolkit, clock, std::chrono::seconds(15));
    ASSERT_TRUE(window.has_value()) << "no window titled as the folder within 15 s";
    EXPECT_TRUE(folder.showEntry(*window));
}

}  // namespace
}  // namespace qirvel::testing
