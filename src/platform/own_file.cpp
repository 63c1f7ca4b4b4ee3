// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file of ours: the same gates on every system, whatever each system means by them.
#include "platform/trusted_files.h"

namespace qirvel {

bool replaceOwnFile(const std::string& path, std::string_view content) {
    if (path.empty() || checkDirectoryOf(path, DirectoryUse::WholeFile).check != FileDirectory::Check::Safe)
        return false;
    // A file refused at start may be someone else's: never write our secrets over it.
    if (checkTrustedFile(path, FileOwners::User).check == FileCheck::Refused) return false;
    return replaceFileAtomically(path, content);
}

}  // namespace qirvel
