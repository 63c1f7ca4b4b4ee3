// The computer side of bridge mode.
#include "dialup/dial_up.h"

#include "dialup/network_folder.h"
#include "dialup/ras_entry.h"

namespace qirvel {

void prepareDialUp(const DialUpSeams& seams) {
    createRasEntry(seams.phoneBook);
    if (!openNetworkConnections(seams.processes)) return;
    if (const auto folder = waitForNetworkFolder(seams.windows, seams.toolkit, seams.clock, seams.folderWaitLimit))
        seams.windows.typeInto(*folder, kRasEntryName);
}

}  // namespace qirvel
