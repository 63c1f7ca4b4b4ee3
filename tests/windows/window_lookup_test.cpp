// SPDX-License-Identifier: GPL-3.0-or-later
// Window lookup by exact title and typing into the foreground window, on real windows of
// wine's desktop.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>

#include "adapters/win32/win32_window_lookup.h"
#include "dialup/network_folder.h"
#include "platform/windows_system.h"

namespace qirvel::testing {
namespace {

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

TEST(WindowLookup, FindsOnlyAShownWindowOfExactlyThatTitle) {
    Win32WindowLookup lookup;
    EXPECT_TRUE(lookup.canLookUp());
    const FolderStandIn hidden(kNetworkFolderTitleRu, false);
    EXPECT_EQ(lookup.findVisibleWindow(kNetworkFolderTitleRu), std::nullopt);
    const FolderStandIn otherCase("сетевые подключения");
    EXPECT_EQ(lookup.findVisibleWindow(kNetworkFolderTitleRu), std::nullopt);
    const FolderStandIn folder(kNetworkFolderTitleRu);
    EXPECT_EQ(lookup.findVisibleWindow(kNetworkFolderTitleRu), folder.id());
    EXPECT_EQ(lookup.findVisibleWindow("Сетевые"), std::nullopt);
}

TEST(WindowLookup, TypesTheEntryNameIntoTheFoundWindow) {
    Win32WindowLookup lookup;
    const FolderStandIn folder(kNetworkFolderTitleEn);
    const auto found = lookup.findVisibleWindow(kNetworkFolderTitleEn);
    ASSERT_EQ(found, folder.id());
    ASSERT_TRUE(lookup.typeInto(*found, "ЛОРВА-ZTE"));
    EXPECT_TRUE(pumpUntil([&] { return folder.typed() == "ЛОРВА-ZTE"; })) << folder.typed();
}

TEST(WindowLookup, TypesNothingIntoAWindowThatIsNotShown) {
    Win32WindowLookup lookup;
    const FolderStandIn hidden(kNetworkFolderTitleEn, false);
    EXPECT_FALSE(lookup.typeInto(hidden.id(), "x"));
    EXPECT_FALSE(lookup.typeInto(0, "x"));
}

}  // namespace
}  // namespace qirvel::testing
