// SPDX-License-Identifier: GPL-3.0-or-later
// Configuration files that another local user cannot have planted, and replacing a file so
// that a crash never leaves it half written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qirvel {

// No configuration file of ours comes near this; anything larger is not one of ours.
constexpr std::size_t kConfigFileLimit = 64 * 1024;

// Who may own a configuration file that is to be trusted. A provider profile may be
// installed by root; the settings file is always the user's own.
enum class FileOwners { User, UserOrRoot, Root };

enum class FileCheck {
    Usable,   // a regular file of a trusted owner, not writable by others, small enough
    Missing,  // nothing there; the caller goes on with its defaults without a word
    Refused,  // something is there that must not be used; reason says why
};

struct TrustedFile {
    FileCheck check = FileCheck::Missing;
    std::string content;  // only for Usable
    std::string reason;   // only for Refused: "it is a symbolic link", ...
};

// Reads a small configuration file only when another local user cannot have planted or
// changed it. Never follows a symbolic link, never blocks on a FIFO, reads at most
// kConfigFileLimit bytes.
TrustedFile readTrustedFile(const std::string& path, FileOwners owners);

// The same test without reading: Missing, Usable, or Refused with the reason.
TrustedFile checkTrustedFile(const std::string& path, FileOwners owners);

// Writes content to a temporary file beside path with owner-only permissions, flushes it to
// disk and renames it over path, so a crash leaves either the old or the new file.
bool replaceFileAtomically(const std::string& path, std::string_view content);

}  // namespace qirvel
