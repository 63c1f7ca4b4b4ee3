// SPDX-License-Identifier: GPL-3.0-or-later
// Configuration files that another local user cannot have planted, the directories they may
// stand in, and replacing a file so that a crash never leaves it half written.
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

// What a file of ours needs of the directory that holds it.
enum class DirectoryUse {
    // A file only read through readTrustedFile and replaced whole: besides a directory of the
    // user's own it may stand in a sticky directory of root's such as /tmp, where others can
    // add files but can neither remove nor replace ours.
    WholeFile,
    // A file that comes with side files opened by name (a database's journal): only a directory
    // of the user's own will do, where nobody else can put anything beside it.
    WithSideFiles,
};

// Whether nobody else can swap a file of ours, or what stands beside it, between two runs. The
// directory holding it must be the user's own and closed to others' writes (or as the use
// allows); every directory above it, as written and as resolved, must belong to the user or to
// root and be closed to others' writes, unless it is a sticky directory of root's. What is
// missing of the directory is created, each new level owner-only; nothing is created inside a
// level that fails.
struct FileDirectory {
    enum class Check { Safe, Uncreatable, OpenToOthers } check;
    std::string path;  // the directory holding the file, or the level above it that failed
};
FileDirectory checkDirectoryOf(const std::string& file, DirectoryUse use);

// Replaces a file of ours atomically, owner-only, creating its directory owner-only when
// missing. False, the file left as it is, when the file there now is one that readTrustedFile
// refuses or its directory fails checkDirectoryOf.
bool replaceOwnFile(const std::string& path, std::string_view content);

}  // namespace qirvel
