// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary answers to the table reader and checks what must hold for every page.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "modem/page_reader.h"

namespace {

std::size_t lengthWithCrLf(std::string_view answer) {
    return answer.size() + static_cast<std::size_t>(std::count(answer.begin(), answer.end(), '\n'));
}

// A cell ends at the next tag, is trimmed of spaces, and every LF in it came from a CR LF.
bool wellFormedCell(const std::string& text) {
    if (text.find('<') != std::string::npos) return false;
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) return false;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        if (at == 0 || text[at - 1] != '\r') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    qirvel::PageTable table;
    if (qirvel::scrapePage(answer, table) != lengthWithCrLf(answer)) std::abort();
    for (int r = 0; r < qirvel::PageTable::kSize; ++r)
        for (int c = 0; c < qirvel::PageTable::kSize; ++c)
            if (!wellFormedCell(table.cell(c, r))) std::abort();
    return 0;
}
