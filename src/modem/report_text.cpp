// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces that every status report shares.
#include "modem/report_text.h"

#include "base/text.h"
#include "base/views.h"
#include "modem/page_reader.h"
#include "platform/toolkit.h"

namespace qirvel {

std::string boundedReport(const std::string& report) { return cutToLimit(report, kReportLimit, kReportCutMark); }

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

void announcePolling(Toolkit& toolkit, MainView& view) {
    view.setInfoText("Опрос модема...");
    toolkit.processEvents();
}

}  // namespace qirvel
