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

// "/" becomes "": the caller appends "/name" to it.
std::string withoutTrailingSlashes(std::string directory);

}  // namespace qirvel
