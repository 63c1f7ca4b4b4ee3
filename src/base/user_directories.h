// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user directories the program keeps its files in, after the base directory convention.
// Shared by the settings file and the line history.
#pragma once

#include <string>

namespace qirvel {

// "$XDG_CONFIG_HOME/qirvel", else "~/.config/qirvel": an XDG variable counts only when it is an
// absolute path (a relative one would depend on the working directory). The home is $HOME when
// absolute, else the password entry's. Empty when there is no home to put the files in.
std::string userConfigDirectory();

// "$XDG_DATA_HOME/qirvel", else "~/.local/share/qirvel", by the same rules.
std::string userDataDirectory();

// Settings that belong to this computer's recording rather than to a user who moves between
// computers: the configuration directory on Linux; on Windows the local data folder, beside the
// history they govern, so that a roaming profile does not switch recording on where there is
// no history.
std::string machineSettingsDirectory();

// "/" becomes "": the caller appends "/name" to it.
std::string withoutTrailingSlashes(std::string directory);

}  // namespace qirvel
