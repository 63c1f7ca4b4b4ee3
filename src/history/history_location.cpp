// SPDX-License-Identifier: GPL-3.0-or-later
// Where the line history file lives: the base directory convention for user data.
#include "base/user_directories.h"
#include "history/history_store.h"

namespace qirvel {

std::string historyDatabasePath() {
    const std::string directory = userDataDirectory();
    return directory.empty() ? std::string() : directory + "/history.sqlite";
}

}  // namespace qirvel
