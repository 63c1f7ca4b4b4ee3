// Pieces that every status report shares.
#include "modem/report_text.h"

#include "base/app_context.h"
#include "base/views.h"
#include "modem/page_table.h"

namespace qirvel {

std::string ruler(std::size_t width) { return std::string(width, '='); }

std::string listNumber(int number) { return std::to_string(number) + ".  "; }

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += kCrLf;
        text += lines[i];
    }
    return text;
}

int listEnd(const PageTable& table, int firstRow) {
    int row = firstRow;
    while (row < PageTable::kSize && !table.cell(0, row).empty()) ++row;
    return row;
}

void announcePolling(AppContext& context, MainView& view) {
    view.setInfoText("Опрос модема...");
    context.toolkit.processEvents();
}

void getTableWithFallback(const ModemLink& link, const std::string& page, const std::string& fallback,
                          PageTable& table) {
    readPageTable(link, page, table);
    if (!fallback.empty() && table.cell(0, 0).empty()) readPageTable(link, fallback, table);
}

}  // namespace qirvel
