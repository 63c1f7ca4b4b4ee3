// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces that every status report shares: rulers, numbered lines, CR LF lines, polling a page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qirvel {

class MainView;
class ModemLink;
class PageTable;
class Toolkit;

inline constexpr std::string_view kCrLf = "\r\n";

// Cells are bounded, but a list of many long cells still makes a report no one reads and
// the window takes long to lay out: a longer report keeps its start and ends in the mark.
inline constexpr std::size_t kReportLimit = 256 * 1024;
inline constexpr std::string_view kReportCutMark = "\r\n… (отчёт сокращён)";

// The report as it is, or cut to kReportLimit.
std::string boundedReport(const std::string& report);

// A line of width "=" characters.
std::string ruler(std::size_t width);

// The number of a list line, then a full stop and two spaces.
std::string listNumber(int number);

// The lines with CR LF between them and none after the last.
std::string joinLines(const std::vector<std::string>& lines);

// One past the last row of a list that starts at firstRow and ends before the first row
// whose cell 0 is empty; never past the table's last row.
int listEnd(const PageTable& table, int firstRow);

// Shows the polling notice and lets it be painted before a request blocks the thread.
void announcePolling(Toolkit& toolkit, MainView& view);

}  // namespace qirvel
