// SPDX-License-Identifier: GPL-3.0-or-later
// The network connections folder: the command that opens it and the bounded wait for it.
#include "dialup/network_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/toolkit.h"

namespace qirvel {

namespace {

// Short enough that the folder is caught as it appears, long enough not to load the CPU.
constexpr std::chrono::milliseconds kFolderPollInterval{100};

std::optional<WindowId> shownNetworkFolder(WindowLookup& windows) {
    if (auto folder = windows.findVisibleWindow(kNetworkFolderTitleRu)) return folder;
    return windows.findVisibleWindow(kNetworkFolderTitleEn);
}

}  // namespace

ShellCommand networkFolderCommand(const std::string& windir) {
    return ShellCommand{CommandKind::NetworkFolder, {}, "cmd /x/c " + windir + "\\system32\\ncpa.cpl"};
}

bool openNetworkConnections(ProcessStarter& processes) {
    const char* windir = std::getenv("windir");
    return processes.start(networkFolderCommand(windir != nullptr ? windir : ""));
}

std::optional<WindowId> waitForNetworkFolder(WindowLookup& windows, Toolkit& toolkit, Clock& clock,
                                             std::chrono::milliseconds limit) {
    // Waiting blind would only hold the user up for nothing.
    if (!windows.canLookUp()) return std::nullopt;
    if (auto folder = windows.findVisibleWindow(kNetworkFolderTitleRu)) return folder;
    const auto deadline = clock.now() + limit;
    for (;;) {
        toolkit.processEvents();
        if (auto folder = shownNetworkFolder(windows)) return folder;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock.now());
        if (left <= std::chrono::milliseconds::zero()) return std::nullopt;
        clock.sleepFor(std::min(kFolderPollInterval, left));
    }
}

}  // namespace qirvel
