// SPDX-License-Identifier: GPL-3.0-or-later
// The history's database file before SQLite opens it: what each system needs of it.
#pragma once

#include <string>

namespace qirvel {

// Creates the file, readable by the user alone, or checks the one that is there: a regular file
// of the user's that nobody else may change. False, with why in error, when it is not.
bool checkStoreFile(const std::string& path, std::string* error);

}  // namespace qirvel
