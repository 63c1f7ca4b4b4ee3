// SPDX-License-Identifier: GPL-3.0-or-later
// The table reader: a flat, literal scrape of "<tr" pieces and "<td" cells into a PageTable.
#include "modem/page_reader.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/text.h"
#include "modem/modem_link.h"

namespace qirvel {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// One left-to-right pass that never rescans what it wrote, so a chain of passes behaves
// exactly like successive whole-text replacements, in linear time. A text without the
// pattern is handed back as it is, without a copy.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    std::size_t hit = text.find(from);
    if (hit == kNone) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (; hit != kNone; hit = text.find(from, start)) {
        out.append(text, start, hit - start).append(to);
        start = hit + from.size();
    }
    out.append(text, start);
    return out;
}

// Every LF, also one after a CR, becomes CR LF. With line breaks the result is sized up
// front and pre-filled with CR, so an LF only has to skip the slot in front of it.
std::string withCrLf(std::string_view text) {
    const auto lineFeeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (lineFeeds == 0) return std::string(text);
    std::string out(text.size() + lineFeeds, '\r');
    auto slot = out.begin();
    for (const char ch : text) {
        if (ch == '\n') ++slot;
        *slot++ = ch;
    }
    return out;
}

// A kept piece as the cell scan sees it. Line ends are normalised per piece: no marker
// contains CR or LF, so doing it here gives the same pieces as normalising the whole page.
std::string rowText(std::string_view piece) {
    std::string text = replaceAll(withCrLf(piece), "<br>", " ");
    text = replaceAll(std::move(text), "&nbsp;", "");
    return replaceAll(std::move(text), "&nbsp", "");
}

void scrapeRow(std::string_view row, int r, PageTable& table) {
    std::size_t search = 0;
    for (int c = 0; c < PageTable::kSize; ++c) {
        const std::size_t open = row.find("<td", search);
        if (open == kNone) return;
        const std::size_t textStart = row.find('>', open);
        if (textStart == kNone) return;
        const std::size_t textEnd = row.find('<', textStart + 1);
        if (textEnd == kNone) return;
        const std::string text = trimSpaces(row.substr(textStart + 1, textEnd - textStart - 1));
        table.setCell(c, r, cutToLimit(text, kCellLimit, kCellCutMark));
        search = textEnd;
    }
}

// Walks the "<tr" pieces of a page and hands out those that hold a "</tr>". The position
// of the next "</tr>" is remembered across pieces, so skipping unclosed pieces stays linear.
class RowPieces {
public:
    explicit RowPieces(std::string_view page) : page_(page), nextClose_(page.find("</tr>")) {}

    // The next kept piece, or nullopt when the page has no more.
    std::optional<std::string_view> next() {
        while (pieceStart_ != kNone) {
            const std::size_t pieceEnd = page_.find("<tr", pieceStart_);
            const std::size_t start = pieceStart_;
            pieceStart_ = pieceEnd == kNone ? kNone : pieceEnd + 3;
            if (closesBefore(start, pieceEnd)) return page_.substr(start, pieceEnd - start);
        }
        return std::nullopt;
    }

private:
    // "</tr>" holds no "<" after its first byte, so it never runs past the "<tr" that ends
    // a piece: finding one that starts inside the piece is enough.
    bool closesBefore(std::size_t start, std::size_t end) {
        if (nextClose_ != kNone && nextClose_ < start) nextClose_ = page_.find("</tr>", start);
        return nextClose_ < end;  // also right for the last piece, whose end is kNone
    }

    std::string_view page_;
    std::size_t pieceStart_ = 0;
    std::size_t nextClose_;
};

}  // namespace

std::size_t scrapePage(std::string_view answer, PageTable& table) {
    table.clear();
    RowPieces pieces(answer);
    for (int r = 0; r < PageTable::kSize; ++r) {
        const auto piece = pieces.next();
        if (!piece) break;
        scrapeRow(rowText(*piece), r, table);
    }
    // Neither the word nor the length needs the normalised page: the word holds no line
    // break, and each LF grows the page by exactly one CR.
    if (containsNoCase(answer, "unauthorized")) table.setCell(0, 0, PageTable::kRefusedMark);
    return answer.size() + static_cast<std::size_t>(std::count(answer.begin(), answer.end(), '\n'));
}

PageRead readPageTable(const ModemLink& link, const std::string& path, PageTable& table) {
    const HttpAnswer answer = link.exchange(path, 0);
    const std::size_t length = scrapePage(answer.body, table);
    // A refusal must never pass for an answer, even when the modem's 401 page lacks the word
    // or is empty.
    if (answer.status == 401) table.setCell(0, 0, PageTable::kRefusedMark);
    if (table.markedRefused()) return {PageReply::Refused, length, answer.status};
    // A page cut off at a time limit is not the modem's page: what came of it is no answer.
    if (!answer.answered || answer.timedOut) return {PageReply::NoAnswer, length, answer.status};
    return {length == 0 ? PageReply::Empty : PageReply::Answered, length, answer.status};
}

PageRead readPageOrFallback(const ModemLink& link, const std::string& page, const std::string& fallback,
                            PageTable& table) {
    const PageRead read = readPageTable(link, page, table);
    if (!table.cell(0, 0).empty()) return read;
    return readPageTable(link, fallback, table);
}

}  // namespace qirvel
