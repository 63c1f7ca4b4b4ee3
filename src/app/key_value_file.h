// Reading and safely replacing small key=value text files.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qirvel {

// Calls onEntry for every line that holds a "=": the key is the text before the first "=",
// the value everything after it. Empty lines, lines that are exactly "=" and lines without
// "=" are skipped. Lines end at LF; a CR before it is dropped. Returns false when the file
// cannot be opened.
bool readKeyValueLines(const std::string& path,
                       const std::function<void(std::string_view key, std::string_view value)>& onEntry);

// Writes content to a temporary file beside path with owner-only permissions, flushes it to
// disk and renames it over path, so a crash leaves either the old or the new file.
bool replaceFileAtomically(const std::string& path, std::string_view content);

}  // namespace qirvel
