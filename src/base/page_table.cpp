// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of cell texts.
#include "base/page_table.h"

#include <cstddef>
#include <utility>

namespace qirvel {

namespace {

bool inGrid(int c, int r) { return c >= 0 && c < PageTable::kSize && r >= 0 && r < PageTable::kSize; }

std::size_t cellIndex(int c, int r) {
    return static_cast<std::size_t>(r) * PageTable::kSize + static_cast<std::size_t>(c);
}

}  // namespace

const std::string& PageTable::cell(int c, int r) const {
    static const std::string kEmpty;
    return inGrid(c, r) ? cells_[cellIndex(c, r)] : kEmpty;
}

void PageTable::setCell(int c, int r, std::string text) {
    if (inGrid(c, r)) cells_[cellIndex(c, r)] = std::move(text);
}

void PageTable::clear() {
    for (auto& text : cells_) text.clear();
}

}  // namespace qirvel
