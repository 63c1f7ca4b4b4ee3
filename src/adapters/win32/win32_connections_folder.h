// SPDX-License-Identifier: GPL-3.0-or-later
// The network connections folder on Windows: ncpa.cpl through cmd with a hidden window, its
// window known by its exact title, the entry selected by typing its name into that window.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "adapters/win32/win32_process_starter.h"
#include "platform/connections_folder.h"

namespace qirvel {

// The folder window's title on Russian and on English Windows.
inline constexpr char kNetworkFolderTitleRu[] = "Сетевые подключения";
inline constexpr char kNetworkFolderTitleEn[] = "Network Connections";

// "cmd /x/c C:\WINDOWS\system32\ncpa.cpl": without windir the path starts at "\system32", as it
// always has; a windir with a blank is quoted, one with cmd's own syntax gives no line (empty).
std::string networkFolderCommandLine(const std::string& windir);

// A shown top-level window whose title is exactly that one. FindWindowExW ignores letter
// case, so each window it offers is compared again.
std::optional<WindowId> findVisibleWindowTitled(const std::string& title);

// Brings the window to the front and types the text only when it is then the foreground
// window; the keys go as Unicode characters, whatever the keyboard layout.
bool typeIntoForegroundWindow(WindowId window, const std::string& text);

class Win32ConnectionsFolder : public ConnectionsFolder {
public:
    using Launcher = std::function<bool(const ProcessLaunch&)>;
    // The launcher is the seam for tests: under wine ncpa.cpl cannot open.
    explicit Win32ConnectionsFolder(Launcher launcher = launchProcess) : launcher_(std::move(launcher)) {}

    // Under the windir of this run's environment.
    bool open(const FolderRequest& request) override;
    // The folder's window under either title; not yet while neither shows. Nothing was opened,
    // nothing is to be waited for.
    FolderWindow look() override;
    // The folder selects an entry as its name is typed into it.
    bool showEntry(WindowId window) override;

private:
    Launcher launcher_;
    bool opened_ = false;
    std::string entryName_;
};

}  // namespace qirvel
