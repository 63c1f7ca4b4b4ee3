// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a status page of the modem into a PageTable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/page_table.h"

namespace qirvel {

class ModemLink;

// Empties the table and scrapes an answer into it; returns the length of the answer after
// its LFs became CR LF (0 only for an empty answer). A page that says "Unauthorized" in any
// letter case is marked refused in cell (0, 0).
std::size_t scrapePage(std::string_view answer, PageTable& table);

// What a page read told: nothing came back at all, the modem refused the admin password (status
// 401 or a page saying so, however short), it answered with an empty page, or with a page.
enum class PageReply { NoAnswer, Refused, Empty, Answered };

// The reader's own measure of silence, by which model detection and the configure workflow go:
// an empty page says no more than none.
inline bool nothingRead(PageReply reply) { return reply == PageReply::NoAnswer || reply == PageReply::Empty; }

struct PageRead {
    PageReply reply;
    std::size_t length;  // as scrapePage counts it
    int status = 0;      // the HTTP status of the answer, 0 when none came
};

// Fetches a page (whole answer) and scrapes it.
PageRead readPageTable(const ModemLink& link, const std::string& path, PageTable& table);

// Reads the page; when it left cell (0, 0) empty (nothing came, or a page without a first
// cell), reads the fallback page in its place. The reply is that of the page read last, the one
// whose cells the table holds.
PageRead readPageOrFallback(const ModemLink& link, const std::string& page, const std::string& fallback,
                            PageTable& table);

}  // namespace qirvel
