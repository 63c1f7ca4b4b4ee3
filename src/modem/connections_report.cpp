// The Internet connections report.
#include "modem/connections_report.h"

#include <vector>

#include "base/app_context.h"
#include "base/views.h"
#include "modem/page_table.h"
#include "modem/report_text.h"

namespace qirvel {

namespace {

constexpr std::size_t kRulerWidth = 52;
constexpr int kFirstConnectionRow = 1;

// The 831CII's page states the connection in a cell of its own; the other models' pages put
// a status phrase in cell 6 that has to be reduced to a word.
std::string connectionColumns(std::string_view model, const PageTable& table, int row) {
    const auto cell = [&](int c) -> const std::string& { return table.cell(c, row); };
    if (model == "ZXDSL 831CII") return cell(4) + "\t" + cell(0) + "\t" + cell(9) + "\t" + cell(10);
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
        lines.push_back(listNumber(row) + connectionColumns(model, wanTable, row));
    }
    lines.push_back(ruler(kRulerWidth));
    return joinLines(lines);
}

void showConnections(AppContext& context, MainView& view) {
    announcePolling(context, view);
    getTableWithFallback(context.link(), "/wancfg.cmd?action=view", "/wancfg.htm?action=view",
                         context.tables.wanTable);
    view.setInfoText(buildConnectionsReport(context.state.device, context.tables.wanTable));
}

}  // namespace qirvel
