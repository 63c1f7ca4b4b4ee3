// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of a key=value text.
#include "base/key_value_file.h"

namespace qirvel {

void forEachKeyValueLine(std::string_view text,
                         const std::function<void(std::string_view, std::string_view)>& onEntry) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line == "=") continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        onEntry(line.substr(0, equals), line.substr(equals + 1));
    }
}

}  // namespace qirvel
