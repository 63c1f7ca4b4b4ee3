// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary uptime cells to formatUptime and checks the text against the cell's parts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "modem/line_report.h"

namespace {

constexpr std::string_view kWords[] = {" дней ", " часов ", " минут ", " секунд"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view cell(reinterpret_cast<const char*>(data), size);
    const std::string text = qirvel::formatUptime(cell);

    std::size_t colons = 0;
    for (const char ch : cell) colons += ch == ':' ? 1 : 0;
    if (cell == "N/A" || colons < 3) {
        if (!text.empty()) std::abort();
        return 0;
    }

    // Each of the first four parts stands before its word, unchanged; the rest is dropped.
    std::string_view rest = text;
    std::string_view parts = cell;
    for (const std::string_view word : kWords) {
        const std::size_t colon = parts.find(':');
        const std::string_view part = parts.substr(0, colon);
        if (rest.substr(0, part.size()) != part) std::abort();
        rest.remove_prefix(part.size());
        if (rest.substr(0, word.size()) != word) std::abort();
        rest.remove_prefix(word.size());
        parts.remove_prefix(colon == std::string_view::npos ? parts.size() : colon + 1);
    }
    if (!rest.empty()) std::abort();
    return 0;
}
