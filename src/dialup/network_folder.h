// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the network connections folder and waiting for its window.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/shell.h"
#include "platform/window_lookup.h"

namespace qirvel {

class Clock;
class Toolkit;

// The folder window's title on Russian and on English Windows.
inline constexpr char kNetworkFolderTitleRu[] = "Сетевые подключения";
inline constexpr char kNetworkFolderTitleEn[] = "Network Connections";

// The line that opens the folder through ncpa.cpl under the given Windows directory.
ShellCommand networkFolderCommand(const std::string& windir);

// Starts the opening of the folder and returns at once; false when nothing could be started.
bool openNetworkConnections(ProcessStarter& processes);

// Waits until a window with either folder title is shown, letting pending events run and
// sleeping between looks; gives up after the limit, and at once where no window can be looked
// up. The folder's window when it showed up, so that the keys go to that window and no other.
std::optional<WindowId> waitForNetworkFolder(WindowLookup& windows, Toolkit& toolkit, Clock& clock,
                                             std::chrono::milliseconds limit);

}  // namespace qirvel
