// The network connections folder: the command that opens it and the bounded wait for it.
#include "dialup/network_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace qirvel {

namespace {

// Short enough that the folder is caught as it appears, long enough not to load the CPU.
constexpr std::chrono::milliseconds kFolderPollInterval{100};

bool networkFolderShown(WindowLookup& windows) {
    return windows.windowExists(kNetworkFolderTitleRu) || windows.windowExists(kNetworkFolderTitleEn);
}

}  // namespace

ShellCommand networkFolderCommand(const std::string& windir) {
    return ShellCommand{CommandKind::NetworkFolder, {}, "cmd /x/c " + windir + "\\system32\\ncpa.cpl"};
}

bool openNetworkConnections(AppContext& context) {
    const char* windir = std::getenv("windir");
    return context.processes.start(networkFolderCommand(windir != nullptr ? windir : ""));
}

bool waitForNetworkFolder(AppContext& context) {
    if (context.windows.windowExists(kNetworkFolderTitleRu)) return true;
    const auto deadline = context.clock.now() + std::chrono::milliseconds(context.profile.folderWaitLimitMs);
    for (;;) {
        context.toolkit.processEvents();
        if (networkFolderShown(context.windows)) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - context.clock.now());
        if (left <= std::chrono::milliseconds::zero()) return false;
        context.clock.sleepFor(std::min(kFolderPollInterval, left));
    }
}

}  // namespace qirvel
