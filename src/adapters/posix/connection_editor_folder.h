// SPDX-License-Identifier: GPL-3.0-or-later
// NetworkManager's connection editor as the network connections folder on Linux.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/connections_folder.h"
#include "adapters/posix/x11_window_lookup.h"

namespace qirvel {

// The editor's arguments for the request: opened at the connection when there is one,
// otherwise at its list of connections.
std::vector<std::string> connectionEditorArgv(const FolderRequest& request);

// Starts nm-connection-editor as a child of its own and knows its window as the window of that
// process, whatever the desktop's language calls it. The editor opened at the connection shows
// it already, so nothing is typed into it; opened at its list it would not hold the entry
// either way (the entry went to the phone-book file then), so nothing is typed there as well.
class ConnectionEditorFolder : public ConnectionsFolder {
public:
    ConnectionEditorFolder() = default;
    // Reaps the editors that have ended; one still open stays open for the user.
    ~ConnectionEditorFolder() override;
    ConnectionEditorFolder(const ConnectionEditorFolder&) = delete;
    ConnectionEditorFolder& operator=(const ConnectionEditorFolder&) = delete;

    bool open(const FolderRequest& request) override;
    FolderWindow look() override;
    bool showEntry(WindowId window) override;

private:
    void reapEnded();

    X11WindowLookup windows_;
    // The editor the last open started, while it runs; -1 otherwise.
    pid_t editor_ = -1;
    // Editors started before it, reaped once they end.
    std::vector<pid_t> earlier_;
};

}  // namespace qirvel
