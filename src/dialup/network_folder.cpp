// SPDX-License-Identifier: GPL-3.0-or-later
// The network connections folder: what opens it and the bounded wait for it.
#include "dialup/network_folder.h"

#include <algorithm>
#include <chrono>

#include "dialup/ras_entry.h"
#include "platform/clock.h"
#include "platform/toolkit.h"

namespace qirvel {

namespace {

// Short enough that the folder is caught as it appears, long enough not to load the CPU.
constexpr std::chrono::milliseconds kFolderPollInterval{100};

using State = FolderWindow::State;

std::optional<WindowId> shownOrNothing(const FolderWindow& found) {
    if (found.state == State::Shown) return found.window;
    return std::nullopt;
}

}  // namespace

FolderRequest networkFolderRequest(const std::string& connectionUuid) { return {kRasEntryName, connectionUuid}; }

bool openNetworkConnections(ConnectionsFolder& folder, const std::string& connectionUuid) {
    return folder.open(networkFolderRequest(connectionUuid));
}

std::optional<WindowId> waitForNetworkFolder(ConnectionsFolder& folder, Toolkit& toolkit, Clock& clock,
                                             std::chrono::milliseconds limit) {
    // Waiting for a window that will not be found would only hold the user up.
    if (const FolderWindow found = folder.look(); found.state != State::NotYet) return shownOrNothing(found);
    const auto deadline = clock.now() + limit;
    for (;;) {
        toolkit.processEvents();
        if (const FolderWindow found = folder.look(); found.state != State::NotYet) return shownOrNothing(found);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock.now());
        if (left <= std::chrono::milliseconds::zero()) return std::nullopt;
        clock.sleepFor(std::min(kFolderPollInterval, left));
    }
}

}  // namespace qirvel
