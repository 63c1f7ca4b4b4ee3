// SPDX-License-Identifier: GPL-3.0-or-later
// A status page scraped into a fixed 21 x 21 grid of cell texts: what every reader of the
// modem's pages looks at.
#pragma once

#include <array>
#include <string>

namespace qirvel {

class PageTable {
public:
    static constexpr int kSize = 21;

    // (cell index, row index), each 0 to 20; out of range reads give the empty text.
    const std::string& cell(int c, int r) const;
    void setCell(int c, int r, std::string text);
    void clear();

    // The cell that a refused password is marked in.
    static constexpr const char* kRefusedMark = "401";
    bool markedRefused() const { return cell(0, 0) == kRefusedMark; }

private:
    std::array<std::string, kSize * kSize> cells_;
};

// The five page tables of the run, one per kind of page.
struct PageTables {
    PageTable infoTable;
    PageTable lineTable;
    PageTable wlanTable;
    PageTable wanTable;
    PageTable trafficTable;
};

}  // namespace qirvel
