// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the network connections folder and waiting for its window.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/connections_folder.h"

namespace qirvel {

class Clock;
class Toolkit;

// The folder for the provider's entry, at the connection of that uuid where NetworkManager
// keeps the entry (empty: none).
FolderRequest networkFolderRequest(const std::string& connectionUuid);

// Starts the opening of the folder, at the connection where there is one, and returns at
// once; false when nothing could be started.
bool openNetworkConnections(ConnectionsFolder& folder, const std::string& connectionUuid = {});

// Waits until the folder's window is shown, letting pending events run and sleeping between
// looks; gives up after the limit, and at once where no window will be found. The window when
// it showed up, so that the entry is shown in that window and no other.
std::optional<WindowId> waitForNetworkFolder(ConnectionsFolder& folder, Toolkit& toolkit, Clock& clock,
                                             std::chrono::milliseconds limit);

}  // namespace qirvel
