// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of a key=value text, as the settings file and the provider profile hold them.
#pragma once

#include <functional>
#include <string_view>

namespace qirvel {

// Calls onEntry for every line that holds a "=": the key is the text before the first "=",
// the value everything after it. Empty lines, lines that are exactly "=" and lines without
// "=" are skipped. Lines end at LF; a CR before it is dropped.
void forEachKeyValueLine(std::string_view text,
                         const std::function<void(std::string_view key, std::string_view value)>& onEntry);

}  // namespace qirvel
