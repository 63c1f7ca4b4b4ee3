// Reading and safely replacing small key=value text files.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qirvel {

// No configuration file of ours comes near this; anything larger is not one of ours.
constexpr std::size_t kConfigFileLimit = 64 * 1024;

// Who may own a configuration file that is to be trusted. A provider profile may be
// installed by root; the settings file is always the user's own.
enum class FileOwners { User, UserOrRoot };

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

// Calls onEntry for every line that holds a "=": the key is the text before the first "=",
// the value everything after it. Empty lines, lines that are exactly "=" and lines without
// "=" are skipped. Lines end at LF; a CR before it is dropped.
void forEachKeyValueLine(std::string_view text,
                         const std::function<void(std::string_view key, std::string_view value)>& onEntry);

// Writes content to a temporary file beside path with owner-only permissions, flushes it to
// disk and renames it over path, so a crash leaves either the old or the new file.
bool replaceFileAtomically(const std::string& path, std::string_view content);

}  // namespace qirvel
