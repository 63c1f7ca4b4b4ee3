// SPDX-License-Identifier: GPL-3.0-or-later
// What bridge mode needs of the computer: the dial-up entry, and the network connections
// folder opened with the entry selected in it.
#pragma once

#include <chrono>
#include <string>

namespace qirvel {

struct AppContext;
class Clock;
class ConnectionsFolder;
class NetworkManager;
class RasApi;
class Toolkit;

// What the dial-up step has told the user in this run, so that what cannot change between two
// configures is said once.
struct DialUpNotices {
    bool folderProgramMissing = false;
};

struct DialUpSeams {
    // Keeps the entry where the system's network manager does not answer.
    RasApi& phoneBook;
    NetworkManager& networkManager;
    ConnectionsFolder& folder;
    Toolkit& toolkit;
    Clock& clock;
    std::chrono::milliseconds folderWaitLimit;
    DialUpNotices& notices;
};

// The seams a window's run has, with the profile's wait for the folder.
DialUpSeams dialUpSeamsOf(AppContext& context, DialUpNotices& notices);

// Puts the entry into the network manager when one answers, with the login typed for the modem
// (asked for when that is empty), otherwise writes it to the phone book, saying where; any
// failure is said and the step goes on. Then opens the folder, at the manager's connection
// where there is one, waits for the folder's window and shows the entry there. Shown in
// whatever window has the focus (on Windows: the name typed), it would land in some other
// program, or in one of our own boxes: it goes only to the folder that was found.
void prepareDialUp(const DialUpSeams& seams, const std::string& pppLogin);

}  // namespace qirvel
