// What bridge mode needs of the computer: the dial-up entry, and the network connections
// folder opened with the entry selected in it.
#pragma once

#include <chrono>

namespace qirvel {

class Clock;
class ProcessStarter;
class RasApi;
class Toolkit;
class WindowLookup;

struct DialUpSeams {
    RasApi& phoneBook;
    ProcessStarter& processes;
    WindowLookup& windows;
    Toolkit& toolkit;
    Clock& clock;
    std::chrono::milliseconds folderWaitLimit;
};

// Writes the entry, opens the folder, waits for it and types the entry's name into it, which
// selects the entry there. Typed into whatever window has the focus, the name would land in
// some other program, or in one of our own boxes: it goes only to the folder that was found.
void prepareDialUp(const DialUpSeams& seams);

}  // namespace qirvel
