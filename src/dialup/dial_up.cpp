// SPDX-License-Identifier: GPL-3.0-or-later
// The computer side of bridge mode.
#include "dialup/dial_up.h"

#include "base/app_context.h"
#include "base/text.h"
#include "dialup/dial_up_texts.h"
#include "dialup/network_folder.h"
#include "dialup/pppoe_connection.h"
#include "dialup/ras_entry.h"
#include "platform/connections_folder.h"
#include "platform/network_manager.h"
#include "platform/toolkit.h"

namespace qirvel {

namespace {

// The system's own phone book (Windows) is where the system's dial-up looks for the entry: only
// a refusal is worth a word, and it has nothing to do with a network manager.
void writeSystemPhoneBook(const DialUpSeams& seams) {
    const int32_t status = createRasEntry(seams.phoneBook);
    if (status != 0)
        seams.toolkit.messageBox(systemPhoneBookFailedText(status), "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

// A file of the program's, which nothing on the system reads, is no connection: the user
// learns where it went.
void writePhoneBookEntry(const DialUpSeams& seams) {
    if (seams.phoneBook.systemPhoneBook()) {
        writeSystemPhoneBook(seams);
        return;
    }
    const std::string path = seams.phoneBook.location();
    if (createRasEntry(seams.phoneBook) == 0)
        seams.toolkit.messageBox(entryFileText(path), kConnectionTitle, MsgIcon::Exclamation, MsgButtons::Ok);
    else seams.toolkit.messageBox(entryFileFailedText(path), "Ошибка", MsgIcon::Error, MsgButtons::Ok);
}

// The entry carries no user name; the manager's connection cannot do without one.
std::string connectionLogin(Toolkit& toolkit, const std::string& pppLogin) {
    if (!pppLogin.empty()) return pppLogin;
    return trimSpaces(toolkit.inputBox(kConnectionLoginPrompt, kConnectionTitle, ""));
}

// The manager's uuid of the connection it took, empty when it took none.
std::string putConnection(const DialUpSeams& seams, const std::string& pppLogin) {
    const std::string login = connectionLogin(seams.toolkit, pppLogin);
    if (login.empty()) {
        seams.toolkit.messageBox(connectionSkippedText(), kConnectionTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return {};
    }
    const auto connection = pppoeConnectionFor(kRasEntryName, providerRasEntry(), login);
    // The provider's entry always has a counterpart; should it ever lose it, the file keeps it.
    if (!connection) {
        writePhoneBookEntry(seams);
        return {};
    }
    const PutConnectionResult result = seams.networkManager.putPppoeConnection(*connection);
    switch (result.outcome) {
        case PutConnectionResult::Outcome::Absent: writePhoneBookEntry(seams); return {};
        case PutConnectionResult::Outcome::Failed:
            seams.toolkit.messageBox(connectionFailedText(result.error), "Ошибка", MsgIcon::Error, MsgButtons::Ok);
            return {};
        case PutConnectionResult::Outcome::Created:
        case PutConnectionResult::Outcome::Replaced: break;
    }
    // Two connections of one name are for the user to sort out, not for us to overwrite.
    if (!result.otherTypesOfThatName.empty())
        seams.toolkit.messageBox(otherConnectionsLeftText(result.otherTypesOfThatName), kConnectionTitle,
                                 MsgIcon::Exclamation, MsgButtons::Ok);
    return result.uuid;
}

std::string keepEntry(const DialUpSeams& seams, const std::string& pppLogin) {
    // With a login at hand the put itself finds out whether a manager answers, which spares a
    // round trip; without one, the user is asked only when a manager would take the answer.
    if (!pppLogin.empty() || seams.networkManager.available()) return putConnection(seams, pppLogin);
    writePhoneBookEntry(seams);
    return {};
}

}  // namespace

void prepareDialUp(const DialUpSeams& seams, const std::string& pppLogin) {
    const std::string connectionUuid = keepEntry(seams, pppLogin);
    if (!openNetworkConnections(seams.folder, connectionUuid)) {
        // Nothing was started, so no folder window can come: no wait.
        if (!seams.notices.folderProgramMissing)
            seams.toolkit.messageBox(kFolderProgramMissing, kFolderTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        seams.notices.folderProgramMissing = true;
        return;
    }
    if (const auto window = waitForNetworkFolder(seams.folder, seams.toolkit, seams.clock, seams.folderWaitLimit))
        seams.folder.showEntry(*window);
}

DialUpSeams dialUpSeamsOf(AppContext& context, DialUpNotices& notices) {
    return {context.ras,     context.networkManager, context.folder, context.toolkit, context.clock,
            std::chrono::milliseconds(context.profile.folderWaitLimitMs), notices};
}

}  // namespace qirvel
