// The network connections folder: the command that opens it and the bounded wait for it.
#include "dialup/network_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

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

bool openNetworkConnections(AppContext& context) {
    const char* windir = std::getenv("windir");
    return context.processes.start(networkFolderCommand(windir != nullptr ? windir : ""));
}

std::optional<WindowId> waitForNetworkFolder(AppContext& context) {
    WindowLookup& windows = context.windows;
    // Waiting blind would only hold the user up for nothing.
    if (!windows.canLookUp()) return std::nullopt;
    if (auto folder = windows.findVisibleWindow(kNetworkFolderTitleRu)) return folder;
    const auto deadline = context.clock.now() + std::chrono::milliseconds(context.profile.folderWaitLimitMs);
    for (;;) {
        context.toolkit.processEvents();
        if (auto folder = shownNetworkFolder(windows)) return folder;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - context.clock.now());
        if (left <= std::chrono::milliseconds::zero()) return std::nullopt;
        context.clock.sleepFor(std::min(kFolderPollInterval, left));
    }
}

}  // namespace qirvel
