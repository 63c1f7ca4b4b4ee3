// SPDX-License-Identifier: GPL-3.0-or-later
// The system's network connections folder: opened, its window looked for, the entry shown in it.
#pragma once

#include <cstdint>
#include <string>

namespace qirvel {

// The desktop's own handle of a top-level window.
using WindowId = std::uint64_t;

// What the folder is opened for. Each system takes its own part. Windows opens its folder and
// selects the entry by typing its name into the folder's window. Linux opens its connection
// editor at the connection NetworkManager keeps under the uuid, and knows the editor's window
// as the one of the program it started, whatever its language calls it.
struct FolderRequest {
    std::string entryName;
    // Empty where NetworkManager keeps no connection for the entry: the folder shows its list.
    std::string connectionUuid;

    bool operator==(const FolderRequest&) const = default;
};

// What one look for the folder's window found.
struct FolderWindow {
    enum class State {
        Shown,
        NotYet,
        // No window will be found however long one waits: there is nothing to look with on
        // this desktop, or the program that was started ended without one of its own (it
        // handed the request to a copy of itself that was already running).
        Unseeable,
    };
    State state = State::NotYet;
    WindowId window = 0;  // when Shown
};

class ConnectionsFolder {
public:
    virtual ~ConnectionsFolder() = default;
    // Starts opening the folder and returns at once; false when nothing could be started.
    virtual bool open(const FolderRequest& request) = 0;
    // Looks once for the window of the folder opened last.
    virtual FolderWindow look() = 0;
    // Shows the last request's entry in that window, as far as the folder needs more than
    // having been opened at it: brings the window forward and, where an entry is selected by
    // typing its name, types it, and only into that window once it is the active one. False
    // when nothing could be done.
    virtual bool showEntry(WindowId window) = 0;
};

}  // namespace qirvel
