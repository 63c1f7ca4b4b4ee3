// SPDX-License-Identifier: GPL-3.0-or-later
// The Internet connections report.
#include "modem/connections_report.h"

#include <vector>

#include "base/views.h"
#include "modem/model_traits.h"
#include "modem/modem_failure.h"
#include "modem/modem_link.h"
#include "modem/page_reader.h"
#include "modem/report_text.h"

namespace qirvel {

namespace {

constexpr std::size_t kRulerWidth = 52;
constexpr int kFirstConnectionRow = 1;

// A page that lists the PVC first states the connection in a cell of its own; the others put
// a status phrase in cell 6 that has to be reduced to a word.
std::string connectionColumns(ConnectionRows rows, const PageTable& table, int row) {
    const auto cell = [&](int c) -> const std::string& { return table.cell(c, row); };
    if (rows == ConnectionRows::PvcFirst) return cell(4) + "\t" + cell(0) + "\t" + cell(9) + "\t" + cell(10);
    return cell(0) + "\t" + cell(1) + "\t" + connectionStateWord(cell(6)) + "\t" + cell(5);
}

}  // namespace

std::string connectionStateWord(std::string_view stateCell) {
    // The appended space makes every piece, the last included, end at a space.
    const std::string text = std::string(stateCell) + " ";
    const std::size_t firstEnd = text.find(' ');
    if (text.compare(0, firstEnd, "Up") != 0) return "не установлено";
    const std::size_t secondStart = firstEnd + 1;
    return text.substr(secondStart, text.find(' ', secondStart) - secondStart);
}

std::string buildConnectionsReport(std::string_view model, const PageTable& wanTable) {
    std::vector<std::string> lines{
        "Интернет соединения",
        ruler(kRulerWidth),
        "     Название\tPVC\tСостояние \tWAN IP",
        ruler(kRulerWidth),
    };
    const int end = listEnd(wanTable, kFirstConnectionRow);
    for (int row = kFirstConnectionRow; row < end; ++row) {
        lines.push_back(listNumber(row) + connectionColumns(traitsOf(model).connectionRows, wanTable, row));
    }
    lines.push_back(ruler(kRulerWidth));
    return boundedReport(joinLines(lines));
}

PageRead readConnectionsPage(const ModemLink& link, PageTable& wanTable) {
    return readPageOrFallback(link, "/wancfg.cmd?action=view", "/wancfg.htm?action=view", wanTable);
}

void showConnections(const ModemLink& link, Toolkit& toolkit, MainView& view, PageTable& wanTable) {
    announcePolling(toolkit, view);
    const std::string failure = unreadPageInfo(readConnectionsPage(link, wanTable).reply, link.state());
    view.setInfoText(failure.empty() ? buildConnectionsReport(link.model(), wanTable) : failure);
}

}  // namespace qirvel
