// A status page scraped into a fixed 21 x 21 grid of cell texts, and the reader that fills it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qirvel {

class ModemLink;

class PageTable {
public:
    static constexpr int kSize = 21;

    // (cell index, row index), each 0 to 20; out of range reads give the empty text.
    const std::string& cell(int c, int r) const;
    void setCell(int c, int r, std::string text);
    void clear();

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

// Empties the table and scrapes an answer into it; returns the length of the answer after
// its LFs became CR LF (0 only for an empty answer).
std::size_t scrapePage(std::string_view answer, PageTable& table);

// Fetches a page (whole answer) and scrapes it.
std::size_t readPageTable(const ModemLink& link, const std::string& path, PageTable& table);

}  // namespace qirvel
