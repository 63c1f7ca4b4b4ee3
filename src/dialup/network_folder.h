// Opening the network connections folder and waiting for its window.
#pragma once

#include <string>

#include "app/app_context.h"
#include "platform/shell.h"

namespace qirvel {

// The folder window's title on Russian and on English Windows.
inline constexpr char kNetworkFolderTitleRu[] = "Сетевые подключения";
inline constexpr char kNetworkFolderTitleEn[] = "Network Connections";

// The line that opens the folder through ncpa.cpl under the given Windows directory.
ShellCommand networkFolderCommand(const std::string& windir);

// Starts the opening of the folder and returns at once; false when nothing could be started.
bool openNetworkConnections(AppContext& context);

// Waits until a window with either folder title exists, letting pending events run and
// sleeping between looks; gives up after the provider profile's folder wait limit. True when
// the folder showed up, so that typing into the active window reaches the folder.
bool waitForNetworkFolder(AppContext& context);

}  // namespace qirvel
